// The plug-in manager's Java half: it keeps the activity, starts the Java
// half ("initializePlugins") and makes one plug-in per outside service.
// After "addPlugin" that plug-in's tags are answered; the tags of a plug-in
// that is not there are refused ("false", and "false" on the callback tag of
// an asynchronous call, so no game task waits forever). Called on the game's
// main thread.
package com.kivo.internal;

import com.kivo.internal.sdk.AdUnit;
import com.kivo.internal.sdk.Sdks;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.TreeSet;
import java.util.function.Supplier;

public final class HostPluginManager {
    private HostPluginManager() {}

    private static final Map<String, Supplier<Plugin>> factories = new LinkedHashMap<>();
    // The tag prefixes of each plug-in's network tags, for refusing those of a plug-in not there.
    private static final String[] networkTags = {"AdMobBridge", "FacebookAdsBridge", "IronSourceBridge",
        "UnityAdsBridge", "AdjustBridge"};
    private static final String[] adPrefixes = {"AdMobBannerAd", "AdMobAppOpenAd", "AdMobInterstitialAd",
        "AdMobRewardedInterstitialAd", "AdMobRewardedAd", "FacebookBannerAd", "FacebookInterstitialAd",
        "FacebookRewardedAd", "IronSourceBannerAd", "UnityBannerAd"};

    static {
        factories.put("AdColony", AdColonyPlugin::new);
        factories.put("Adjust", AdjustPlugin::new);
        factories.put("AdMob", AdMobPlugin::new);
        factories.put("FacebookAds", FacebookAdsPlugin::new);
        factories.put("IronSource", IronSourcePlugin::new);
        factories.put("UnityAds", UnityAdsPlugin::new);
    }

    private static final Object lock = new Object();
    private static Object activity;
    private static String version = "";
    private static Plugin platform;
    private static final Map<String, Plugin> plugins = new LinkedHashMap<>();

    public static void setActivity(Object a) {
        synchronized (lock) {
            activity = a;
        }
    }

    /** Starts the Java half for the game's library version; a second start first removes the first one's plug-ins. */
    public static void initializePlugins(String v) {
        HostMessageBridge.observed("initializePlugins", v);
        synchronized (lock) {
            version = v == null ? "" : v;
            for (Plugin p : plugins.values()) p.detach();
            plugins.clear();
            if (platform != null) platform.detach();
            platform = new PlatformService();
            platform.attach(Sdks.of(activity));
        }
    }

    public static void addPlugin(String name) {
        HostMessageBridge.observed("addPlugin", name);
        synchronized (lock) {
            if (plugins.containsKey(name)) return;
            Supplier<Plugin> factory = factories.get(name);
            if (factory == null) {
                HostLog.warning("addPlugin: no plug-in \"" + name + "\"");
                return;
            }
            Plugin plugin = factory.get();
            plugin.attach(Sdks.of(activity));
            plugins.put(name, plugin);
        }
    }

    public static void removePlugin(String name) {
        HostMessageBridge.observed("removePlugin", name);
        synchronized (lock) {
            Plugin plugin = plugins.remove(name);
            if (plugin != null) plugin.detach();
        }
    }

    /** The activity the game handed over, or null. */
    public static Object activity() {
        synchronized (lock) {
            return activity;
        }
    }

    public static String version() {
        synchronized (lock) {
            return version;
        }
    }

    /** The plug-ins there now, by name. */
    public static String[] plugins() {
        synchronized (lock) {
            return new TreeSet<>(plugins.keySet()).toArray(new String[0]);
        }
    }

    /** The ad unit a plug-in made under that per-ad prefix and id, or null. */
    public static AdUnit unit(String prefix, String id) {
        synchronized (lock) {
            for (Plugin p : plugins.values())
                if (p instanceof NetworkPlugin && ((NetworkPlugin) p).answers(prefix))
                    return ((NetworkPlugin) p).unit(prefix, id);
            return null;
        }
    }

    /** The answer for a tag no plug-in registered. */
    static String refuse(String tag, String message) {
        Sdks sdks;
        synchronized (lock) {
            sdks = Sdks.of(activity);
        }
        for (String prefix : networkTags) {
            if (!tag.startsWith(prefix)) continue;
            String[] envelope = HostMessageBridge.envelope(message);
            if (envelope != null) Plugin.sendLater(sdks, envelope[0], "false");
            return "false";
        }
        int first = tag.indexOf('_');
        int second = first < 0 ? -1 : tag.indexOf('_', first + 1);
        if (second > 0) {
            String prefix = tag.substring(0, first);
            for (String known : adPrefixes)
                if (known.equals(prefix))
                    return NetworkPlugin.unknownUnit(sdks, prefix, tag.substring(first + 1, second), tag.substring(second + 1));
        }
        HostLog.warning("no answer for tag \"" + tag + "\"");
        return "";
    }
}
