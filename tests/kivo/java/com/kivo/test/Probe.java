// What the Java-half tests do on the Java side: text built from code points
// and read back as code points, reports sent from Java threads the JVM made,
// the thread helper's callback called from Java, a callback kept past the
// bridge's end, and a Java exception on purpose.
package com.kivo.test;

import com.kivo.internal.HostMessageBridge;
import com.kivo.internal.HostThread;
import java.util.ArrayList;
import java.util.List;

public final class Probe {
    private Probe() {}

    public static String fromCodePoints(int[] codePoints) {
        return new String(codePoints, 0, codePoints.length);
    }

    public static int[] codePoints(String text) {
        return text.codePoints().toArray();
    }

    /** Text of UTF-16 units as given (lone surrogates included). */
    public static String fromUnits(char[] units) {
        return new String(units);
    }

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }

    /** Sends one report to the game from a new Java thread and waits for that thread. */
    public static void sendFromNewThread(String tag, String message) throws InterruptedException {
        Thread sender = new Thread(() -> HostMessageBridge.sendToGame(tag, message), "probe-sender");
        sender.start();
        sender.join();
    }

    /** Java threads that each send their numbered reports ("thread:n") to the game. */
    public static final class Flood {
        private final List<Thread> threads = new ArrayList<>();
        private final java.util.concurrent.atomic.AtomicInteger finished = new java.util.concurrent.atomic.AtomicInteger();

        public Flood(String tag, int count, int perThread) {
            for (int t = 0; t < count; ++t) {
                final int thread = t;
                threads.add(new Thread(() -> {
                    for (int i = 0; i < perThread; ++i) HostMessageBridge.sendToGame(tag, thread + ":" + i);
                    finished.incrementAndGet();
                }, "probe-flood-" + t));
            }
            for (Thread t : threads) t.start();
        }

        public boolean finished() {
            return finished.get() == threads.size();
        }

        public void join() throws InterruptedException {
            for (Thread t : threads) t.join();
        }
    }

    /** Calls the thread helper's callback as Java code would; the failure's message, or "" when none. */
    public static String runOnMainThread(boolean delayed, int key) {
        HostThread.Callback callback = HostThread.callback();
        if (callback == null) return "no callback";
        try {
            if (delayed) callback.runOnMainThreadDelayedCallback(key);
            else callback.runOnMainThreadCallback();
            return "";
        } catch (RuntimeException e) {
            return e.getMessage();
        }
    }

    private static HostMessageBridge.Callback kept;

    /** Keeps the game's current bridge callback. */
    public static void keepCallback() {
        kept = HostMessageBridge.callback();
    }

    /** Sends through the kept callback, even after the game let it go. */
    public static void sendThroughKept(String tag, String message) {
        kept.callCpp(tag, message);
    }
}
