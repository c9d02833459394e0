package com.kivo.internal.sdk;

/** The attribution SDK. */
public interface Attribution {
    void start(String token, int environment, int logLevel, boolean eventBufferingEnabled);
}
