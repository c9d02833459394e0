package com.kivo.internal.sim;

/** Where the simulated SDKs' time comes from, and how they are woken when an answer falls due. */
public interface SdkClock {
    /** Seconds of the host's clock. */
    double now();

    /** Asks to be woken (Scheduler.deliverDue) once the clock reaches the due time. */
    void wakeAt(double due);
}
