package com.kivo.internal.sdk;

/** What the device tells about itself. */
public interface Device {
    String versionName();

    String versionCode();

    float density();

    int viewWidth();

    int viewHeight();

    /** Tries to reach the host within the time-out (seconds) and then answers once. */
    void testConnection(String hostName, double timeOut, Completion done);
}
