// The simulated SDKs' answers, each due at a time of the clock (never at the
// moment of its request), delivered by the SDKs' own callback thread in due
// then request order. An answer's state change is applied under the world's
// lock when it is delivered, never before; its report is sent with no lock
// held. deliverDue returns once everything due by now has been delivered.
package com.kivo.internal.sim;

import com.kivo.internal.HostLog;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeMap;

final class Scheduler {
    /** A reply is never due at the very moment of its request. */
    static final double MinimumLatency = 0.001;

    abstract static class Event {
        /** The state change, under the world's lock; false drops the report (a stale refresh). */
        boolean apply() {
            return true;
        }

        /** The report, with no lock held. */
        void send() {}
    }

    private static final class Key implements Comparable<Key> {
        final double due;
        final long order;

        Key(double due, long order) {
            this.due = due;
            this.order = order;
        }

        @Override
        public int compareTo(Key other) {
            int byDue = Double.compare(due, other.due);
            return byDue != 0 ? byDue : Long.compare(order, other.order);
        }
    }

    private final Object world;
    private final SdkClock clock;
    private final TreeMap<Key, Event> queue = new TreeMap<>(); // guarded by world
    private long order = 0; // guarded by world
    // Delivery requests, guarded by this.
    private long requested = 0;
    private long served = 0;
    private volatile boolean stopped = false;
    private final Thread thread;

    Scheduler(Object world, SdkClock clock) {
        this.world = world;
        this.clock = clock;
        thread = new Thread(this::run, "kivo-sdk-callbacks");
        thread.setDaemon(true);
        thread.start();
    }

    /** With the world's lock held. */
    void enqueue(double delay, Event event) {
        if (stopped) return;
        double due = clock.now() + Math.max(delay, MinimumLatency);
        queue.put(new Key(due, order++), event);
        clock.wakeAt(due);
    }

    /** With the world's lock held. */
    int pending() {
        return queue.size();
    }

    /** Blocks until the callback thread has delivered every answer due by now. */
    void deliverDue() {
        synchronized (this) {
            if (stopped) return;
            long ticket = ++requested;
            notifyAll();
            try {
                while (served < ticket && !stopped) wait();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    /** Stops the callback thread; answers still queued are dropped. */
    void stop() {
        synchronized (this) {
            stopped = true;
            notifyAll();
        }
        if (Thread.currentThread() != thread) {
            try {
                thread.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        synchronized (world) {
            queue.clear();
        }
    }

    private void run() {
        for (;;) {
            long target;
            synchronized (this) {
                try {
                    while (!stopped && served == requested) wait();
                } catch (InterruptedException e) {
                    return;
                }
                if (stopped) return;
                target = requested;
            }
            deliver();
            synchronized (this) {
                served = target;
                notifyAll();
            }
        }
    }

    private void deliver() {
        for (;;) {
            List<Event> batch = new ArrayList<>();
            synchronized (world) {
                double now = clock.now();
                while (!queue.isEmpty() && queue.firstKey().due <= now) {
                    Event event = queue.pollFirstEntry().getValue();
                    if (event.apply()) batch.add(event);
                }
            }
            if (batch.isEmpty() || stopped) return;
            for (Event event : batch) {
                try {
                    event.send();
                } catch (RuntimeException e) {
                    HostLog.error("an SDK report failed: " + e);
                }
            }
        }
    }
}
