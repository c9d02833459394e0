/*
 * Turns a behaviour on and off and passes its delayed calls and routine waits to the host, which
 * keeps the clocks and the queues. A delayed call is filed under the component and a name. A
 * started routine is kept in the component's own list; each wait it makes goes through WaitRoutine
 * to the host, which resumes it later. The component must already be attached to an object,
 * because the host is reached through it.
 */
#include "platform/stage/scene/Component.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"

#include <algorithm>

namespace Stage
{

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
Host& Component::GetHost() const { return _gameObject->GetHost(); }

bool Component::IsActiveAndEnabled() const
{
    return _enabled && !_destroyed && _gameObject != nullptr && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled || _destroyed) return;
    _enabled = enabled;
    // On an inactive object only the flag changes; ActivateComponents reads it when the object
    // becomes active.
    if (_gameObject == nullptr || !_gameObject->ActiveInHierarchy()) return;
    if (enabled && !_enabledCalled)
    {
        // Set before the hook, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        _enabledCalled = true;
        OnEnable();
    }
    else if (!enabled && _enabledCalled)
    {
        _enabledCalled = false;
        OnDisable();
    }
}

void Component::Invoke(const std::string& name, double seconds, std::function<void()> fn, bool realtime)
{
    GetHost().ScheduleInvoke(this, name, seconds, 0, std::move(fn), realtime);
}

void Component::InvokeRepeating(const std::string& name, double seconds, double period, std::function<void()> fn,
                                bool realtime)
{
    // The host takes a period of 0 as a single call, so zero and negative periods become a tiny
    // one, which comes due on each scheduler pass.
    GetHost().ScheduleInvoke(this, name, seconds, period > 0 ? period : 0.0001, std::move(fn), realtime);
}

void Component::CancelInvoke(const std::string& name) { GetHost().CancelInvokes(this, &name); }
void Component::CancelInvoke() { GetHost().CancelInvokes(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return GetHost().HasInvoke(this, name); }

RoutineHandle Component::StartCoroutine(Routine routine)
{
    auto control = routine.Control();
    if (!control || !control->handle) return {};
    // A disabled component may still start a routine; only an inactive object refuses it.
    if (!IsActiveAndEnabled() && !(_gameObject && _gameObject->ActiveInHierarchy()))
    {
        Log::Warning("a routine cannot start on an inactive object: " + _gameObject->name);
        return {};
    }
    // Owner and host must be set before resume(), because the routine can reach its first wait
    // inside that call.
    control->owner = this;
    control->host = &GetHost();
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](const auto& r) { return r->done; }),
                    _routines.end());
    _routines.push_back(control);
    RoutineHandle handle(control);
    control->handle.resume();
    return handle;
}

void Component::StopCoroutine(const RoutineHandle& handle)
{
    auto control = handle.Lock();
    if (!control) return;
    _routines.erase(std::remove(_routines.begin(), _routines.end(), control), _routines.end());
    if (control->handle)
    {
        auto h = control->handle;
        // Cleared before destroy(), so a wait still queued in the host finds no handle and resumes
        // nothing.
        control->handle = nullptr;
        control->done = true;
        h.destroy();
    }
}

void Component::StopAllCoroutines()
{
    // The list is moved out first, so a destructor run by destroy() cannot change it under the
    // loop.
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto& control : routines)
    {
        if (control->handle)
        {
            auto h = control->handle;
            control->handle = nullptr;
            control->done = true;
            h.destroy();
        }
    }
}

void Routine::promise_type::unhandled_exception()
{
    try
    {
        // Rethrown only to learn its type; the routine ends, but whoever resumed it carries on.
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Exception(std::string("routine failed: ") + e.what());
    }
    catch (...)
    {
        Log::Exception("routine failed");
    }
}

namespace detail
{
void WaitRoutine(std::coroutine_handle<Routine::promise_type> h, int kind, double seconds)
{
    auto control = h.promise().control.lock();
    if (!control) return;
    Host* host = control->host ? control->host : Host::Current();
    if (host == nullptr)
    {
        Log::Error("a routine waited without a running host");
        return;
    }
    host->ScheduleRoutine(control, kind, seconds);
}
} // namespace detail

} // namespace Stage
