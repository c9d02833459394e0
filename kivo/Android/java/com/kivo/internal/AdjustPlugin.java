package com.kivo.internal;

import com.kivo.internal.sdk.Attribution;
import java.util.Map;

/** Adjust: starts the attribution SDK with the game's record. */
final class AdjustPlugin extends Plugin {
    AdjustPlugin() {
        super("Adjust");
    }

    @Override
    protected void start() {
        Attribution attribution = sdks == null ? null : sdks.attribution();
        if (attribution == null) {
            HostLog.error("Adjust: the activity provides no attribution SDK");
            return;
        }
        on("AdjustBridgeInitialize", message -> {
            Map<String, Object> config = Json.object(message);
            if (config == null) throw new IllegalArgumentException("not a JSON object");
            String token = Json.string(config, "token");
            attribution.start(token == null ? "" : token, Json.integer(config, "environment"),
                    Json.integer(config, "logLevel"), Json.bool(config, "eventBufferingEnabled"));
            return "";
        });
    }
}
