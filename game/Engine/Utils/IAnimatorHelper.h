// The common face of the game's animator wrappers: creatures, block items and
// the player drive their animation state machines through it, whether a model
// has one animator (AnimatorHelper) or several (MultiAnimatorHelper).
#pragma once

#include <string>

namespace Engine::Utils
{

class IAnimatorHelper
{
public:
    virtual ~IAnimatorHelper() = default;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // A per-step call of the owner; the engine advances animators on its own.
    virtual void Update(float delta) = 0;
    virtual void PlayTrigger(const std::string& name) = 0;
    virtual void ResetTrigger(const std::string& name) = 0;
    // Plays a state on a layer from its beginning.
    virtual void Play(const std::string& stateName, int layer) = 0;
    // The current state of layer 0 has not yet run to its end.
    virtual bool IsPlaying() const = 0;
    virtual bool IsPlaying(const std::string& stateName) const = 0;
    // Seconds of a clip of the animator's controller (by index, or the first of that name); 0 for none.
    virtual float GetClipLength(int index) const = 0;
    virtual float GetClipLength(const std::string& name) const = 0;
    virtual bool ClipAvailable(const std::string& name) const = 0;
};

} // namespace Engine::Utils
