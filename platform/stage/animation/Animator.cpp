/*
 * Runs the layers of an animator controller as state machines. The component is a host system
 * while enabled, and OnAnimate passes the elapsed time to Advance. For each layer, Advance moves
 * the state's time, raises the clip events it passed, updates the state's behaviours and then
 * takes at most one transition. Parameters are shared by the layers and decide which transitions
 * are open. States change through Leave and Enter, which tell the behaviours; these and event
 * receivers may call Play in the middle of a step, so Advance checks the state again after calling
 * them.
 */
#include "platform/stage/animation/Animator.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/core/Log.h"

#include <cmath>

namespace Stage
{

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

Animator::~Animator()
{
    if (_registered && GetHost().IsMainThread()) GetHost().RemoveSystem(this);
}

void Animator::OnEnable()
{
    // The flag keeps adding and removing paired, so a repeated call does not register the animator
    // twice.
    if (!_registered)
    {
        GetHost().AddSystem(this);
        _registered = true;
    }
}

void Animator::OnDisable()
{
    if (_registered)
    {
        GetHost().RemoveSystem(this);
        _registered = false;
    }
}

void Animator::OnAnimate(double dt)
{
    // Time stands still while inactive: the missed seconds are not caught up later.
    if (IsActiveAndEnabled()) Advance(static_cast<float>(dt));
}

const std::vector<AnimationClip>& Animator::AnimationClips() const
{
    // A static empty list lets the returned reference stay valid when there is no controller.
    static const std::vector<AnimationClip> none;
    return _controller ? _controller->clips : none;
}

// Replaces all run state: parameters return to the new controller's defaults and behaviours are
// made anew, without OnStateExit for the old ones. A null controller leaves no layers, and Play
// and Advance then do nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    _controller = std::move(controller);
    _paramNames.clear();
    _params.clear();
    _layers.clear();
    if (!_controller) return;
    for (const auto& p : _controller->parameters)
    {
        _paramNames.push_back(p.name);
        _params.push_back(Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    // Behaviours are made for every layer before any state is entered, because OnStateEnter is
    // handed this animator and may use its other layers.
    _layers.resize(_controller->layers.size());
    for (std::size_t l = 0; l < _layers.size(); ++l)
    {
        const auto& def = _controller->layers[l];
        _layers[l].behaviours.resize(def.states.size());
        for (std::size_t s = 0; s < def.states.size(); ++s)
            for (const auto& make : def.states[s].behaviours)
                if (make) _layers[l].behaviours[s].push_back(make());
    }
    // Every layer starts in its default state.
    for (std::size_t l = 0; l < _layers.size(); ++l)
    {
        const auto& def = _controller->layers[l];
        // A layer whose default index is out of range is not entered here.
        if (def.defaultState >= 0 && def.defaultState < static_cast<int>(def.states.size()))
            Enter(static_cast<int>(l), def.defaultState, 0.0f);
    }
}

// Finds a parameter to write to; the first of equal names wins. Bool and Trigger pass for each
// other because both keep their value in b.
Animator::Param* Animator::FindParam(const std::string& name, AnimatorParameterType type, bool warn)
{
    for (std::size_t i = 0; i < _params.size(); ++i)
        if (_paramNames[i] == name)
        {
            if (_params[i].type == type || type == AnimatorParameterType::Float) return &_params[i];
            if ((type == AnimatorParameterType::Bool && _params[i].type == AnimatorParameterType::Trigger) ||
                (type == AnimatorParameterType::Trigger && _params[i].type == AnimatorParameterType::Bool))
                return &_params[i];
            if (warn) Log::Warning("animator parameter " + name + " is of another type");
            return nullptr;
        }
    if (warn) Log::Warning("animator parameter does not exist: " + name);
    return nullptr;
}

const Animator::Param* Animator::FindParam(const std::string& name) const
{
    for (std::size_t i = 0; i < _params.size(); ++i)
        if (_paramNames[i] == name) return &_params[i];
    return nullptr;
}

bool Animator::HasParameter(const std::string& name) const { return FindParam(name) != nullptr; }

// The trigger stays set until it is cleared or a transition that names it is taken, so it can be
// set well before the state that waits for it.
void Animator::SetTrigger(const std::string& name)
{
    if (auto* p = FindParam(name, AnimatorParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name)
{
    if (auto* p = FindParam(name, AnimatorParameterType::Trigger, true)) p->b = false;
}
// Strict about the type: a Bool that is true gives false here, while GetBool gives true for a set
// trigger.
bool Animator::IsTriggerSet(const std::string& name) const
{
    const Param* p = FindParam(name);
    return p != nullptr && p->type == AnimatorParameterType::Trigger && p->b;
}
void Animator::SetBool(const std::string& name, bool value)
{
    if (auto* p = FindParam(name, AnimatorParameterType::Bool, true)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const
{
    const Param* p = FindParam(name);
    return p != nullptr && p->b;
}
void Animator::SetFloat(const std::string& name, float value)
{
    if (auto* p = FindParam(name, AnimatorParameterType::Float, true)) p->f = value;
}
// The getters use the const lookup, which does not log, so a missing name quietly reads as 0 or
// false.
float Animator::GetFloat(const std::string& name) const
{
    const Param* p = FindParam(name);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value)
{
    if (auto* p = FindParam(name, AnimatorParameterType::Int, true)) p->i = value;
}
int Animator::GetInteger(const std::string& name) const
{
    const Param* p = FindParam(name);
    return p ? p->i : 0;
}

// Needs a controller and valid indices, which the callers check first. A state without a clip
// counts as one second long, so its normalised time still moves and exit times can be reached.
float Animator::StateLength(int layer, int state) const
{
    const auto& def = _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    if (def.clip >= 0 && def.clip < static_cast<int>(_controller->clips.size()))
        return _controller->clips[static_cast<std::size_t>(def.clip)].length;
    return 1.0f;
}

// The result has valid set only once everything else is filled in; without a controller, layer or
// current state it comes back early with just the layer number.
AnimatorStateInfo Animator::Info(int layer) const
{
    AnimatorStateInfo info;
    info.layer = layer;
    if (!_controller || layer < 0 || layer >= static_cast<int>(_layers.size())) return info;
    const LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    if (ls.state < 0) return info;
    const auto& def = _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(ls.state)];
    info.name = def.name;
    // Time is not wrapped: 2.25 in a looping clip means a quarter into the third pass.
    info.normalizedTime = ls.time;
    info.length = StateLength(layer, ls.state);
    info.speed = def.speed;
    info.loop = def.clip >= 0 && def.clip < static_cast<int>(_controller->clips.size()) &&
                _controller->clips[static_cast<std::size_t>(def.clip)].loop;
    info.valid = true;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const { return Info(layer); }

// Expects valid indices and does not leave the old state; callers run Leave first where there is
// one. The fresh mark lets the next Advance raise an event placed exactly at the starting time.
void Animator::Enter(int layer, int state, float normalizedTime)
{
    LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    ls.state = state;
    ls.time = normalizedTime;
    ls.fresh = true;
    const AnimatorStateInfo info = Info(layer);
    for (auto& b : ls.behaviours[static_cast<std::size_t>(state)]) b->OnStateEnter(*this, info, layer);
}

void Animator::Leave(int layer)
{
    LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    if (ls.state < 0) return;
    // Taken before the state is cleared, since Info has nothing to report for a layer without one.
    const AnimatorStateInfo info = Info(layer);
    const int state = ls.state;
    // Cleared before the callbacks, so a Leave reached from inside OnStateExit returns at once and
    // does not exit the same state twice.
    ls.state = -1;
    for (auto& b : ls.behaviours[static_cast<std::size_t>(state)]) b->OnStateExit(*this, info, layer);
}

// A negative layer searches them all and the first that has the state plays it. Playing the
// current state restarts it, with its exit and enter callbacks.
void Animator::Play(const std::string& state, int layer, float normalizedTime)
{
    if (!IsActiveAndEnabled())
    {
        Log::Warning("an inactive animator cannot play " + state);
        return;
    }
    if (!_controller) return;
    int target = -1;
    int targetLayer = -1;
    for (int l = 0; l < static_cast<int>(_layers.size()); ++l)
    {
        if (layer >= 0 && l != layer) continue;
        const int s = _controller->layers[static_cast<std::size_t>(l)].FindState(state);
        if (s >= 0)
        {
            target = s;
            targetLayer = l;
            break;
        }
    }
    if (target < 0)
    {
        Log::Warning("animator state could not be found: " + state);
        return;
    }
    Leave(targetLayer);
    // Negative and non-finite start times become 0; a time above 1 is kept.
    Enter(targetLayer, target, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f);
}

// All conditions must hold, so an empty list does. A missing parameter fails its condition, even
// IfNot.
bool Animator::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const
{
    for (const auto& c : conditions)
    {
        const Param* p = FindParam(c.parameter);
        if (p == nullptr) return false;
        // Integers are compared as floats: 3 is Greater than a threshold of 2.5.
        const float value = p->type == AnimatorParameterType::Int ? static_cast<float>(p->i) : p->f;
        bool ok = false;
        switch (c.mode)
        {
        case AnimatorConditionMode::If: ok = p->b; break;
        case AnimatorConditionMode::IfNot: ok = !p->b; break;
        case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
        case AnimatorConditionMode::Less: ok = value < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = value == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Resets only triggers; a Bool named in the same conditions keeps its value.
void Animator::Consume(const std::vector<AnimatorCondition>& conditions)
{
    for (const auto& c : conditions)
        for (std::size_t i = 0; i < _params.size(); ++i)
            if (_paramNames[i] == c.parameter && _params[i].type == AnimatorParameterType::Trigger) _params[i].b = false;
}

// Raises the events between two times, leaving out the start and taking in the end, so steps that
// meet at an event's point raise it once. includeFrom takes in the start too, for the first step
// of a state. Nothing is raised when time runs backwards.
void Animator::FireEvents(int layer, float from, float to, bool includeFrom)
{
    const LayerState& ls = _layers[static_cast<std::size_t>(layer)];
    const auto& def = _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(ls.state)];
    if (def.clip < 0 || def.clip >= static_cast<int>(_controller->clips.size())) return;
    const AnimationClip& clip = _controller->clips[static_cast<std::size_t>(def.clip)];
    if (clip.events.empty() || to < from) return;
    std::vector<const AnimationEvent*> due;
    for (const auto& e : clip.events)
    {
        // For an event at 0.25 and a step from 0.9 to 2.3, k starts at floor(0.65) = 0. The point
        // 0.25 is already behind, 1.25 and 2.25 are due, and 3.25 ends the loop, so the event is
        // raised twice.
        if (clip.loop)
        {
            // Every pass over the event's point, one per loop.
            for (float k = std::floor(from - e.normalizedTime); k + e.normalizedTime <= to; k += 1.0f)
            {
                const float at = k + e.normalizedTime;
                if (at < 0.0f) continue;
                if (at > from || (includeFrom && at == from)) due.push_back(&e);
            }
        }
        else
        {
            // Time runs on past 1 without wrapping, so playing forward passes the point once per
            // entry.
            const float at = e.normalizedTime;
            if ((at > from || (includeFrom && at == from)) && at <= to) due.push_back(&e);
        }
    }
    if (due.empty()) return;
    // A handler may destroy or disable components, itself included, so receivers are held weakly
    // and checked again before each call.
    std::vector<WeakRef<Component>> receivers;
    for (const auto& c : GetGameObject().Components())
        if (dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (const auto* e : due)
        for (auto& r : receivers)
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
                dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(*e);
}

void Animator::Advance(float seconds)
{
    if (!_controller || seconds < 0.0f) return;
    for (int l = 0; l < static_cast<int>(_layers.size()); ++l)
    {
        LayerState& ls = _layers[static_cast<std::size_t>(l)];
        if (ls.state < 0) continue;
        const int state = ls.state;
        const auto& layerDef = _controller->layers[static_cast<std::size_t>(l)];
        const auto& def = layerDef.states[static_cast<std::size_t>(state)];
        const float length = StateLength(l, state);
        const float from = ls.time;
        const float step = seconds * speed * def.speed;
        // Turns seconds into clip lengths: 0.5 s at speed 1 and state speed 2 in a 4 s clip adds
        // 0.25. A clip of almost no length moves one whole pass per forward step, which avoids
        // dividing by zero.
        ls.time += length > 1e-6f ? step / length : (step > 0 ? 1.0f : 0.0f);
        // Read and cleared before the events go out, because a handler that calls Play marks its
        // new state fresh, and clearing afterwards would lose that.
        const bool includeFrom = ls.fresh;
        ls.fresh = false;
        FireEvents(l, from, ls.time, includeFrom);
        if (ls.state != state) continue; // an event handler played another state
        const AnimatorStateInfo info = Info(l);
        for (auto& b : ls.behaviours[static_cast<std::size_t>(state)]) b->OnStateUpdate(*this, info, l);
        // A behaviour may have called Play as well; the old state's transitions must not then act
        // on the new state.
        if (ls.state != state) continue;

        // The first transition whose conditions hold: any-state ones, then the state's own.
        const AnimatorTransition* chosen = nullptr;
        for (const auto& t : layerDef.anyState)
        {
            // Without this, an any-state transition whose conditions stay true would restart its
            // own state on each step.
            if (t.destination == def.name && !t.canTransitionToSelf) continue;
            // Exit time is compared with the unwrapped time, so an exit time of 0.75 is still met
            // at 1.2, in the next pass.
            if (ConditionsHold(t.conditions) && (!t.hasExitTime || ls.time >= t.exitTime))
            {
                chosen = &t;
                break;
            }
        }
        // The state's own transitions are tried only if no any-state one was chosen. One with
        // neither conditions nor an exit time is ignored, since its empty list would hold at once.
        if (chosen == nullptr)
            for (const auto& t : def.transitions)
                if ((!t.conditions.empty() || t.hasExitTime) && ConditionsHold(t.conditions) &&
                    (!t.hasExitTime || ls.time >= t.exitTime))
                {
                    chosen = &t;
                    break;
                }
        if (chosen == nullptr) continue;
        const int target = layerDef.FindState(chosen->destination);
        // The layer stays in its state, and the triggers are not used up.
        if (target < 0)
        {
            Log::Warning("animator transition to a missing state: " + chosen->destination);
            continue;
        }
        // Triggers are cleared before the callbacks, so one set again in OnStateExit or
        // OnStateEnter survives. Layers run in order, so a later layer no longer sees a trigger
        // used here.
        Consume(chosen->conditions);
        Leave(l);
        // The new state starts at 0: time beyond the exit point is not carried over, and it first
        // moves on the next Advance.
        Enter(l, target, 0.0f);
    }
}

} // namespace Stage
