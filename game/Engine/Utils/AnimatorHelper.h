// The wrapper of one animation state machine. Update does nothing (the
// engine advances every animator once per frame); Enabled is a flag of the
// wrapper that Play respects, together with the animator's own activity.
#pragma once

#include "game/Engine/Utils/IAnimatorHelper.h"
#include "platform/stage/scene/WeakRef.h"

namespace Stage
{
class Animator;
}

namespace Engine::Utils
{

class AnimatorHelper : public IAnimatorHelper
{
public:
    explicit AnimatorHelper(Stage::Animator* animator = nullptr);

    Stage::Animator* animator() const { return _animator.Get(); }

    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    void Update(float /*delta*/) override {}
    void PlayTrigger(const std::string& name) override;
    void ResetTrigger(const std::string& name) override;
    void Play(const std::string& stateName, int layer) override;
    bool IsPlaying() const override;
    bool IsPlaying(const std::string& stateName) const override;
    float GetClipLength(int index) const override;
    float GetClipLength(const std::string& name) const override;
    bool ClipAvailable(const std::string& name) const override;

private:
    Stage::WeakRef<Stage::Animator> _animator;
    bool _enabled = true;
};

} // namespace Engine::Utils
