// The main thread of the game: the one thread that runs game logic. The host
// that runs the frame loop installs itself here; tasks use it to decide
// whether a completion resumes inline or is posted to the frame's queue.
#pragma once

#include <functional>

namespace Stage
{

class MainThread
{
public:
    // True on the host's main thread, and on every thread while no host runs.
    static bool IsCurrent();
    // Queues fn for the main thread's queue (drained once per frame). Without a
    // host, fn runs at once on the calling thread.
    static void Post(std::function<void()> fn);
    // Calls fn on the main thread after the given seconds of real (unscaled) time.
    // Returns false when no host runs (fn is dropped).
    static bool AfterRealSeconds(double seconds, std::function<void()> fn);

    struct Binding
    {
        void* host = nullptr;
        void (*post)(void* host, std::function<void()> fn) = nullptr;
        void (*afterReal)(void* host, double seconds, std::function<void()> fn) = nullptr;
    };
    // Called by the host when it starts and ends (Bind({}) unbinds).
    static void Bind(const Binding& binding);
};

} // namespace Stage
