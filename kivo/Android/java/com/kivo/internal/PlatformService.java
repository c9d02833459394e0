package com.kivo.internal;

import com.kivo.internal.sdk.Device;
import java.util.Map;

/** The platform queries: the app's version, the screen, and the connection test. */
final class PlatformService extends Plugin {
    PlatformService() {
        super("Platform");
    }

    @Override
    protected void start() {
        Device device = sdks == null ? null : sdks.device();
        if (device == null) {
            HostLog.error("Platform: the activity provides no device");
            return;
        }
        on("Platform_getVersionName", m -> device.versionName());
        on("Platform_getVersionCode", m -> device.versionCode());
        on("Platform_getDensity", m -> Float.toString(device.density()));
        on("Platform_getViewSize", m -> Json.record("width", device.viewWidth(), "height", device.viewHeight()));
        on("Platform_testConnection", message -> {
            String[] envelope = HostMessageBridge.envelope(message);
            if (envelope == null) {
                HostLog.warning("Platform_testConnection: not an asynchronous call's envelope");
                return "";
            }
            String callbackTag = envelope[0];
            Map<String, Object> request = Json.object(envelope[1]);
            String host = "";
            double timeOut = 0;
            try {
                if (request != null) {
                    String h = Json.string(request, "host_name");
                    host = h == null ? "" : h;
                    timeOut = Json.number(request, "time_out");
                }
            } catch (IllegalArgumentException e) {
                // An unreadable time-out leaves no time to connect.
                timeOut = 0;
            }
            device.testConnection(host, timeOut, ok -> send(callbackTag, HostMessageBridge.bool(ok)));
            return "";
        });
    }
}
