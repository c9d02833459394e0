package com.kivo.internal.sdk;

/** What one load request is told, exactly once, from an SDK thread. */
public interface LoadCallback {
    void onLoaded();

    void onFailedToLoad(int code, String message);
}
