// One ad network's simulated SDK: start-up, ad units, loads and shows with
// the network's fill, latencies, failures, rewards, clicks and refreshes.
// Every answer is one event of the world's scheduler; each request gets
// exactly one.
package com.kivo.internal.sim;

import com.kivo.internal.Json;
import com.kivo.internal.sdk.AdFormat;
import com.kivo.internal.sdk.AdNetwork;
import com.kivo.internal.sdk.AdUnit;
import com.kivo.internal.sdk.Completion;
import com.kivo.internal.sdk.LoadCallback;
import com.kivo.internal.sdk.ShowCallback;
import com.kivo.internal.sdk.UnitListener;

final class SimulatedNetwork implements AdNetwork {
    final SimulatedSdks world;
    final String id; // "ad_mob", "facebook_ads", "iron_source", "unity_ads"

    SimulatedNetwork(SimulatedSdks world, String id) {
        this.world = world;
        this.id = id;
    }

    /** One SDK ad object; its state is guarded by the world's lock. */
    final class Unit implements AdUnit {
        final AdFormat format;
        final String unitId;
        final String key;
        UnitListener listener;
        boolean autoLoads = false;
        boolean loaded = false;
        boolean showing = false;
        long loadGeneration = 0; // a new load or a show ends the previous load's refreshes
        boolean visible = false;
        int x, y, width, height;

        Unit(AdFormat format, String unitId, String key) {
            this.format = format;
            this.unitId = unitId;
            this.key = key;
        }

        @Override
        public boolean isLoaded() {
            synchronized (world) {
                return loaded;
            }
        }

        @Override
        public void load(LoadCallback callback) {
            synchronized (world) {
                startLoad(this, callback);
            }
        }

        @Override
        public void show(ShowCallback callback) {
            synchronized (world) {
                startShow(this, callback);
                // The network loads its next ad by itself once this one is used.
                if (autoLoads) {
                    Profile.Network b = behaviour();
                    world.scheduler.enqueue(b.showLatency + b.loadLatency, new Scheduler.Event() {
                        @Override
                        boolean apply() {
                            startAutoLoad(Unit.this);
                            return true;
                        }
                    });
                }
            }
        }

        @Override
        public void destroy() {
            synchronized (world) {
                world.units.remove(key);
            }
        }

        @Override
        public void setVisible(boolean v) {
            synchronized (world) {
                visible = v;
            }
        }

        @Override
        public void setPosition(int px, int py) {
            synchronized (world) {
                x = px;
                y = py;
            }
        }

        @Override
        public void setSize(int w, int h) {
            synchronized (world) {
                width = w;
                height = h;
            }
        }

        /** What the SDK holds, as JSON (the desktop's read-back). With the world's lock held. */
        String describe() {
            String kind = format == AdFormat.BANNER ? "banner" : format.rewarded() ? "rewarded" : "full_screen";
            return Json.record("network", id, "id", unitId, "kind", kind, "loaded", loaded, "showing", showing,
                    "loadGeneration", loadGeneration, "visible", visible, "x", x, "y", y, "width", width,
                    "height", height);
        }
    }

    private Profile.Network behaviour() {
        return world.profile.network(id);
    }

    @Override
    public void initialize(String options, Completion done) {
        synchronized (world) {
            Profile.Network b = behaviour();
            boolean ok = b.initialize;
            world.scheduler.enqueue(b.initializeLatency, new Scheduler.Event() {
                @Override
                void send() {
                    done.complete(ok);
                }
            });
            if (!ok) return;
            for (Unit unit : world.units.values())
                if (unit.autoLoads && world.networkOf(unit) == this) startAutoLoad(unit);
        }
    }

    @Override
    public AdUnit createAd(AdFormat format, String unitId, int sizeCode, UnitListener listener) {
        synchronized (world) {
            if (!behaviour().create) return null;
            Unit unit = unitOf(format, unitId, listener);
            if (format == AdFormat.BANNER) {
                int[] size = bannerSize(sizeCode);
                unit.width = size[0];
                unit.height = size[1];
            }
            return unit;
        }
    }

    @Override
    public AdUnit placement(AdFormat format, String unitId, UnitListener listener) {
        synchronized (world) {
            return unitOf(format, unitId, listener);
        }
    }

    @Override
    public AdUnit autoLoading(AdFormat format, UnitListener listener) {
        synchronized (world) {
            Unit unit = unitOf(format, "", listener);
            unit.autoLoads = true;
            return unit;
        }
    }

    @Override
    public int[] bannerSize(int code) {
        double d;
        int viewWidth;
        int viewHeight;
        synchronized (world) {
            d = world.profile.density;
            viewWidth = world.profile.viewWidth;
            viewHeight = world.profile.viewHeight;
        }
        int fullWidth = (int) (viewWidth / d);
        int w = 0;
        int h = 0;
        switch (id) {
            case "ad_mob":
                if (code == 0) { w = 320; h = 50; }
                if (code == 1) { w = 320; h = 100; }
                if (code == 2) { w = fullWidth; h = 50; }
                if (code == 3) { w = 300; h = 250; }
                break;
            case "facebook_ads":
                if (code == 0) { w = fullWidth; h = 50; }
                if (code == 1) { w = fullWidth; h = 90; }
                if (code == 2) { w = fullWidth; h = (int) (viewHeight / d); }
                if (code == 3) { w = 300; h = 250; }
                break;
            case "iron_source":
                if (code == 0) { w = 320; h = 50; }
                if (code == 1) { w = 320; h = 90; }
                if (code == 2) { w = 300; h = 250; }
                break;
            case "unity_ads":
                if (code == 0) { w = 320; h = 50; }
                break;
            default:
                break;
        }
        return new int[] {(int) (w * d), (int) (h * d)};
    }

    /** The unit of that kind and id, made when the SDK has none; its state is kept. With the world's lock held. */
    private Unit unitOf(AdFormat format, String unitId, UnitListener listener) {
        String key = id + "\n" + format + "\n" + unitId;
        Unit unit = world.units.get(key);
        if (unit == null) {
            unit = new Unit(format, unitId, key);
            world.units.put(key, unit);
        }
        unit.listener = listener;
        return unit;
    }

    private void startLoad(Unit unit, LoadCallback callback) {
        Profile.Network b = behaviour();
        String key = unit.key;
        if (world.draw(b.fillRate)) {
            boolean clicks = unit.format == AdFormat.BANNER && world.draw(b.clickRate);
            double reload = b.reloadInterval;
            world.scheduler.enqueue(b.loadLatency, new Scheduler.Event() {
                @Override
                boolean apply() {
                    Unit u = world.units.get(key);
                    if (u == null) return true;
                    u.loaded = true;
                    long generation = ++u.loadGeneration;
                    if (reload > 0) scheduleRefresh(key, generation);
                    return true;
                }

                @Override
                void send() {
                    callback.onLoaded();
                }
            });
            if (clicks) {
                UnitListener listener = unit.listener;
                world.scheduler.enqueue(b.loadLatency + 1.0, new Scheduler.Event() {
                    @Override
                    void send() {
                        listener.onClicked();
                    }
                });
            }
        } else {
            int code = b.loadErrorCode;
            String message = b.loadErrorMessage;
            world.scheduler.enqueue(b.loadLatency, new Scheduler.Event() {
                @Override
                boolean apply() {
                    Unit u = world.units.get(key);
                    if (u != null) u.loaded = false;
                    return true;
                }

                @Override
                void send() {
                    callback.onFailedToLoad(code, message);
                }
            });
        }
    }

    private void scheduleRefresh(String key, long generation) {
        Unit unit = world.units.get(key);
        if (unit == null) return;
        double interval = behaviour().reloadInterval;
        if (interval <= 0) return;
        world.scheduler.enqueue(interval, new Scheduler.Event() {
            UnitListener listener;

            @Override
            boolean apply() {
                Unit u = world.units.get(key);
                // A unit shown, destroyed or loaded again since has no refresh of this load.
                if (u == null || !u.loaded || u.loadGeneration != generation) return false;
                listener = u.listener;
                scheduleRefresh(key, generation);
                return true;
            }

            @Override
            void send() {
                listener.onRefreshed();
            }
        });
    }

    private void startShow(Unit unit, ShowCallback callback) {
        Profile.Network b = behaviour();
        String key = unit.key;
        int code = b.showErrorCode;
        if (!unit.loaded || unit.showing) {
            String why = unit.showing ? "An ad is already showing." : "The ad is not loaded.";
            world.scheduler.enqueue(0, new Scheduler.Event() {
                @Override
                void send() {
                    callback.onFailedToShow(code, why);
                }
            });
            return;
        }
        // The SDK uses its ad up the moment it starts showing it.
        unit.loaded = false;
        ++unit.loadGeneration;
        if (!b.answerShows) {
            unit.showing = true;
            return;
        }
        if (world.draw(b.showFailureRate)) {
            String why = b.showErrorMessage;
            world.scheduler.enqueue(b.showLatency * 0.1, new Scheduler.Event() {
                @Override
                void send() {
                    callback.onFailedToShow(code, why);
                }
            });
            return;
        }
        unit.showing = true;
        boolean rewarded = world.draw(b.rewardRate);
        if (world.draw(b.clickRate)) {
            world.scheduler.enqueue(b.showLatency * 0.5, new Scheduler.Event() {
                @Override
                void send() {
                    callback.onClicked();
                }
            });
        }
        world.scheduler.enqueue(b.showLatency, new Scheduler.Event() {
            @Override
            boolean apply() {
                Unit u = world.units.get(key);
                if (u != null) u.showing = false;
                return true;
            }

            @Override
            void send() {
                callback.onClosed(rewarded);
            }
        });
    }

    private void startAutoLoad(Unit unit) {
        Profile.Network b = behaviour();
        String key = unit.key;
        if (world.draw(b.fillRate)) {
            world.scheduler.enqueue(b.loadLatency, new Scheduler.Event() {
                UnitListener listener;

                @Override
                boolean apply() {
                    Unit u = world.units.get(key);
                    if (u == null) return false;
                    u.loaded = true;
                    listener = u.listener;
                    return true;
                }

                @Override
                void send() {
                    listener.onRefreshed();
                }
            });
        } else {
            // The network keeps trying by itself; nothing is reported for a load that did not fill.
            world.scheduler.enqueue(Math.max(b.loadLatency, 1.0) + 5.0, new Scheduler.Event() {
                @Override
                boolean apply() {
                    Unit u = world.units.get(key);
                    if (u != null) startAutoLoad(u);
                    return true;
                }
            });
        }
    }
}
