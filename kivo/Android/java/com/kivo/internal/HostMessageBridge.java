// The bridge's Java half. "call" answers the game's tags at once, on the
// calling thread (the game's main thread); messages to the game go through the
// callback the game registered with "initialize", from any thread. Tags are
// answered by the plug-ins that registered them: exact tags, and the per-ad
// tags "<prefix>_<op>_<id>" by their prefix.
package com.kivo.internal;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

public final class HostMessageBridge {
    private HostMessageBridge() {}

    /** The game's entry for native messages; may be called on any thread. */
    public interface Callback {
        void callCpp(String tag, String message);
    }

    /** What a host that watches the wire is told (the desktop's records of what the game sent). */
    public interface Observer {
        void onCall(String tag, String message);

        void onSend(String tag, String message);
    }

    interface Handler {
        String call(String message);
    }

    interface AdHandler {
        String call(String op, String id, String message);
    }

    private static volatile Callback callback;
    private static volatile Observer observer;
    private static final Map<String, Handler> handlers = new ConcurrentHashMap<>();
    private static final Map<String, AdHandler> adHandlers = new ConcurrentHashMap<>();

    /** The game's callback; null takes it away (the library stopped): later messages are dropped. */
    public static void initialize(Callback c) {
        callback = c;
    }

    /** The callback the game registered, or null. */
    public static Callback callback() {
        return callback;
    }

    public static void observe(Observer o) {
        observer = o;
    }

    /** Answers one of the game's tags at once. */
    public static String call(String tag, String message) {
        if (tag == null) tag = "";
        if (message == null) message = "";
        Observer o = observer;
        if (o != null) o.onCall(tag, message);
        try {
            Handler handler = handlers.get(tag);
            if (handler != null) return handler.call(message);
            int first = tag.indexOf('_');
            int second = first < 0 ? -1 : tag.indexOf('_', first + 1);
            if (second > 0) {
                String prefix = tag.substring(0, first);
                String op = tag.substring(first + 1, second);
                String id = tag.substring(second + 1);
                AdHandler ads = adHandlers.get(prefix);
                if (ads != null) return ads.call(op, id, message);
            }
            return HostPluginManager.refuse(tag, message);
        } catch (IllegalArgumentException e) {
            // A payload the handler could not read: the tag is answered empty, nothing changes.
            HostLog.warning("bad payload for \"" + tag + "\": " + e.getMessage());
            return "";
        }
    }

    /** Tells the observer of a call that did not come through "call" (the plug-in manager's). */
    static void observed(String tag, String message) {
        Observer o = observer;
        if (o != null) o.onCall(tag, message == null ? "" : message);
    }

    /** A message to the game, from the calling thread, at once. */
    public static void sendToGame(String tag, String message) {
        Observer o = observer;
        if (o != null) o.onSend(tag, message);
        Callback c = callback;
        if (c == null) {
            HostLog.warning("no game to send \"" + tag + "\" to; dropped");
            return;
        }
        c.callCpp(tag, message);
    }

    static void register(String tag, Handler handler) {
        handlers.put(tag, handler);
    }

    static void registerAds(String prefix, AdHandler handler) {
        adHandlers.put(prefix, handler);
    }

    static void unregister(String tag) {
        handlers.remove(tag);
    }

    static void unregisterAds(String prefix) {
        adHandlers.remove(prefix);
    }

    /** The envelope of an asynchronous call: {callback tag, message}, or null when it is not one. */
    static String[] envelope(String message) {
        Map<String, Object> node = Json.object(message);
        if (node == null) return null;
        String tag = Json.string(node, "callback_tag");
        if (tag == null) return null;
        String inner = Json.string(node, "message");
        return new String[] {tag, inner == null ? "" : inner};
    }

    static String bool(boolean value) {
        return value ? "true" : "false";
    }
}
