package com.kivo.internal.sdk;

/** Reports of an ad unit that no request asked for, from an SDK thread. */
public interface UnitListener {
    /** The unit loaded a new ad by itself (a refresh, or a network that keeps its ad loaded). */
    void onRefreshed();

    /** A banner on screen was clicked. */
    void onClicked();
}
