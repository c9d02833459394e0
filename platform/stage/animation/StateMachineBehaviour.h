// A behaviour attached to a state of an animator controller. Every animator
// that uses the controller gets its own instance of it; the animator calls
// it when the state is entered, after every advance while it is current
// (with the time already advanced), and when it is left.
#pragma once

#include <string>

namespace Stage
{

class Animator;

struct AnimatorStateInfo
{
    std::string name;
    int layer = 0;
    // Grows past 1 as the state keeps playing (1.5: half-way through the second loop).
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of one run
    bool loop = false;
    float speed = 1.0f;
    bool valid = false;

    bool IsName(const std::string& n) const { return valid && name == n; }
};

class StateMachineBehaviour
{
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

} // namespace Stage
