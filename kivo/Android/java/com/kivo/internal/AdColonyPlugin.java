package com.kivo.internal;

/** AdColony: the game makes the plug-in but sends it nothing, so it has no tags. */
final class AdColonyPlugin extends Plugin {
    AdColonyPlugin() {
        super("AdColony");
    }

    @Override
    protected void start() {}
}
