package com.kivo.internal.sdk;

/** The one answer of an SDK's asynchronous operation (start-up, connection test), from an SDK thread. */
public interface Completion {
    void complete(boolean value);
}
