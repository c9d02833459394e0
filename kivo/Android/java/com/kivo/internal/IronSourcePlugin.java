package com.kivo.internal;

import com.kivo.internal.sdk.AdFormat;
import com.kivo.internal.sdk.AdUnit;
import com.kivo.internal.sdk.ShowCallback;
import com.kivo.internal.sdk.UnitListener;

/**
 * IronSource keeps one interstitial and one rewarded ad whatever the id, and
 * reports on its fixed tags; it loads its rewarded ad by itself once started
 * and again after each show.
 */
final class IronSourcePlugin extends NetworkPlugin {
    private AdUnit interstitial;
    private AdUnit rewarded;

    IronSourcePlugin() {
        super("IronSource", "IronSourceBridge", "IronSourceBannerAd");
    }

    @Override
    protected void startNetwork() {
        interstitial = sdk.placement(AdFormat.INTERSTITIAL, "", fixedListener("Interstitial"));
        rewarded = sdk.autoLoading(AdFormat.REWARDED, fixedListener("Rewarded"));
        on("IronSourceBridgeHasInterstitialAd", m -> HostMessageBridge.bool(interstitial.isLoaded()));
        on("IronSourceBridgeLoadInterstitialAd", m -> {
            interstitial.load(
                    loadCallback("IronSourceBridgeOnInterstitialAdLoaded", "IronSourceBridgeOnInterstitialAdFailedToLoad"));
            return "";
        });
        on("IronSourceBridgeShowInterstitialAd", m -> {
            interstitial.show(fixedShow("Interstitial", false));
            return "";
        });
        on("IronSourceBridgeHasRewardedAd", m -> HostMessageBridge.bool(rewarded.isLoaded()));
        on("IronSourceBridgeShowRewardedAd", m -> {
            rewarded.show(fixedShow("Rewarded", true));
            return "";
        });
    }

    private static UnitListener fixedListener(String kind) {
        return new UnitListener() {
            @Override
            public void onRefreshed() {
                send("IronSourceBridgeOn" + kind + "AdLoaded", "");
            }

            @Override
            public void onClicked() {
                send("IronSourceBridgeOn" + kind + "AdClicked", "");
            }
        };
    }

    private static ShowCallback fixedShow(String kind, boolean rewardedKind) {
        return new ShowCallback() {
            @Override
            public void onClicked() {
                send("IronSourceBridgeOn" + kind + "AdClicked", "");
            }

            @Override
            public void onClosed(boolean earned) {
                send("IronSourceBridgeOn" + kind + "AdClosed", rewardedKind ? HostMessageBridge.bool(earned) : "");
            }

            @Override
            public void onFailedToShow(int code, String message) {
                send("IronSourceBridgeOn" + kind + "AdFailedToShow", Json.record("code", code, "message", message));
            }
        };
    }
}
