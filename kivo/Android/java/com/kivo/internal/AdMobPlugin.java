package com.kivo.internal;

import com.kivo.internal.sdk.AdFormat;

/** AdMob: banners, app-open, interstitial, rewarded interstitial and rewarded ads by unit id. */
final class AdMobPlugin extends NetworkPlugin {
    AdMobPlugin() {
        super("AdMob", "AdMobBridge", "AdMobBannerAd");
        adPrefix("AdMobAppOpenAd", AdFormat.APP_OPEN);
        adPrefix("AdMobInterstitialAd", AdFormat.INTERSTITIAL);
        adPrefix("AdMobRewardedInterstitialAd", AdFormat.REWARDED_INTERSTITIAL);
        adPrefix("AdMobRewardedAd", AdFormat.REWARDED);
    }

    @Override
    protected void startNetwork() {
        on("AdMobBridgeCreateAppOpenAd", id -> create(AdFormat.APP_OPEN, "AdMobAppOpenAd", id, 0));
        on("AdMobBridgeCreateInterstitialAd", id -> create(AdFormat.INTERSTITIAL, "AdMobInterstitialAd", id, 0));
        on("AdMobBridgeCreateRewardedInterstitialAd",
                id -> create(AdFormat.REWARDED_INTERSTITIAL, "AdMobRewardedInterstitialAd", id, 0));
        on("AdMobBridgeCreateRewardedAd", id -> create(AdFormat.REWARDED, "AdMobRewardedAd", id, 0));
    }
}
