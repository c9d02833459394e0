// The desktop JVM has no Android activity. The host's stand-in is what the
// game's C++ half obtains when it starts the plug-ins and passes to
// HostPluginManager.setActivity, as a phone's engine host hands over its
// current activity; it carries the simulated SDKs to the plug-ins.
package com.kivo.internal.sim;

import com.kivo.internal.sdk.AdNetwork;
import com.kivo.internal.sdk.Attribution;
import com.kivo.internal.sdk.Device;
import com.kivo.internal.sdk.Sdks;

public final class StandInActivity implements Sdks {
    private static volatile StandInActivity current;
    private final SimulatedSdks sdks;

    private StandInActivity(SimulatedSdks sdks) {
        this.sdks = sdks;
    }

    /** Makes the stand-in for these SDKs the current activity. */
    public static void install(SimulatedSdks sdks) {
        current = sdks == null ? null : new StandInActivity(sdks);
    }

    /** The engine host's current activity (null before install). */
    public static Object currentActivity() {
        return current;
    }

    @Override
    public AdNetwork network(String plugin) {
        return sdks.network(plugin);
    }

    @Override
    public Device device() {
        return sdks.device();
    }

    @Override
    public Attribution attribution() {
        return sdks.attribution();
    }

    @Override
    public void post(Runnable action) {
        sdks.post(action);
    }
}
