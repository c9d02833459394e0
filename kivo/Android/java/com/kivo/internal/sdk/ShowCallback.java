package com.kivo.internal.sdk;

/**
 * What one show request is told, from an SDK thread: exactly one of onClosed or
 * onFailedToShow, possibly onClicked before it.
 */
public interface ShowCallback {
    void onClicked();

    void onClosed(boolean rewarded);

    void onFailedToShow(int code, String message);
}
