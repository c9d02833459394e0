// The wrapper of a model made of several animators: the main one answers the
// questions, every one plays. Triggers do nothing here.
#pragma once

#include "game/Engine/Utils/AnimatorHelper.h"

#include <vector>

namespace Engine::Utils
{

class MultiAnimatorHelper : public IAnimatorHelper
{
public:
    MultiAnimatorHelper(Stage::Animator* main, const std::vector<Stage::Animator*>& others);

    AnimatorHelper helper;
    std::vector<AnimatorHelper> subHelpers;

    // Enabled reads the main wrapper; setting it sets every wrapper.
    bool Enabled() const override { return helper.Enabled(); }
    void SetEnabled(bool enabled) override;
    void Update(float delta) override;
    void PlayTrigger(const std::string& /*name*/) override {}
    void ResetTrigger(const std::string& /*name*/) override {}
    void Play(const std::string& stateName, int layer) override;
    bool IsPlaying() const override { return helper.IsPlaying(); }
    bool IsPlaying(const std::string& stateName) const override { return helper.IsPlaying(stateName); }
    float GetClipLength(int index) const override { return helper.GetClipLength(index); }
    float GetClipLength(const std::string& name) const override { return helper.GetClipLength(name); }
    bool ClipAvailable(const std::string& name) const override { return helper.ClipAvailable(name); }
};

} // namespace Engine::Utils
