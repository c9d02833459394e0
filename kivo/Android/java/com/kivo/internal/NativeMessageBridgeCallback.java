// The game's bridge callback as a Java object: its native method enters the
// game's C++ half with the peer it was made for. A peer the game has let go
// of is not called (the message is dropped there with a log line).
package com.kivo.internal;

public final class NativeMessageBridgeCallback implements HostMessageBridge.Callback {
    private final long peer;

    public NativeMessageBridgeCallback(long peer) {
        this.peer = peer;
    }

    @Override
    public void callCpp(String tag, String message) {
        callCpp(peer, tag, message);
    }

    private static native void callCpp(long peer, String tag, String message);
}
