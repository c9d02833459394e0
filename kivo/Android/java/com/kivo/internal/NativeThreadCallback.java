// The game's thread-helper callback as a Java object whose native methods
// enter the game's C++ half.
package com.kivo.internal;

public final class NativeThreadCallback implements HostThread.Callback {
    private final long peer;

    public NativeThreadCallback(long peer) {
        this.peer = peer;
    }

    @Override
    public void runOnMainThreadCallback() {
        runOnMainThreadCallback(peer);
    }

    @Override
    public void runOnMainThreadDelayedCallback(int key) {
        runOnMainThreadDelayedCallback(peer, key);
    }

    private static native void runOnMainThreadCallback(long peer);

    private static native void runOnMainThreadDelayedCallback(long peer, int key);
}
