// The host runs the frame loop and owns everything that lives for it: the
// clock, the time values, the scenes, the main-thread queue, the scheduler
// of delayed calls and routines, the tweens, the worker threads and the
// engine systems (physics, animation, drawing) that plug in.
//
// Order of one frame:
//  1. input;  2. fixed steps of 0.02 s of game time (physics-step hooks, then
//  the systems' body integration and contacts);  3. per-frame hooks of every
//  active component, in creation order;  4. the main-thread queue: posted
//  work, due delayed calls, waiting routines, real-time timers, tweens, scene
//  loading;  5. animation;  6. late hooks;  7. drawing;  8. end-of-frame
//  routines, then deferred destruction.
#pragma once

#include "platform/stage/core/Clock.h"
#include "platform/stage/core/Random.h"
#include "platform/stage/core/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Stage
{

class Component;
class GameObject;
class Scene;
class SceneManager;
class TweenRunner;
class WorkerPool;

// An engine system that plugs into the frame (physics, animation, audio, a renderer).
class IHostSystem
{
public:
    virtual ~IHostSystem() = default;
    virtual void OnInput() {}
    // After the components' FixedUpdate of one fixed step.
    virtual void OnPhysicsStep(double /*dt*/) {}
    // In the queue step, after posted work.
    virtual void OnQueue() {}
    virtual void OnAnimate(double /*dt*/) {}
    virtual void OnDraw() {}
    virtual void OnFrameEnd() {}
};

struct HostOptions
{
    bool manualClock = true;
    unsigned workers = 0; // 0: one less than the cores, at least 1
    std::uint64_t seed = 0x5EED5EEDull;
};

class Host
{
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The running host (the most recently created live one).
    static Host* Current();

    IClock& Clock() { return *_clock; }
    ManualClock* Manual() { return _manual; }
    WorkerPool& Workers() { return *_workers; }
    SceneManager& Scenes() { return *_scenes; }
    TweenRunner& Tweens() { return *_tweens; }
    Random& GetRandom() { return _random; }
    const Time& GetTime() const { return _time; }
    void SetTimeScale(double scale) { _time.timeScale = scale < 0 ? 0 : scale; }

    // Manual clock: advances it by seconds, waits for worker jobs due by then, runs one frame.
    void Step(double seconds);
    // Steps frames of 1/fps until seconds have passed.
    void Advance(double seconds, int fps = 60);
    // Real clock: runs one frame with the time passed since the last one.
    void RunFrame();

    // Thread-safe: fn runs on the main thread in the queue step of the next frame.
    void Post(std::function<void()> fn);
    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
    // fn runs on the main thread once seconds of real time have passed.
    void AfterRealSeconds(double seconds, std::function<void()> fn);

    void AddSystem(IHostSystem* system);
    void RemoveSystem(IHostSystem* system);

    // Application hooks, raised on every live component of every scene.
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    void ApplicationQuit();

    // Scheduler entry points used by components and routines.
    void ScheduleInvoke(Component* owner, const std::string& name, double delay, double period,
                        std::function<void()> fn, bool realtime);
    void CancelInvokes(const Component* owner, const std::string* name);
    bool HasInvoke(const Component* owner, const std::string& name) const;
    void ScheduleRoutine(const std::shared_ptr<void>& control, int kind, double seconds);
    void ScheduleDestroy(GameObject* object, double delay);
    void ScheduleDestroy(Component* component);

    // Component registry (creation order), maintained by scene objects.
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    std::size_t ComponentCount() const;

private:
    void RunFrameWith(double realDelta);
    void RunPendingStarts();
    void DrainPosted();
    void RunScheduler();
    void RunEndOfFrame();
    void RunDeferredDestruction();
    template <class F> void ForEachComponent(F&& f);

    struct Invoke;
    struct RoutineWait;
    struct Timer;
    struct Deferred;

    HostOptions _options;
    std::unique_ptr<IClock> _clock;
    ManualClock* _manual = nullptr;
    double _lastClock = 0;
    Time _time;
    double _fixedAccumulator = 0;
    Random _random;
    std::thread::id _mainThread;

    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<TweenRunner> _tweens;
    std::unique_ptr<WorkerPool> _workers;
    std::vector<IHostSystem*> _systems;

    std::vector<Component*> _components;
    bool _componentsDirty = false;

    mutable std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;

    std::vector<Invoke> _invokes;
    std::uint64_t _invokeOrder = 0;
    std::vector<RoutineWait> _routineWaits;
    std::vector<Timer> _timers;
    std::vector<Deferred> _deferred;
    Host* _previous = nullptr;
    bool _inFrame = false;
};

} // namespace Stage
