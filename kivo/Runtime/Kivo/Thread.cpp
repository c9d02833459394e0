#include "kivo/Runtime/Kivo/Thread.h"

#include "kivo/Runtime/Kivo/INativeHalf.h"
#include "kivo/Runtime/Kivo/Internal/MainThreadDispatcher.h"
#include "kivo/Runtime/Kivo/Internal/SpinLock.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>

namespace Kivo
{
namespace
{
struct ThreadState
{
    std::atomic<std::int32_t> mainThreadId{-1};
    // Guards dispatcher and queue. Held only to read or change them, never while
    // an action is handed over: the drain holds the queue's monitor and its
    // actions may ask for the dispatcher.
    std::mutex dispatcherMutex;
    Internal::MainThreadDispatcher* dispatcher = nullptr;
    std::shared_ptr<Internal::MainThreadDispatcher::Queue> queue;
    std::deque<std::function<void()>> instantQueue;
    Internal::SpinLock instantLock;
    std::map<std::int32_t, std::function<void()>> delayedQueue;
    Internal::SpinLock delayedLock;
    std::unique_ptr<Internal::IThreadImpl> impl;
    // Set by an orderly Shutdown or when the host's scenes end: the native half's deliveries still in
    // flight then are expected.
    std::atomic<bool> stopped{false};
};

ThreadState& State()
{
    static ThreadState state;
    return state;
}

std::atomic<std::int32_t> nextThreadId{1};

bool LibraryThreadChecker() { return Thread::GetCurrentThreadId() == State().mainThreadId.load(); }

bool LibraryThreadExecuter(std::function<void()>& action)
{
    if (LibraryThreadChecker())
    {
        action();
        return true;
    }
    auto& s = State();
    std::shared_ptr<Internal::MainThreadDispatcher::Queue> queue;
    {
        std::lock_guard lock(s.dispatcherMutex);
        queue = s.queue;
    }
    // Thread's lock is released: waiting for the monitor of a drain in progress blocks nobody else.
    if (!queue || !queue->Dispatch(std::move(action)))
    {
        // After an orderly stop, messages already on their way are the normal end of a session; a
        // message to a library that never started, or whose dispatcher went away, is not.
        constexpr std::string_view line = "kivo-x: a native message came after the library stopped; dropped";
        if (s.stopped.load()) Stage::Log::Debug(line);
        else Stage::Log::Warning(line);
    }
    return false;
}
} // namespace

std::int32_t Thread::GetCurrentThreadId()
{
    thread_local const std::int32_t id = nextThreadId.fetch_add(1);
    return id;
}

void Thread::Initialize(Stage::Host& host, Internal::INativeHalf& nativeHalf)
{
    auto& s = State();
    if (!host.IsMainThread()) throw std::logic_error("Kivo: Thread.Initialize runs on the host's main thread");
    if (!s.impl)
        s.impl = nativeHalf.CreateThreadImpl([] { kivo_runOnMainThreadCallback(); },
                                             [](int key) { kivo_runOnMainThreadDelayedCallback(key); });
    s.mainThreadId.store(GetCurrentThreadId());
    s.stopped.store(false);
    auto* object = host.Scenes().PersistentScene().CreateObject("Kivo-x Main Thread Dispatcher");
    auto* dispatcher = object->AddComponent<Internal::MainThreadDispatcher>();
    std::lock_guard lock(s.dispatcherMutex);
    s.dispatcher = dispatcher;
    s.queue = dispatcher->SharedQueue();
}

void Thread::Shutdown()
{
    auto& s = State();
    Internal::MainThreadDispatcher* dispatcher = nullptr;
    std::shared_ptr<Internal::MainThreadDispatcher::Queue> queue;
    {
        std::lock_guard lock(s.dispatcherMutex);
        dispatcher = s.dispatcher;
        s.dispatcher = nullptr;
        queue = std::move(s.queue);
    }
    s.stopped.store(true);
    // Whatever is still queued refers to the library that is going away: it never runs.
    if (queue) queue->Close();
    if (dispatcher != nullptr && !dispatcher->IsDestroyed())
        Stage::GameObject::DestroyImmediate(&dispatcher->GetGameObject());
    s.impl.reset();
    s.mainThreadId.store(-1);
    {
        std::lock_guard lock(s.instantLock);
        s.instantQueue.clear();
    }
    std::lock_guard lock(s.delayedLock);
    s.delayedQueue.clear();
}

void Thread::DispatcherGone(Internal::MainThreadDispatcher* dispatcher)
{
    auto& s = State();
    std::lock_guard lock(s.dispatcherMutex);
    if (s.dispatcher != dispatcher) return;
    // The host's scenes are going away (the end of the game): the library stops with them.
    s.stopped.store(true);
    s.dispatcher = nullptr;
    s.queue.reset();
}

bool Thread::RunOnLibraryThread(std::function<void()> action)
{
    return LibraryThreadExecuter(action);
}

std::function<void()> Thread::PopInstantRunnable()
{
    auto& s = State();
    std::lock_guard lock(s.instantLock);
    if (s.instantQueue.empty()) throw std::out_of_range("Queue empty.");
    auto action = std::move(s.instantQueue.front());
    s.instantQueue.pop_front();
    return action;
}

std::function<void()> Thread::PopDelayedRunnable(std::int32_t key)
{
    auto& s = State();
    std::lock_guard lock(s.delayedLock);
    const auto it = s.delayedQueue.find(key);
    if (it == s.delayedQueue.end()) return nullptr;
    auto action = std::move(it->second);
    s.delayedQueue.erase(it);
    return action;
}

void Thread::kivo_runOnMainThreadCallback()
{
    auto action = PopInstantRunnable();
    if (action) action();
}

void Thread::kivo_runOnMainThreadDelayedCallback(std::int32_t key)
{
    auto action = PopDelayedRunnable(key);
    if (action) action();
}

Internal::MainThreadDispatcher* Thread::Dispatcher()
{
    auto& s = State();
    std::lock_guard lock(s.dispatcherMutex);
    return s.dispatcher;
}

std::int32_t Thread::MainThreadId() { return State().mainThreadId.load(); }

} // namespace Kivo
