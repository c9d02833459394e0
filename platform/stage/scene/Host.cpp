/*
 * Runs the frame: moves game and real time on, calls the hooks of components and systems in a
 * fixed order, and works off posted functions, delayed calls, routine waits, timers and
 * destruction. Step and Advance supply the frame length themselves, while RunFrame measures it on
 * the clock; all of them end in RunFrameWith. A component that leaves only empties its slot, and
 * the list is compacted at the end of the frame, so hooks may create and destroy during a pass.
 * Post locks its queue and can be called from other threads; the other queues have no lock and
 * belong to the main thread.
 */
#include "platform/stage/scene/Host.h"

#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/tasks/MainThread.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/Tween.h"
#include "platform/stage/tasks/WorkerPool.h"

#include <algorithm>
#include <cmath>

namespace Stage
{

struct Host::Invoke
{
    WeakRef<Component> owner;
    // Still matches when the owner's life has expired: DestroyComponentNow expires it before it
    // cancels the calls, and by then the weak reference yields null.
    const Component* ownerKey;
    std::string name;
    double due;
    double period; // 0: once
    bool realtime;
    std::uint64_t order;
    std::function<void()> fn;
    bool cancelled = false;
};

struct Host::RoutineWait
{
    // Weak, so a queued wait does not keep alive a routine that its component has dropped.
    std::weak_ptr<detail::RoutineControl> control;
    int kind; // 0 next frame, 1 game seconds, 2 real seconds, 3 end of frame
    double due;
    std::uint64_t frame; // the first frame it may go on in
};

struct Host::Timer
{
    double due; // real time
    std::uint64_t order;
    std::function<void()> fn;
};

// A request to destroy either an object or a component; the other reference stays empty.
struct Host::Deferred
{
    WeakRef<GameObject> object;
    WeakRef<Component> component;
    double due; // game time
};

namespace
{
Host* g_current = nullptr;
std::mutex g_currentMutex;

unsigned DefaultWorkers()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // Leaves one core to the main thread: 8 cores give 7 workers. One core, or 0 when the count is
    // unknown, gives 1.
    return cores > 1 ? cores - 1 : 1;
}
} // namespace

Host::Host(HostOptions options) : _options(options), _random(options.seed)
{
    if (options.manualClock)
    {
        auto manual = std::make_unique<ManualClock>();
        _manual = manual.get();
        _clock = std::move(manual);
    }
    else
    {
        _clock = std::make_unique<RealClock>();
    }
    _mainThread = std::this_thread::get_id();
    _lastClock = _clock->Now();
    _scenes = std::make_unique<SceneManager>(*this);
    _tweens = std::make_unique<TweenRunner>();
    _workers = std::make_unique<WorkerPool>(*_clock, options.workers ? options.workers : DefaultWorkers());
    {
        std::lock_guard lock(g_currentMutex);
        // Hosts nest: the destructor makes the previous one current again, so they must be
        // destroyed in reverse order of creation.
        _previous = g_current;
        g_current = this;
    }
    MainThread::Binding binding;
    binding.host = this;
    binding.post = [](void* h, std::function<void()> fn) { static_cast<Host*>(h)->Post(std::move(fn)); };
    binding.afterReal = [](void* h, double s, std::function<void()> fn) {
        Host* host = static_cast<Host*>(h);
        // The timer list has no lock, so another thread goes through Post; its delay then counts
        // from the frame that drains the queue.
        if (host->IsMainThread())
            host->AfterRealSeconds(s, std::move(fn));
        else
            host->Post([host, s, fn = std::move(fn)]() mutable { host->AfterRealSeconds(s, std::move(fn)); });
    };
    MainThread::Bind(binding);
}

Host::~Host()
{
    // Scene objects go first: they may wait for their own jobs on the workers.
    // Then the workers stop, before anything else they could reach goes away.
    _tweens->Clear();
    // Needs the clock and the workers still running, hence before both are shut down.
    _scenes->UnloadAll();
    _clock->Shutdown();
    _workers.reset();
    _scenes.reset();
    {
        std::lock_guard lock(g_currentMutex);
        g_current = _previous;
    }
    MainThread::Binding binding;
    if (_previous)
    {
        binding.host = _previous;
        binding.post = [](void* h, std::function<void()> fn) { static_cast<Host*>(h)->Post(std::move(fn)); };
        binding.afterReal = [](void* h, double s, std::function<void()> fn) {
            static_cast<Host*>(h)->AfterRealSeconds(s, std::move(fn));
        };
    }
    MainThread::Bind(binding);
}

Host* Host::Current()
{
    std::lock_guard lock(g_currentMutex);
    return g_current;
}

void Host::Step(double seconds)
{
    if (seconds < 0) seconds = 0;
    if (_manual) _manual->Advance(seconds);
    // Comes after the clock has moved, so the pool is given the new time and not that of the last
    // frame.
    _workers->WaitDue(_clock->Now());
    // Keeps a later RunFrame from counting this span a second time.
    _lastClock = _clock->Now();
    RunFrameWith(seconds);
}

void Host::Advance(double seconds, int fps)
{
    if (fps <= 0) fps = 60;
    const double frame = 1.0 / fps;
    // Whole frames first, then the rest as a shorter one: 0.05 s at 50 fps gives 2 frames of 0.02
    // and one of 0.01. The small term keeps rounding, such as 2.9999999999, from losing a frame.
    const auto frames = static_cast<long long>(std::floor(seconds * fps + 1e-9));
    for (long long i = 0; i < frames; ++i) Step(frame);
    const double rest = seconds - static_cast<double>(frames) * frame;
    if (rest > 1e-9) Step(rest);
}

void Host::RunFrame()
{
    const double now = _clock->Now();
    const double delta = now - _lastClock;
    _lastClock = now;
    // On the real clock nothing is waited for: finished work is applied as it arrives.
    RunFrameWith(delta < 0 ? 0 : delta);
}

void Host::Post(std::function<void()> fn)
{
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(fn));
}

void Host::AfterRealSeconds(double seconds, std::function<void()> fn)
{
    // Counted from the frame's real time, not the clock's present reading, so a timer fires on a
    // frame boundary.
    _timers.push_back(Timer{_time.unscaledTime + seconds, _invokeOrder++, std::move(fn)});
}

void Host::AddSystem(IHostSystem* system)
{
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) _systems.push_back(system);
}

void Host::RemoveSystem(IHostSystem* system)
{
    _systems.erase(std::remove(_systems.begin(), _systems.end(), system), _systems.end());
}

void Host::RegisterComponent(Component* c)
{
    c->_hostSlot = _components.size();
    _components.push_back(c);
}

void Host::UnregisterComponent(Component* c)
{
    // Each component knows its slot, so leaving costs nothing however many there are.
    const std::size_t slot = c->_hostSlot;
    // A component that has already left holds NoSlot, which fails the size test, so leaving twice
    // does nothing.
    if (slot < _components.size() && _components[slot] == c)
    {
        // Emptied rather than erased, so the other slots stay valid and a running pass skips
        // nobody.
        _components[slot] = nullptr;
        _componentsDirty = true;
    }
    c->_hostSlot = Component::NoSlot;
}

std::size_t Host::ComponentCount() const
{
    return static_cast<std::size_t>(
        std::count_if(_components.begin(), _components.end(), [](Component* c) { return c != nullptr; }));
}

template <class F> void Host::ForEachComponent(F&& f)
{
    // Components added during the pass wait for the next one.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count && i < _components.size(); ++i)
    {
        // Read from the list on each turn, since an earlier call may have emptied this slot or
        // reallocated the list.
        Component* c = _components[i];
        if (c != nullptr && c->IsActiveAndEnabled()) f(c);
    }
}

void Host::RunPendingStarts()
{
    ForEachComponent([](Component* c) {
        if (!c->_started)
        {
            // Set before the call, so Start cannot run twice even if it leads back here.
            c->_started = true;
            c->Start();
        }
    });
}

void Host::ApplicationPause(bool paused)
{
    ForEachComponent([&](Component* c) { c->OnApplicationPause(paused); });
}

void Host::ApplicationFocus(bool focused)
{
    ForEachComponent([&](Component* c) { c->OnApplicationFocus(focused); });
}

void Host::ApplicationQuit()
{
    ForEachComponent([&](Component* c) { c->OnApplicationQuit(); });
}

void Host::RunFrameWith(double realDelta)
{
    _inFrame = true;
    _time.unscaledDeltaTime = realDelta;
    _time.unscaledTime += realDelta;
    // The cap holds back game time only, so a long stall does not cause a flood of fixed steps;
    // real time has already taken the full delta.
    const double gameDelta = std::min(realDelta, Time::MaximumDeltaTime) * _time.timeScale;

    // 1. input
    for (auto* s : std::vector<IHostSystem*>(_systems)) s->OnInput();
    RunPendingStarts();

    // 2. fixed steps
    _fixedAccumulator += gameDelta;
    const double frameStartTime = _time.time;
    // Runs as many whole steps as have gathered and carries the rest over. If a step were 0.02, a
    // frame of 0.05 would run two and leave 0.01. The tolerance keeps rounding from putting off a
    // step that is due.
    while (_fixedAccumulator + 1e-9 >= Time::FixedDeltaTime)
    {
        _fixedAccumulator -= Time::FixedDeltaTime;
        _time.fixedTime += Time::FixedDeltaTime;
        _time.inFixedStep = true;
        _time.deltaTime = Time::FixedDeltaTime;
        // During a step the game time reads as the step's own time, so delayed calls scheduled
        // there count from it.
        _time.time = _time.fixedTime;
        ForEachComponent([](Component* c) {
            // A component created during the steps has not started yet; it joins after the
            // RunPendingStarts that follows them.
            if (c->_started) c->FixedUpdate();
        });
        // The list is copied, because a system may add or remove systems while it is called.
        for (auto* s : std::vector<IHostSystem*>(_systems)) s->OnPhysicsStep(Time::FixedDeltaTime);
        _time.inFixedStep = false;
    }
    // Worked out from the saved start, since the steps overwrote the time; the frame gains exactly
    // gameDelta however many steps ran.
    _time.time = frameStartTime + gameDelta;
    _time.deltaTime = gameDelta;

    // 3. per-frame hooks
    RunPendingStarts();
    ForEachComponent([](Component* c) {
        if (c->_started) c->Update();
    });

    // 4. the main-thread queue
    DrainPosted();
    for (auto* s : std::vector<IHostSystem*>(_systems)) s->OnQueue();
    // Follows the posted work, so a timer that a posted function sets with no delay still fires in
    // this frame.
    RunScheduler();
    _tweens->Tick(static_cast<float>(gameDelta), static_cast<float>(realDelta));
    _scenes->Tick();

    // 5. animation
    for (auto* s : std::vector<IHostSystem*>(_systems)) s->OnAnimate(gameDelta);

    // 6. late hooks
    ForEachComponent([](Component* c) {
        if (c->_started) c->LateUpdate();
    });

    // 7. drawing
    for (auto* s : std::vector<IHostSystem*>(_systems)) s->OnDraw();

    // 8. end of frame
    RunEndOfFrame();
    for (auto* s : std::vector<IHostSystem*>(_systems)) s->OnFrameEnd();
    // Comes last, so objects destroyed during the frame stay in memory for its remaining hooks and
    // for drawing.
    RunDeferredDestruction();
    ++_time.frameCount;
    _inFrame = false;
}

void Host::DrainPosted()
{
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_postMutex);
        // The lock covers only the swap, so a posted function may call Post itself; what it adds
        // waits for the next frame.
        batch.swap(_posted);
    }
    for (auto& fn : batch)
    {
        // Caught for each function, so one failure does not lose the rest of the batch.
        try
        {
            fn();
        }
        catch (const std::exception& e)
        {
            Log::Exception(std::string("posted work failed: ") + e.what());
        }
    }
}

void Host::ScheduleInvoke(Component* owner, const std::string& name, double delay, double period,
                          std::function<void()> fn, bool realtime)
{
    // Realtime calls ignore timeScale; the others slow down or stop with the game.
    const double now = realtime ? _time.unscaledTime : _time.time;
    _invokes.push_back(Invoke{WeakRef<Component>(owner), owner, name, now + std::max(0.0, delay), period, realtime,
                              _invokeOrder++, std::move(fn)});
}

void Host::CancelInvokes(const Component* owner, const std::string* name)
{
    // Only marks the entries; RunScheduler erases them, so cancelling does not move the list under
    // a loop.
    for (auto& inv : _invokes)
        if (inv.ownerKey == owner && (name == nullptr || inv.name == *name)) inv.cancelled = true;
}

bool Host::HasInvoke(const Component* owner, const std::string& name) const
{
    return std::any_of(_invokes.begin(), _invokes.end(), [&](const Invoke& inv) {
        return !inv.cancelled && inv.ownerKey == owner && inv.name == name && inv.owner;
    });
}

void Host::ScheduleRoutine(const std::shared_ptr<void>& control, int kind, double seconds)
{
    auto typed = std::static_pointer_cast<detail::RoutineControl>(control);
    // Stays 0 for frame and end-of-frame waits, which do not look at it.
    double due = 0;
    if (kind == 1) due = _time.time + seconds;
    if (kind == 2) due = _time.unscaledTime + seconds;
    // A frame wait made during a frame goes on in the next one; made between frames, in the coming one.
    _routineWaits.push_back(RoutineWait{typed, kind, due, _time.frameCount + (_inFrame ? 1u : 0u)});
}

void Host::ScheduleDestroy(GameObject* object, double delay)
{
    if (object == nullptr) return;
    _deferred.push_back(Deferred{WeakRef<GameObject>(object), {}, _time.time + std::max(0.0, delay)});
    // With no delay the subtree counts as destroyed from now on; with a delay it stays an ordinary
    // object until the time comes.
    if (delay <= 0) object->MarkDestroyed();
}

void Host::ScheduleDestroy(Component* component)
{
    _deferred.push_back(Deferred{{}, WeakRef<Component>(component), _time.time});
}

namespace
{
void ResumeRoutine(const std::shared_ptr<detail::RoutineControl>& c)
{
    // A routine stopped while it waited has no handle left, so its queued wait ends here.
    if (!c || c->done || !c->handle) return;
    c->handle.resume();
}
} // namespace

void Host::RunScheduler()
{
    // Delayed calls that are due, in due order then scheduling order.
    std::vector<Invoke*> due;
    // The pointers gathered here hold only while _invokes does not change, so no callback runs
    // until the copies are made.
    for (auto& inv : _invokes)
    {
        const double now = inv.realtime ? _time.unscaledTime : _time.time;
        if (!inv.cancelled && inv.due <= now + 1e-9) due.push_back(&inv);
    }
    std::sort(due.begin(), due.end(), [](const Invoke* a, const Invoke* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    std::vector<Invoke> repeats;
    std::vector<std::pair<std::function<void()>, Invoke>> toRun;
    for (Invoke* inv : due)
    {
        if (!inv->owner || !inv->fn) // destroyed owner, or a bare marker
        {
            inv->cancelled = true;
            continue;
        }
        // Copied, because a callback may schedule calls and reallocate _invokes.
        toRun.emplace_back(inv->fn, *inv);
        // A single call leaves the list before it runs, so it may schedule itself again under the
        // same name. A repeating one moves on from its due time, not from now, and so does not
        // drift. One that is late catches up one call per pass: due at 1.0 with period 0.5, seen
        // at 2.1, it is next due at 1.5.
        if (inv->period <= 0) inv->cancelled = true;
        else inv->due += inv->period;
    }
    _invokes.erase(std::remove_if(_invokes.begin(), _invokes.end(), [](const Invoke& i) { return i.cancelled; }),
                   _invokes.end());
    for (auto& [fn, inv] : toRun)
    {
        // A call cancelled by an earlier one in this pass does not run.
        if (!inv.owner) continue;
        if (inv.period > 0 && !HasInvoke(inv.ownerKey, inv.name)) continue;
        fn();
    }

    // Routines waiting for a frame or for seconds.
    std::vector<RoutineWait> waits;
    // Emptied first, so waits made by resumed routines gather in a fresh list and are not looked
    // at in this pass.
    waits.swap(_routineWaits);
    std::vector<RoutineWait> keep;
    for (auto& w : waits)
    {
        bool ready = false;
        switch (w.kind)
        {
        // A wait made during frame 10 holds 11, and the count reaches 11 only when frame 10 is
        // over.
        case 0: ready = w.frame <= _time.frameCount; break;
        case 1: ready = _time.time + 1e-9 >= w.due; break;
        case 2: ready = _time.unscaledTime + 1e-9 >= w.due; break;
        // End-of-frame waits are kept for RunEndOfFrame.
        default: keep.push_back(w); continue;
        }
        if (ready)
            ResumeRoutine(w.control.lock());
        else
            keep.push_back(w);
    }
    // Waits added while resuming are already in _routineWaits.
    keep.insert(keep.end(), _routineWaits.begin(), _routineWaits.end());
    _routineWaits.swap(keep);

    // Real-time timers (Delay and the like).
    std::vector<Timer> timers;
    std::vector<Timer> later;
    for (auto& t : _timers)
        (t.due <= _time.unscaledTime + 1e-9 ? timers : later).push_back(std::move(t));
    // Due timers are out of the list before they run, so one that a callback adds waits for a
    // later frame, even with no delay.
    _timers.swap(later);
    std::sort(timers.begin(), timers.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& t : timers) t.fn();
}

void Host::RunEndOfFrame()
{
    std::vector<RoutineWait> waits;
    std::vector<RoutineWait> keep;
    // Split off before resuming, so a routine that waits for the end of frame in a loop runs once
    // per frame.
    for (auto& w : _routineWaits) (w.kind == 3 ? waits : keep).push_back(w);
    _routineWaits.swap(keep);
    for (auto& w : waits) ResumeRoutine(w.control.lock());
}

void Host::RunDeferredDestruction()
{
    std::vector<Deferred> now;
    std::vector<Deferred> later;
    for (auto& d : _deferred) (d.due <= _time.time + 1e-9 ? now : later).push_back(d);
    // Destroys requested by the hooks below land in this list and wait for the next frame.
    _deferred.swap(later);
    bool any = false;
    for (auto& d : now)
    {
        // Yields null if the object already went with its parent earlier in this loop, so a double
        // request is dropped.
        if (auto* o = d.object.Get())
        {
            o->DestroyNow();
            any = true;
        }
        if (auto* c = d.component.Get())
        {
            c->GetGameObject().DestroyComponentNow(c);
            any = true;
        }
    }
    if (any) _scenes->RemoveDestroyed();
    if (_componentsDirty)
    {
        _components.erase(std::remove(_components.begin(), _components.end(), nullptr), _components.end());
        // Slots must follow the compaction: from A, empty, C the last moves from slot 2 to 1. With
        // a stale slot UnregisterComponent would not find it and would leave its pointer in the
        // list.
        for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->_hostSlot = i;
        _componentsDirty = false;
    }
    // Invoke entries of destroyed owners are dropped lazily.
    _invokes.erase(std::remove_if(_invokes.begin(), _invokes.end(), [](const Invoke& i) { return !i.owner; }),
                   _invokes.end());
}

} // namespace Stage
