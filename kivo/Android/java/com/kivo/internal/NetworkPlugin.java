// What the four ad network plug-ins share: start-up, banner sizes, banners,
// made and destroyed ads, and the per-ad tags "<prefix>_<op>_<id>" of the
// units they made. Each request gets exactly one answer: a load one of
// "_onLoaded_" or "_onFailedToLoad_", a show one of "_onClosed_" or
// "_onFailedToShow_" (with "_onClicked_" perhaps before it).
package com.kivo.internal;

import com.kivo.internal.sdk.AdFormat;
import com.kivo.internal.sdk.AdNetwork;
import com.kivo.internal.sdk.AdUnit;
import com.kivo.internal.sdk.LoadCallback;
import com.kivo.internal.sdk.Sdks;
import com.kivo.internal.sdk.ShowCallback;
import com.kivo.internal.sdk.UnitListener;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

abstract class NetworkPlugin extends Plugin {
    protected final String bridge;
    protected final String bannerPrefix;
    protected AdNetwork sdk;
    // The per-ad prefixes this plug-in answers, with the kind of ad each names.
    private final Map<String, AdFormat> formats = new LinkedHashMap<>();
    private final Map<String, AdUnit> units = new ConcurrentHashMap<>();

    NetworkPlugin(String name, String bridge, String bannerPrefix) {
        super(name);
        this.bridge = bridge;
        this.bannerPrefix = bannerPrefix;
        formats.put(bannerPrefix, AdFormat.BANNER);
    }

    protected final void adPrefix(String prefix, AdFormat format) {
        formats.put(prefix, format);
    }

    @Override
    protected final void start() {
        sdk = sdks == null ? null : sdks.network(name);
        if (sdk == null) {
            // Its tags stay unanswered, so they are refused like those of a plug-in never added.
            HostLog.error(name + ": the activity provides no SDK");
            return;
        }
        on(bridge + "Initialize", this::initialize);
        on(bridge + "GetBannerAdSize", this::bannerSize);
        on(bridge + "CreateBannerAd", this::createBanner);
        on(bridge + "DestroyAd", this::destroy);
        for (String prefix : formats.keySet()) onAds(prefix, (op, id, message) -> adTag(prefix, op, id, message));
        startNetwork();
    }

    /** The network's own tags. */
    protected abstract void startNetwork();

    /** The SDK's start-up options from the call's message. */
    protected String options(String message) {
        return message;
    }

    /** The unit this plug-in made under that prefix and id, or null. */
    final AdUnit unit(String prefix, String id) {
        return units.get(key(prefix, id));
    }

    final boolean answers(String prefix) {
        return formats.containsKey(prefix);
    }

    private String initialize(String message) {
        String[] envelope = HostMessageBridge.envelope(message);
        if (envelope == null) {
            HostLog.warning(bridge + "Initialize: not an asynchronous call's envelope");
            return "";
        }
        String callbackTag = envelope[0];
        sdk.initialize(options(envelope[1]), ok -> send(callbackTag, HostMessageBridge.bool(ok)));
        return "";
    }

    private String bannerSize(String message) {
        int code;
        try {
            code = Integer.parseInt(message.trim());
        } catch (NumberFormatException e) {
            code = -1;
        }
        int[] size = sdk.bannerSize(code);
        return Json.record("width", size[0], "height", size[1]);
    }

    private String createBanner(String message) {
        Map<String, Object> request = Json.object(message);
        if (request == null) return "false";
        Object adId = request.get("adId");
        if (adId != null && !(adId instanceof String)) return "false";
        int size;
        try {
            size = Json.integer(request, "adSize");
        } catch (IllegalArgumentException e) {
            return "false";
        }
        return create(AdFormat.BANNER, bannerPrefix, adId == null ? "" : (String) adId, size);
    }

    protected final String create(AdFormat format, String prefix, String id, int sizeCode) {
        AdUnit unit = sdk.createAd(format, id, sizeCode, listener(prefix, id));
        if (unit == null) return "false";
        units.put(key(prefix, id), unit);
        return "true";
    }

    private String destroy(String id) {
        boolean found = false;
        for (String prefix : formats.keySet()) {
            AdUnit unit = units.remove(key(prefix, id));
            if (unit != null) {
                unit.destroy();
                found = true;
            }
        }
        return HostMessageBridge.bool(found);
    }

    private String adTag(String prefix, String op, String id, String message) {
        AdUnit unit = units.get(key(prefix, id));
        if (unit == null) return unknownUnit(sdks, prefix, op, id);
        switch (op) {
            case "isLoaded":
                return HostMessageBridge.bool(unit.isLoaded());
            case "load":
                unit.load(loadCallback(prefix + "_onLoaded_" + id, prefix + "_onFailedToLoad_" + id));
                return "";
            case "show":
                unit.show(showCallback(prefix, id, formats.get(prefix)));
                return "";
            case "setVisible":
                unit.setVisible(message.equals("true"));
                return "";
            case "setPosition": {
                Map<String, Object> p = record(message);
                unit.setPosition(Json.integer(p, "x"), Json.integer(p, "y"));
                return "";
            }
            case "setSize": {
                Map<String, Object> s = record(message);
                unit.setSize(Json.integer(s, "width"), Json.integer(s, "height"));
                return "";
            }
            default:
                HostLog.warning("no answer for \"" + prefix + "_" + op + "_" + id + "\"");
                return "";
        }
    }

    /**
     * The answer for an ad unit no SDK made (or whose plug-in is not there): nothing
     * is loaded, and a load or show fails with code 0.
     */
    static String unknownUnit(Sdks sdks, String prefix, String op, String id) {
        String error = Json.record("code", 0, "message", "Unknown ad unit.");
        if (op.equals("load")) sendLater(sdks, prefix + "_onFailedToLoad_" + id, error);
        if (op.equals("show")) sendLater(sdks, prefix + "_onFailedToShow_" + id, error);
        return op.equals("isLoaded") ? "false" : "";
    }

    private static Map<String, Object> record(String message) {
        Map<String, Object> node = Json.object(message);
        if (node == null) throw new IllegalArgumentException("not a JSON object");
        return node;
    }

    protected static LoadCallback loadCallback(String loadedTag, String failedTag) {
        return new LoadCallback() {
            @Override
            public void onLoaded() {
                send(loadedTag, "");
            }

            @Override
            public void onFailedToLoad(int code, String message) {
                send(failedTag, Json.record("code", code, "message", message));
            }
        };
    }

    private static ShowCallback showCallback(String prefix, String id, AdFormat format) {
        return new ShowCallback() {
            @Override
            public void onClicked() {
                send(prefix + "_onClicked_" + id, "");
            }

            @Override
            public void onClosed(boolean rewarded) {
                send(prefix + "_onClosed_" + id, format.rewarded() ? HostMessageBridge.bool(rewarded) : "");
            }

            @Override
            public void onFailedToShow(int code, String message) {
                send(prefix + "_onFailedToShow_" + id, Json.record("code", code, "message", message));
            }
        };
    }

    private static UnitListener listener(String prefix, String id) {
        return new UnitListener() {
            @Override
            public void onRefreshed() {
                send(prefix + "_onLoaded_" + id, "");
            }

            @Override
            public void onClicked() {
                send(prefix + "_onClicked_" + id, "");
            }
        };
    }

    private static String key(String prefix, String id) {
        return prefix + "\n" + id;
    }
}
