// An animation clip as the state machine sees it: a name, a length, whether
// it loops, and the events placed in it. Poses are model data the renderer
// reads by clip name and normalised time.
#pragma once

#include <string>
#include <vector>

namespace Stage
{

// A call placed inside a clip: raised once each time playback passes its point.
struct AnimationEvent
{
    float normalizedTime = 0.0f; // 0 start of the clip, 1 its end
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

struct AnimationClip
{
    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
};

// Components on an animated object that take the clip events of its animator.
class IAnimationEventReceiver
{
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

} // namespace Stage
