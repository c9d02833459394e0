// The desktop's simulated phone behind the Java half: the ad networks' SDKs,
// the device, the attribution SDK and the callback thread they answer on,
// staged by a profile. It also keeps what a test or the headless runner reads
// back: the calls the game made, the reports sent to the game, the SDKs'
// units. The game's C++ host makes one, hands it its clock, and lets the
// stand-in activity carry it to the plug-ins.
package com.kivo.internal.sim;

import com.kivo.internal.HostLog;
import com.kivo.internal.HostMessageBridge;
import com.kivo.internal.HostPluginManager;
import com.kivo.internal.sdk.AdNetwork;
import com.kivo.internal.sdk.AdUnit;
import com.kivo.internal.sdk.Attribution;
import com.kivo.internal.sdk.Completion;
import com.kivo.internal.sdk.Device;
import com.kivo.internal.sdk.Sdks;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Random;

public final class SimulatedSdks implements Sdks, HostMessageBridge.Observer {
    // All of the world's state is guarded by the world itself (synchronized (this)).
    Profile profile;
    private Random random;
    final Scheduler scheduler;
    final Map<String, SimulatedNetwork.Unit> units = new LinkedHashMap<>();
    private final Map<String, SimulatedNetwork> networks = new HashMap<>();
    private final List<String[]> calls = new ArrayList<>();
    private final Map<String, Integer> sent = new HashMap<>();
    private boolean recording = true;
    private String attributionToken = "";

    private final Device device = new Device() {
        @Override
        public String versionName() {
            synchronized (SimulatedSdks.this) {
                return profile.versionName;
            }
        }

        @Override
        public String versionCode() {
            synchronized (SimulatedSdks.this) {
                return profile.versionCode;
            }
        }

        @Override
        public float density() {
            synchronized (SimulatedSdks.this) {
                return (float) profile.density;
            }
        }

        @Override
        public int viewWidth() {
            synchronized (SimulatedSdks.this) {
                return profile.viewWidth;
            }
        }

        @Override
        public int viewHeight() {
            synchronized (SimulatedSdks.this) {
                return profile.viewHeight;
            }
        }

        @Override
        public void testConnection(String hostName, double timeOut, Completion done) {
            // No connection is ever opened: the profile says how the test ends.
            synchronized (SimulatedSdks.this) {
                boolean inTime = profile.connectionLatency <= timeOut;
                boolean ok = profile.reachable && inTime;
                scheduler.enqueue(inTime ? profile.connectionLatency : timeOut, new Scheduler.Event() {
                    @Override
                    void send() {
                        done.complete(ok);
                    }
                });
            }
        }
    };

    private final Attribution attribution = (token, environment, logLevel, buffering) -> {
        synchronized (SimulatedSdks.this) {
            attributionToken = token;
        }
    };

    public SimulatedSdks(SdkClock clock, String profileJson) {
        scheduler = new Scheduler(this, clock);
        setProfile(profileJson);
        for (String[] n : new String[][] {{"AdMob", "ad_mob"}, {"FacebookAds", "facebook_ads"},
                 {"IronSource", "iron_source"}, {"UnityAds", "unity_ads"}})
            networks.put(n[0], new SimulatedNetwork(this, n[1]));
        HostMessageBridge.observe(this);
    }

    // ---- what the plug-ins use ------------------------------------------------------------

    @Override
    public AdNetwork network(String plugin) {
        return networks.get(plugin);
    }

    @Override
    public Device device() {
        return device;
    }

    @Override
    public Attribution attribution() {
        return attribution;
    }

    @Override
    public void post(Runnable action) {
        synchronized (this) {
            scheduler.enqueue(0, new Scheduler.Event() {
                @Override
                void send() {
                    action.run();
                }
            });
        }
    }

    // ---- the wire, watched -----------------------------------------------------------------

    @Override
    public void onCall(String tag, String message) {
        synchronized (this) {
            if (recording) calls.add(new String[] {tag, message});
        }
    }

    @Override
    public void onSend(String tag, String message) {
        synchronized (this) {
            if (recording) sent.merge(tag, 1, Integer::sum);
        }
    }

    // ---- staging and read-back, for the game's host -----------------------------------------

    /** Applies to requests made from now on; the random draws start again from the profile's seed. */
    public void setProfile(String json) {
        Profile p = Profile.parse(json);
        synchronized (this) {
            profile = p;
            random = new Random(p.seed);
        }
    }

    /** Whether calls and reports are recorded (a benchmark measures the road without the records). */
    public void setRecording(boolean on) {
        synchronized (this) {
            recording = on;
        }
    }

    /** The calls the game made, as tag, message, tag, message... */
    public String[] calls() {
        synchronized (this) {
            String[] out = new String[calls.size() * 2];
            for (int i = 0; i < calls.size(); ++i) {
                out[2 * i] = calls.get(i)[0];
                out[2 * i + 1] = calls.get(i)[1];
            }
            return out;
        }
    }

    public int countCalls(String tag) {
        synchronized (this) {
            int n = 0;
            for (String[] c : calls)
                if (c[0].equals(tag)) ++n;
            return n;
        }
    }

    public void clearCalls() {
        synchronized (this) {
            calls.clear();
        }
    }

    /** How many reports were sent to the game on that tag. */
    public int countSent(String tag) {
        synchronized (this) {
            Integer n = sent.get(tag);
            return n == null ? 0 : n;
        }
    }

    /** The tags reports were sent on, each once. */
    public String[] sentTags() {
        synchronized (this) {
            return sent.keySet().toArray(new String[0]);
        }
    }

    /** The unit a plug-in made under that per-ad prefix and id, as JSON, or null. */
    public String unit(String prefix, String id) {
        AdUnit unit = HostPluginManager.unit(prefix, id);
        if (!(unit instanceof SimulatedNetwork.Unit)) return null;
        synchronized (this) {
            SimulatedNetwork.Unit u = (SimulatedNetwork.Unit) unit;
            // A unit the SDK has destroyed is not there, whatever a plug-in still holds.
            return units.get(u.key) == u ? u.describe() : null;
        }
    }

    public String attributionToken() {
        synchronized (this) {
            return attributionToken;
        }
    }

    public int pendingReplies() {
        synchronized (this) {
            return scheduler.pending();
        }
    }

    /** A message to the game from the calling thread, at once. */
    public void sendNow(String tag, String message) {
        HostMessageBridge.sendToGame(tag, message);
    }

    /** A message to the game from the callback thread after the given seconds of the clock. */
    public void sendAfter(double seconds, String tag, String message) {
        synchronized (this) {
            scheduler.enqueue(seconds, new Scheduler.Event() {
                @Override
                void send() {
                    HostMessageBridge.sendToGame(tag, message);
                }
            });
        }
    }

    /** The host's wake-up: returns once everything due by now has been delivered. */
    public void deliverDue() {
        scheduler.deliverDue();
    }

    /** Stops the callback thread; answers still queued are dropped with a log line. */
    public void stop() {
        int dropped;
        synchronized (this) {
            dropped = scheduler.pending();
        }
        scheduler.stop();
        if (dropped > 0) HostLog.info("the simulated SDKs stopped; " + dropped + " answers not delivered");
        HostMessageBridge.observe(null);
    }

    // ---- for the networks, with the world's lock held ---------------------------------------

    boolean draw(double rate) {
        if (rate >= 1.0) return true;
        if (rate <= 0.0) return false;
        return random.nextFloat() < (float) rate;
    }

    SimulatedNetwork networkOf(SimulatedNetwork.Unit unit) {
        for (SimulatedNetwork n : networks.values())
            if (unit.key.startsWith(n.id + "\n")) return n;
        return null;
    }
}
