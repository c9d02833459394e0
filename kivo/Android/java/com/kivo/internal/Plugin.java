// A plug-in of the Java half: made by "addPlugin", it answers its service's
// tags until "removePlugin". Its SDK comes from the activity.
package com.kivo.internal;

import com.kivo.internal.sdk.Sdks;
import java.util.ArrayList;
import java.util.List;

abstract class Plugin {
    final String name;
    protected Sdks sdks;
    private final List<String> tags = new ArrayList<>();
    private final List<String> prefixes = new ArrayList<>();

    Plugin(String name) {
        this.name = name;
    }

    /** Registers the plug-in's tags; sdks is null when the activity provides none. */
    final void attach(Sdks s) {
        sdks = s;
        start();
    }

    final void detach() {
        for (String tag : tags) HostMessageBridge.unregister(tag);
        for (String prefix : prefixes) HostMessageBridge.unregisterAds(prefix);
        tags.clear();
        prefixes.clear();
    }

    protected abstract void start();

    protected final void on(String tag, HostMessageBridge.Handler handler) {
        HostMessageBridge.register(tag, handler);
        tags.add(tag);
    }

    protected final void onAds(String prefix, HostMessageBridge.AdHandler handler) {
        HostMessageBridge.registerAds(prefix, handler);
        prefixes.add(prefix);
    }

    protected static void send(String tag, String message) {
        HostMessageBridge.sendToGame(tag, message);
    }

    /** Sends later from the SDKs' callback thread: an answer never arrives inside the call that asked. */
    protected static void sendLater(Sdks sdks, String tag, String message) {
        if (sdks == null) {
            HostLog.warning("no SDK thread to answer \"" + tag + "\" from; dropped");
            return;
        }
        sdks.post(() -> send(tag, message));
    }
}
