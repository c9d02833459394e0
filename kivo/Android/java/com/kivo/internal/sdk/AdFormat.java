package com.kivo.internal.sdk;

/** The kinds of ad an SDK makes. */
public enum AdFormat {
    BANNER,
    APP_OPEN,
    INTERSTITIAL,
    REWARDED_INTERSTITIAL,
    REWARDED;

    /** Rewarded kinds report at their close whether the reward was earned. */
    public boolean rewarded() {
        return this == REWARDED || this == REWARDED_INTERSTITIAL;
    }
}
