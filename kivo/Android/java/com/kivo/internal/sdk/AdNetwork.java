package com.kivo.internal.sdk;

/** One ad network's SDK as the plug-ins use it. */
public interface AdNetwork {
    /** Starts the SDK with its options text (an app key, a game id); done is told once. */
    void initialize(String options, Completion done);

    /** Makes an ad object; null when the SDK refuses. Making an existing one again returns it. */
    AdUnit createAd(AdFormat format, String id, int sizeCode, UnitListener listener);

    /** A unit the network keeps without a create step (one interstitial, a placement by id). */
    AdUnit placement(AdFormat format, String id, UnitListener listener);

    /** The unit the network loads by itself once started and again after each show. */
    AdUnit autoLoading(AdFormat format, UnitListener listener);

    /** The size of a banner size code in pixels, {width, height}; {0, 0} for a code it does not know. */
    int[] bannerSize(int code);
}
