// Reports to the game from one long-lived Java thread, as an SDK's callback
// thread sends them: send(n) hands the thread n reports and returns at once.
package com.kivo.bench;

import com.kivo.internal.HostMessageBridge;

public final class Burst {
    private final String tag;
    private final String message;
    private int owed = 0; // guarded by this
    private boolean stopped = false;
    private final Thread thread;

    public Burst(String tag, String message) {
        this.tag = tag;
        this.message = message;
        thread = new Thread(this::run, "bench-burst");
        thread.setDaemon(true);
        thread.start();
    }

    public synchronized void send(int count) {
        owed += count;
        notifyAll();
    }

    public void stop() throws InterruptedException {
        synchronized (this) {
            stopped = true;
            notifyAll();
        }
        thread.join();
    }

    private void run() {
        for (;;) {
            int count;
            synchronized (this) {
                while (owed == 0 && !stopped) {
                    try {
                        wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                if (stopped) return;
                count = owed;
                owed = 0;
            }
            for (int i = 0; i < count; ++i) HostMessageBridge.sendToGame(tag, message);
        }
    }
}
