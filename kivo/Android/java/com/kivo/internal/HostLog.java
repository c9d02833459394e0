// The Java half's log. A host routes it to its own log through a sink (the
// desktop's into the engine's log); without one it goes to standard error.
package com.kivo.internal;

public final class HostLog {
    private HostLog() {}

    public static final int Info = 0;
    public static final int Warning = 1;
    public static final int Error = 2;

    public interface Sink {
        void write(int level, String text);
    }

    private static volatile Sink sink;

    public static void setSink(Sink s) {
        sink = s;
    }

    public static void info(String text) {
        write(Info, text);
    }

    public static void warning(String text) {
        write(Warning, text);
    }

    public static void error(String text) {
        write(Error, text);
    }

    private static void write(int level, String text) {
        Sink s = sink;
        if (s != null) s.write(level, "kivo-java: " + text);
        else System.err.println("kivo-java: " + text);
    }
}
