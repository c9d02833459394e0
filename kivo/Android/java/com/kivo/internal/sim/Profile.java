// How the simulated SDKs behave: the device, the connection test's outcome,
// and per network the SDK's start-up, fill, latencies, failures, rewards,
// clicks and refreshes. The desktop's host hands over its native profile
// already checked, every member present (see Phone::NativeProfile).
package com.kivo.internal.sim;

import com.kivo.internal.Json;
import java.util.HashMap;
import java.util.Map;

final class Profile {
    static final class Network {
        boolean initialize = true;
        double initializeLatency = 0.1;
        boolean create = true;
        double fillRate = 1.0;
        double loadLatency = 0.5;
        int loadErrorCode = 3;
        String loadErrorMessage = "No fill.";
        double showFailureRate = 0.0;
        double showLatency = 2.0;
        int showErrorCode = 1;
        String showErrorMessage = "The ad failed to show.";
        double rewardRate = 1.0;
        double clickRate = 0.0;
        double reloadInterval = 0.0;
        boolean answerShows = true;
    }

    long seed = 1;
    String versionName = "1.0.0";
    String versionCode = "1";
    double density = 2.625;
    int viewWidth = 1080;
    int viewHeight = 1920;
    boolean reachable = true;
    double connectionLatency = 0.05;
    final Map<String, Network> networks = new HashMap<>();
    private static final Network defaults = new Network();

    Network network(String id) {
        Network n = networks.get(id);
        return n == null ? defaults : n;
    }

    @SuppressWarnings("unchecked")
    static Profile parse(String text) {
        Profile p = new Profile();
        Map<String, Object> node = Json.object(text);
        if (node == null) throw new IllegalArgumentException("the profile is not a JSON object");
        if (node.get("seed") instanceof Number) p.seed = ((Number) node.get("seed")).longValue();
        if (node.get("device") instanceof Map) {
            Map<String, Object> d = (Map<String, Object>) node.get("device");
            p.versionName = text(d, "version_name", p.versionName);
            p.versionCode = text(d, "version_code", p.versionCode);
            if (d.containsKey("density")) p.density = Json.number(d, "density");
            if (d.containsKey("view_width")) p.viewWidth = Json.integer(d, "view_width");
            if (d.containsKey("view_height")) p.viewHeight = Json.integer(d, "view_height");
        }
        if (node.get("connection") instanceof Map) {
            Map<String, Object> c = (Map<String, Object>) node.get("connection");
            if (c.containsKey("reachable")) p.reachable = Json.bool(c, "reachable");
            if (c.containsKey("latency")) p.connectionLatency = Json.number(c, "latency");
        }
        if (node.get("networks") instanceof Map) {
            for (Map.Entry<String, Object> e : ((Map<String, Object>) node.get("networks")).entrySet()) {
                if (!(e.getValue() instanceof Map)) continue;
                p.networks.put(e.getKey(), network((Map<String, Object>) e.getValue()));
            }
        }
        return p;
    }

    private static Network network(Map<String, Object> m) {
        Network n = new Network();
        if (m.containsKey("initialize")) n.initialize = Json.bool(m, "initialize");
        if (m.containsKey("initialize_latency")) n.initializeLatency = Json.number(m, "initialize_latency");
        if (m.containsKey("create")) n.create = Json.bool(m, "create");
        if (m.containsKey("fill_rate")) n.fillRate = Json.number(m, "fill_rate");
        if (m.containsKey("load_latency")) n.loadLatency = Json.number(m, "load_latency");
        if (m.containsKey("load_error_code")) n.loadErrorCode = Json.integer(m, "load_error_code");
        n.loadErrorMessage = text(m, "load_error_message", n.loadErrorMessage);
        if (m.containsKey("show_failure_rate")) n.showFailureRate = Json.number(m, "show_failure_rate");
        if (m.containsKey("show_latency")) n.showLatency = Json.number(m, "show_latency");
        if (m.containsKey("show_error_code")) n.showErrorCode = Json.integer(m, "show_error_code");
        n.showErrorMessage = text(m, "show_error_message", n.showErrorMessage);
        if (m.containsKey("reward_rate")) n.rewardRate = Json.number(m, "reward_rate");
        if (m.containsKey("click_rate")) n.clickRate = Json.number(m, "click_rate");
        if (m.containsKey("reload_interval")) n.reloadInterval = Json.number(m, "reload_interval");
        if (m.containsKey("answer_shows")) n.answerShows = Json.bool(m, "answer_shows");
        return n;
    }

    private static String text(Map<String, Object> m, String name, String otherwise) {
        String s = Json.string(m, name);
        return s == null ? otherwise : s;
    }
}
