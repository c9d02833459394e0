package com.kivo.internal.sdk;

/** One SDK ad object. */
public interface AdUnit {
    /** The SDK's current state: an ad is loaded and not yet shown. */
    boolean isLoaded();

    void load(LoadCallback callback);

    void show(ShowCallback callback);

    /** The SDK forgets the unit; reports already under way still arrive. */
    void destroy();

    // Banners: where and how large the game wants it, in pixels from the top-left corner.
    void setVisible(boolean visible);

    void setPosition(int x, int y);

    void setSize(int width, int height);
}
