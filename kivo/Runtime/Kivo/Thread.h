// Which thread is the main thread, and running work there. Native callbacks
// arrive on any thread; RunOnLibraryThread runs an action at once on the main
// thread and otherwise queues it for the main thread's next frame.
#pragma once

#include "kivo/Runtime/Kivo/IDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Stage
{
class Host;
}

namespace Kivo
{

namespace Internal
{
class MainThreadDispatcher;
class IThreadImpl;
class INativeHalf;
} // namespace Internal

class Thread
{
public:
    // Once, on the host's main thread: records the thread, takes the thread
    // helper's platform half from the native half, and creates the dispatcher's
    // scene object, which the host's frame loop drains once per frame.
    static void Initialize(Stage::Host& host, Internal::INativeHalf& nativeHalf);
    // Undoes Initialize (hosts that restart the library: tests, the runner's restart).
    static void Shutdown();

    static std::int32_t GetCurrentThreadId();
    // True when it ran the action at once (called on the main thread).
    static bool RunOnLibraryThread(std::function<void()> action);

    // The native thread helper's queues (nothing in this library fills them).
    static std::function<void()> PopInstantRunnable();
    static std::function<void()> PopDelayedRunnable(std::int32_t key);
    static void kivo_runOnMainThreadCallback();
    static void kivo_runOnMainThreadDelayedCallback(std::int32_t key);

    // The dispatcher, or null before Initialize.
    static Internal::MainThreadDispatcher* Dispatcher();
    static std::int32_t MainThreadId();
    // Called by the dispatcher when its scene object goes away.
    static void DispatcherGone(Internal::MainThreadDispatcher* dispatcher);
};

} // namespace Kivo
