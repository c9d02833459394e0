// The thread helper's Java half: it keeps the game's callback, through which
// Java code could ask the game to run its queued work on the main thread.
// Nothing in the game queues such work, so nothing here asks.
package com.kivo.internal;

public final class HostThread {
    private HostThread() {}

    public interface Callback {
        void runOnMainThreadCallback();

        void runOnMainThreadDelayedCallback(int key);
    }

    private static volatile Callback callback;

    /** The game's callback; null takes it away. */
    public static void initialize(Callback c) {
        callback = c;
    }

    /** The callback the game registered, or null. */
    public static Callback callback() {
        return callback;
    }
}
