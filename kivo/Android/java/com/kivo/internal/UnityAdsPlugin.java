package com.kivo.internal;

import com.kivo.internal.sdk.AdFormat;
import com.kivo.internal.sdk.AdUnit;
import com.kivo.internal.sdk.LoadCallback;
import com.kivo.internal.sdk.ShowCallback;
import com.kivo.internal.sdk.UnitListener;

/**
 * Unity Ads: full-screen placements by id, loaded on request (answered on the
 * call's callback tag, with "UnityAdsBridgeOnLoaded" before it when an ad
 * came), and reports that carry the ad id.
 */
final class UnityAdsPlugin extends NetworkPlugin {
    UnityAdsPlugin() {
        super("UnityAds", "UnityAdsBridge", "UnityBannerAd");
    }

    @Override
    protected void startNetwork() {
        on("UnityAdsBridgeHasRewardedAd", id -> HostMessageBridge.bool(placement(id).isLoaded()));
        on("UnityAdsBridgeLoadRewardedAd", this::load);
        on("UnityAdsBridgeShowRewardedAd", id -> {
            placement(id).show(showCallback(id));
            return "";
        });
    }

    private AdUnit placement(String id) {
        return sdk.placement(AdFormat.REWARDED, id, new UnitListener() {
            @Override
            public void onRefreshed() {
                send("UnityAdsBridgeOnLoaded", id);
            }

            @Override
            public void onClicked() {}
        });
    }

    private String load(String message) {
        String[] envelope = HostMessageBridge.envelope(message);
        if (envelope == null) {
            HostLog.warning("UnityAdsBridgeLoadRewardedAd: not an asynchronous call's envelope");
            return "";
        }
        String callbackTag = envelope[0];
        String id = envelope[1];
        placement(id).load(new LoadCallback() {
            @Override
            public void onLoaded() {
                send("UnityAdsBridgeOnLoaded", id);
                send(callbackTag, "true");
            }

            @Override
            public void onFailedToLoad(int code, String why) {
                send(callbackTag, "false");
            }
        });
        return "";
    }

    private static ShowCallback showCallback(String id) {
        return new ShowCallback() {
            @Override
            public void onClicked() {}

            @Override
            public void onClosed(boolean rewarded) {
                send("UnityAdsBridgeOnClosed", Json.record("ad_id", id, "rewarded", rewarded));
            }

            @Override
            public void onFailedToShow(int code, String message) {
                send("UnityAdsBridgeOnFailedToShow", Json.record("ad_id", id, "message", message));
            }
        };
    }
}
