// Tweens: timed changes of a transform (move, relative move, rotate,
// punch-scale) and sequences of them with callbacks, intervals and loops.
// Every tween runs on game time unless SetUpdate(true) puts it on real time.
// A tween whose target is destroyed ends quietly.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Stage
{

class Transform;
class Host;

enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    OutQuad,
};

float Evaluate(Ease ease, float t);

enum class LoopType
{
    Restart,
    Yoyo,
};

class Tween : public std::enable_shared_from_this<Tween>
{
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart); // -1: forever
    Tween& SetUpdate(bool realtime);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> fn);
    // Stops the tween; with complete the end state is applied and OnComplete runs.
    void Kill(bool complete = false);

    bool IsActive() const { return !_killed && !_finished; }
    bool IsRealtime() const { return _realtime; }
    float Duration() const { return _duration; }
    // Total length of one run including its delay (a sequence's children use it).
    float FullDuration() const { return _delay + _duration; }

protected:
    friend class TweenRunner;
    friend class Sequence;
    explicit Tween(float duration) : _duration(duration < 0 ? 0 : duration) {}

    // Called with eased progress 0..1 of the current run; start captures the start state once.
    virtual void OnStart() {}
    virtual void Apply(float eased) = 0;
    virtual bool TargetAlive() const { return true; }

    // Moves the tween by dt; returns true when it has finished.
    bool Advance(float dt);
    // Positions the tween at local time t of its run (children of sequences).
    void Goto(float t);

    float _duration;
    float _delay = 0;
    float _elapsed = 0;
    int _loops = 1;
    int _loopsDone = 0;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    bool _realtime = false;
    bool _started = false;
    bool _killed = false;
    bool _finished = false;
    bool _ownedBySequence = false;
    std::function<void()> _onComplete;
};

using TweenHandle = std::shared_ptr<Tween>;

class Sequence : public Tween
{
public:
    Sequence() : Tween(0) { _ease = Ease::Linear; }
    Sequence& Append(TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    // Plays alongside the last appended item.
    Sequence& Join(TweenHandle tween);

protected:
    void Apply(float eased) override;
    bool TargetAlive() const override;

private:
    struct Item
    {
        float start = 0;
        TweenHandle tween;            // or
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> _items;
    float _lastStart = 0;
    float _position = 0; // local time reached
};

// Factory of tweens; each is registered with the running host's tween runner.
namespace Tweens
{
TweenHandle Move(Transform& target, glm::vec3 to, float duration);
TweenHandle MoveBy(Transform& target, glm::vec3 by, float duration);
TweenHandle LocalMove(Transform& target, glm::vec3 to, float duration);
TweenHandle Rotate(Transform& target, glm::vec3 eulerTo, float duration);
TweenHandle LocalRotate(Transform& target, glm::vec3 eulerTo, float duration);
TweenHandle Scale(Transform& target, glm::vec3 to, float duration);
// Shakes the scale by punch and springs back: vibrato oscillations, elasticity 0..1.
TweenHandle PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// A value from 'from' to 'to', handed to setter each step.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
std::shared_ptr<Sequence> NewSequence();
// Kills every tween on the target.
void Kill(Transform& target, bool complete = false);
} // namespace Tweens

// Runs the tweens of one host (the host ticks it in its queue step).
class TweenRunner
{
public:
    void Add(TweenHandle tween);
    void Tick(float gameDelta, float realDelta);
    void KillTarget(const Transform* target, bool complete);
    std::size_t Count() const { return _tweens.size(); }
    void Clear() { _tweens.clear(); }

private:
    std::vector<TweenHandle> _tweens;
};

} // namespace Stage
