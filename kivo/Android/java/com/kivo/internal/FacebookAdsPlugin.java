package com.kivo.internal;

import com.kivo.internal.sdk.AdFormat;

/** Facebook Audience Network: banners, interstitial and rewarded ads by placement id. */
final class FacebookAdsPlugin extends NetworkPlugin {
    FacebookAdsPlugin() {
        super("FacebookAds", "FacebookAdsBridge", "FacebookBannerAd");
        adPrefix("FacebookInterstitialAd", AdFormat.INTERSTITIAL);
        adPrefix("FacebookRewardedAd", AdFormat.REWARDED);
    }

    @Override
    protected void startNetwork() {
        on("FacebookAdsBridgeCreateInterstitialAd", id -> create(AdFormat.INTERSTITIAL, "FacebookInterstitialAd", id, 0));
        on("FacebookAdsBridgeCreateRewardedAd", id -> create(AdFormat.REWARDED, "FacebookRewardedAd", id, 0));
    }
}
