package com.kivo.internal.sdk;

/**
 * What the activity gives the Java half: the SDKs the plug-ins drive, the
 * device, and the thread SDK callbacks arrive on. On the desktop the stand-in
 * activity is one; a phone's activity would provide its SDKs' adapters.
 */
public interface Sdks {
    /** The SDK behind a plug-in ("AdMob", "FacebookAds", "IronSource", "UnityAds"), or null. */
    AdNetwork network(String plugin);

    Device device();

    Attribution attribution();

    /** Runs the action later (never inside the caller) on the SDKs' callback thread. */
    void post(Runnable action);

    /** The activity's SDKs, or null when it provides none. */
    static Sdks of(Object activity) {
        return activity instanceof Sdks ? (Sdks) activity : null;
    }
}
