/*
 * Advances timed changes and applies them to transforms, plain values or whole sequences. A
 * factory function makes a tween and adds it to the current host's runner; each Tick passes game
 * or real time to Advance, which turns elapsed time into eased progress for the virtual Apply. A
 * sequence is itself a tween whose progress is a position on its own timeline, and it places its
 * children there through Goto instead of letting the runner advance them. The flags _killed and
 * _finished end a tween, and the runner drops flagged tweens after each pass.
 */
#include "platform/stage/scene/Tween.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Stage
{

// Maps progress to eased progress, with input outside 0..1 clamped first. At 0.5, OutQuad gives 1
// - 0.5 * 0.5 = 0.75, while InOutSine gives 0.5.
float Evaluate(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float halfPi = 1.5707963267948966f;
    switch (ease)
    {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * halfPi);
    case Ease::OutSine: return std::sin(t * halfPi);
    case Ease::InOutSine: return -(std::cos(2.0f * halfPi * t) - 1.0f) / 2.0f;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

Tween& Tween::SetEase(Ease ease)
{
    _ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    // Zero is taken as one run. A negative count never meets the end check in Advance, so it
    // repeats until killed.
    _loops = loops == 0 ? 1 : loops;
    _loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool realtime)
{
    _realtime = realtime;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    _delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn)
{
    _onComplete = std::move(fn);
    return *this;
}

// Without complete the target stays where it is and OnComplete is not called. A tween that has
// already ended ignores the call.
void Tween::Kill(bool complete)
{
    if (_killed || _finished) return;
    if (complete && TargetAlive())
    {
        // A tween that has not begun has no start state yet, and Apply needs one.
        if (!_started)
        {
            _started = true;
            OnStart();
        }
        // An even number of yoyo runs ends back at the start: with 2 loops the final progress is
        // 0, with 3 it is 1.
        const bool yoyoBack = _loopType == LoopType::Yoyo && _loops > 0 && _loops % 2 == 0;
        Apply(Evaluate(_ease, yoyoBack ? 0.0f : 1.0f));
        // Set before the callback, so a Kill from inside it returns at once and cannot run it
        // again.
        _finished = true;
        if (_onComplete) _onComplete();
    }
    _killed = true;
}

// Places a sequence child at time t of a single run. Unlike Advance, it captures the start state
// even while the delay is still running, and it does not call the child's OnComplete.
void Tween::Goto(float t)
{
    if (!_started)
    {
        _started = true;
        OnStart();
    }
    const float local = t - _delay;
    if (local < 0) return;
    // Time past the end is held at 1, so a child keeps its end state while the sequence goes on; a
    // zero duration goes straight to the end.
    const float p = _duration > 0 ? std::min(1.0f, local / _duration) : 1.0f;
    Apply(Evaluate(_ease, p));
}

bool Tween::Advance(float dt)
{
    if (_killed) return true;
    if (_finished) return true;
    // Checked before anything touches the target; OnComplete is not called in this case.
    if (!TargetAlive())
    {
        _killed = true;
        return true;
    }
    _elapsed += dt;
    if (_elapsed < _delay) return false;
    if (!_started)
    {
        _started = true;
        OnStart();
    }
    // One large step may cover several runs. With duration 1, no delay, 3 loops and dt 2.5, two
    // runs are completed and the third is applied at progress 0.5.
    for (;;)
    {
        const float local = _elapsed - _delay;
        // In yoyo mode runs 0, 2, 4 go forward and runs 1, 3, 5 go back.
        const bool backwards = _loopType == LoopType::Yoyo && (_loopsDone % 2 == 1);
        if (_duration <= 0 || local < _duration)
        {
            const float p = _duration > 0 ? local / _duration : 1.0f;
            if (_duration > 0)
            {
                Apply(Evaluate(_ease, backwards ? 1.0f - p : p));
                return false;
            }
        }
        // One run has ended.
        Apply(Evaluate(_ease, backwards ? 0.0f : 1.0f));
        ++_loopsDone;
        if (_loops > 0 && _loopsDone >= _loops)
        {
            // Marked finished first, so the callback already sees the tween as inactive.
            _finished = true;
            if (_onComplete) _onComplete();
            return true;
        }
        // The time left over carries into the next run. The delay stays included in _elapsed, so
        // it is waited for only once, before the first run.
        _elapsed -= _duration > 0 ? _duration : 0;
        if (_loopType == LoopType::Restart) OnStart(); // restart from the captured start
        // Without this return, an endless loop of zero length would never leave the for loop.
        if (_duration <= 0) return false;           // a zero-length loop advances once per frame
    }
}

// ---- sequences

Sequence& Sequence::Append(TweenHandle tween)
{
    // Remembered so that Join can start another tween at the same moment.
    _lastStart = _duration;
    // Makes the runner skip the tween, which would otherwise be moved twice per frame.
    tween->_ownedBySequence = true;
    _items.push_back(Item{_duration, tween, nullptr});
    // The length is read now, so set the child's delay, or fill a nested sequence, before
    // appending. A 1 s tween, a 0.5 s interval and a 2 s tween start at 0 and 1.5 and give a total
    // of 3.5.
    _duration += tween->FullDuration();
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    _duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn)
{
    // A callback takes no time and leaves _lastStart alone, so a Join after it still lines up with
    // the last appended tween.
    _items.push_back(Item{_duration, nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween)
{
    tween->_ownedBySequence = true;
    _items.push_back(Item{_lastStart, tween, nullptr});
    // The sequence grows only if the joined tween outlasts it: joining 3 s to a single 2 s tween
    // gives 3, joining 1 s leaves 2.
    _duration = std::max(_duration, _lastStart + tween->FullDuration());
    return *this;
}

bool Sequence::TargetAlive() const
{
    // One destroyed target is enough to end the whole sequence. Callbacks do not count, and an
    // empty sequence is alive.
    return std::all_of(_items.begin(), _items.end(),
                       [](const Item& i) { return !i.tween || i.tween->TargetAlive(); });
}

void Sequence::Apply(float eased)
{
    // The sequence's own ease bends its timeline; the constructor picks Linear, so time normally
    // passes evenly.
    const float t = eased * _duration;
    // Time moving backwards is the sign of a new run. The small tolerance keeps rounding noise
    // from being taken for one.
    if (t + 1e-6f < _position)
    {
        // A new loop: callbacks fire again, children start over.
        for (auto& item : _items) item.fired = false;
        for (auto& item : _items)
            if (item.tween) item.tween->_started = false;
    }
    _position = t;
    for (auto& item : _items)
    {
        if (item.callback)
        {
            // The tolerance lets a callback at the very end fire even if t falls just short
            // through rounding.
            if (!item.fired && t + 1e-6f >= item.start)
            {
                item.fired = true;
                item.callback();
            }
        }
        else if (item.tween && t >= item.start)
        {
            // Children past their end are still applied. When two of them drive the same property,
            // the later one in the list writes last and wins.
            item.tween->Goto(t - item.start);
        }
    }
}

// ---- transform tweens

namespace
{
// Base of the tweens that drive a transform. The raw _target may be used only while _ref says that
// its GameObject is alive.
class TransformTween : public Tween
{
public:
    TransformTween(Transform& target, float duration) : Tween(duration), _target(&target), _ref(&target.GetGameObject())
    {
    }
    // Null once the object is gone, so KillTarget cannot match a stale address.
    Transform* Target() const { return _ref ? _target : nullptr; }

protected:
    bool TargetAlive() const override { return static_cast<bool>(_ref); }
    Transform* _target;
    WeakRef<GameObject> _ref;
};

class MoveTween : public TransformTween
{
public:
    MoveTween(Transform& t, glm::vec3 to, float d, bool relative, bool local)
        : TransformTween(t, d), _to(to), _relative(relative), _local(local)
    {
    }

protected:
    void OnStart() override
    {
        if (_captured && _relative) return; // a restart replays the same stretch
        _from = _local ? _target->localPosition : _target->Position();
        // For a relative move _to is an offset: starting at x = 1 with an offset of 2 ends at x =
        // 3. The start is read when the tween begins, not when it is created.
        _end = _relative ? _from + _to : _to;
        _captured = true;
    }
    void Apply(float e) override
    {
        const glm::vec3 p = _from + (_end - _from) * e;
        if (_local)
            _target->localPosition = p;
        else
            _target->SetPosition(p);
    }

private:
    glm::vec3 _to, _from{0}, _end{0};
    bool _relative, _local, _captured = false;
};

class RotateTween : public TransformTween
{
public:
    RotateTween(Transform& t, glm::vec3 euler, float d, bool local) : TransformTween(t, d), _euler(euler), _local(local) {}

protected:
    void OnStart() override
    {
        // The first start angles are kept, so each restart turns through the same range.
        if (_captured) return;
        // Interpolating plain numbers takes no short way round: from 170 to -170 about x covers
        // 340 degrees, not 20.
        _from = _local ? _target->LocalEulerAngles() : _target->EulerAngles();
        _captured = true;
    }
    void Apply(float e) override
    {
        // Euler values are interpolated as numbers, so a turn of 360 degrees really turns.
        const glm::vec3 angles = _from + (_euler - _from) * e;
        if (_local)
            _target->SetLocalEulerAngles(angles);
        else
            _target->SetEulerAngles(angles);
    }

private:
    glm::vec3 _euler, _from{0};
    bool _local, _captured = false;
};

class ScaleTween : public TransformTween
{
public:
    ScaleTween(Transform& t, glm::vec3 to, float d) : TransformTween(t, d), _to(to) {}

protected:
    void OnStart() override
    {
        // Captured once; a later run would otherwise start from the scale that the previous run
        // left behind.
        if (!_captured) _from = _target->localScale;
        _captured = true;
    }
    void Apply(float e) override { _target->localScale = _from + (_to - _from) * e; }

private:
    glm::vec3 _to, _from{1};
    bool _captured = false;
};

class PunchScaleTween : public TransformTween
{
public:
    PunchScaleTween(Transform& t, glm::vec3 punch, float d, int vibrato, float elasticity)
        : TransformTween(t, d), _punch(punch), _vibrato(std::max(1, vibrato)), _elasticity(std::clamp(elasticity, 0.0f, 1.0f))
    {
        // The damping in Apply already shapes the motion, so the default OutQuad is replaced; a
        // later SetEase still overrides this.
        _ease = Ease::Linear;
    }

protected:
    void OnStart() override
    {
        if (!_captured) _base = _target->localScale;
        _captured = true;
    }
    void Apply(float e) override
    {
        // A damped oscillation that starts and ends at the base scale.
        const float decay = 1.0f - e;
        // Vibrato counts half waves: 10 gives five pushes out and five in.
        const float wave = std::sin(e * static_cast<float>(_vibrato) * 3.14159265f);
        // Elasticity 1 keeps the full swing and 0 halves it. With vibrato 1, elasticity 1 and e =
        // 0.5, wave is 1 and amplitude 0.5, so half the punch is added.
        const float amplitude = decay * (0.5f + 0.5f * _elasticity);
        _target->localScale = e >= 1.0f ? _base : _base + _punch * (wave * amplitude);
    }

private:
    glm::vec3 _punch, _base{1};
    int _vibrato;
    float _elasticity;
    bool _captured = false;
};

// Has no transform to watch, so neither a destroyed object nor KillTarget ends it. Whoever passes
// a setter must kill the tween before anything the setter refers to goes away.
class ValueTween : public Tween
{
public:
    ValueTween(float from, float to, float d, std::function<void(float)> setter)
        : Tween(d), _from(from), _to(to), _setter(std::move(setter))
    {
    }

protected:
    void Apply(float e) override
    {
        if (_setter) _setter(_from + (_to - _from) * e);
    }

private:
    float _from, _to;
    std::function<void(float)> _setter;
};

// Without a host the handle is still returned, so chained calls work, but no runner moves the
// tween.
TweenHandle Register(TweenHandle t)
{
    if (Host* host = Host::Current())
        host->Tweens().Add(t);
    else
        Log::Error("a tween was made without a running host");
    return t;
}
} // namespace

namespace Tweens
{
TweenHandle Move(Transform& target, glm::vec3 to, float duration)
{
    return Register(std::make_shared<MoveTween>(target, to, duration, false, false));
}
TweenHandle MoveBy(Transform& target, glm::vec3 by, float duration)
{
    return Register(std::make_shared<MoveTween>(target, by, duration, true, false));
}
TweenHandle LocalMove(Transform& target, glm::vec3 to, float duration)
{
    return Register(std::make_shared<MoveTween>(target, to, duration, false, true));
}
TweenHandle Rotate(Transform& target, glm::vec3 eulerTo, float duration)
{
    return Register(std::make_shared<RotateTween>(target, eulerTo, duration, false));
}
TweenHandle LocalRotate(Transform& target, glm::vec3 eulerTo, float duration)
{
    return Register(std::make_shared<RotateTween>(target, eulerTo, duration, true));
}
TweenHandle Scale(Transform& target, glm::vec3 to, float duration)
{
    return Register(std::make_shared<ScaleTween>(target, to, duration));
}
TweenHandle PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato, float elasticity)
{
    return Register(std::make_shared<PunchScaleTween>(target, punch, duration, vibrato, elasticity));
}
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter)
{
    return Register(std::make_shared<ValueTween>(from, to, duration, std::move(setter)));
}
std::shared_ptr<Sequence> NewSequence()
{
    auto s = std::make_shared<Sequence>();
    // Registered while still empty. Fill it before the next Tick, because an empty sequence has
    // zero length and finishes on its first step.
    Register(s);
    return s;
}
void Kill(Transform& target, bool complete)
{
    if (Host* host = Host::Current()) host->Tweens().KillTarget(&target, complete);
}
} // namespace Tweens

// ---- runner

void TweenRunner::Add(TweenHandle tween) { _tweens.push_back(std::move(tween)); }

void TweenRunner::Tick(float gameDelta, float realDelta)
{
    // Children of a sequence are driven by it; they were registered too, so skip them here.
    const auto batch = _tweens;
    // Looping over a copy lets callbacks add or clear tweens freely; a tween added during this
    // pass first moves in the next one.
    for (auto& t : batch)
    {
        // A callback earlier in this pass may have ended this tween.
        if (t->_killed || t->_finished) continue;
        if (t->_ownedBySequence) continue;
        t->Advance(t->IsRealtime() ? realDelta : gameDelta);
    }
    _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(),
                                 [](const TweenHandle& t) { return t->_killed || t->_finished; }),
                  _tweens.end());
}

void TweenRunner::KillTarget(const Transform* target, bool complete)
{
    // Works on a copy because Kill may run OnComplete, which can change the list. Only transform
    // tweens can match, not values or sequences.
    for (auto& t : std::vector<TweenHandle>(_tweens))
        if (auto* tt = dynamic_cast<TransformTween*>(t.get()); tt && tt->Target() == target) t->Kill(complete);
}

} // namespace Stage
