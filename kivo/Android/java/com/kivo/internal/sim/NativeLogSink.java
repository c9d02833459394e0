// The Java half's log lines, written into the game's log.
package com.kivo.internal.sim;

import com.kivo.internal.HostLog;

public final class NativeLogSink implements HostLog.Sink {
    @Override
    public void write(int level, String text) {
        write0(level, text);
    }

    private static native void write0(int level, String text);
}
