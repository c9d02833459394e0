// The clock of the game's host, reached through native methods: the host
// wakes the scheduler from one of its workers when an answer falls due, and
// its frame waits for that worker, so under the game's manual clock every
// answer arrives in the same frame on any machine.
package com.kivo.internal.sim;

public final class HostClock implements SdkClock {
    private final long peer;

    public HostClock(long peer) {
        this.peer = peer;
    }

    @Override
    public double now() {
        return now(peer);
    }

    @Override
    public void wakeAt(double due) {
        wakeAt(peer, due);
    }

    private static native double now(long peer);

    private static native void wakeAt(long peer, double due);
}
