/*
 * Forwards animation commands and questions to an animator that may disappear while its wrapper
 * lives on. Each call resolves the weak reference afresh; when it gives null, commands do nothing
 * and questions answer false or 0. Triggers pass through even while the wrapper is disabled, as
 * only Play reads that flag.
 */
#include "game/Engine/Utils/AnimatorHelper.h"

#include "platform/stage/animation/Animator.h"

namespace Engine::Utils
{

AnimatorHelper::AnimatorHelper(Stage::Animator* animator) : _animator(animator) {}

void AnimatorHelper::PlayTrigger(const std::string& name)
{
    if (auto* a = _animator.Get()) a->SetTrigger(name);
}

void AnimatorHelper::ResetTrigger(const std::string& name)
{
    if (auto* a = _animator.Get()) a->ResetTrigger(name);
}

void AnimatorHelper::Play(const std::string& stateName, int layer)
{
    auto* a = _animator.Get();
    if (a == nullptr || !_enabled || !a->IsActiveAndEnabled()) return;
    a->Play(stateName, layer, 0.0f);
}

bool AnimatorHelper::IsPlaying() const
{
    const auto* a = _animator.Get();
    if (a == nullptr) return false;
    const auto info = a->GetCurrentAnimatorStateInfo(0);
    // Time is a fraction of the state's length: 0.99 still counts as playing, 1.0 does not.
    return info.valid && info.normalizedTime < 1.0f;
}

bool AnimatorHelper::IsPlaying(const std::string& stateName) const
{
    const auto* a = _animator.Get();
    // IsPlaying is false for a null animator, so it must stay on the left to guard the
    // dereference.
    return IsPlaying() && a->GetCurrentAnimatorStateInfo(0).IsName(stateName);
}

float AnimatorHelper::GetClipLength(int index) const
{
    const auto* a = _animator.Get();
    if (a == nullptr) return 0;
    const auto& clips = a->AnimationClips();
    // The range test comes before the cast, so -1 gives 0 instead of a huge index.
    return index >= 0 && index < static_cast<int>(clips.size()) ? clips[static_cast<std::size_t>(index)].length : 0.0f;
}

float AnimatorHelper::GetClipLength(const std::string& name) const
{
    const auto* a = _animator.Get();
    if (a == nullptr) return 0;
    for (const auto& clip : a->AnimationClips())
        if (clip.name == name) return clip.length;
    return 0;
}

// Tells a missing clip from one of zero length, which GetClipLength cannot.
bool AnimatorHelper::ClipAvailable(const std::string& name) const
{
    const auto* a = _animator.Get();
    if (a == nullptr) return false;
    for (const auto& clip : a->AnimationClips())
        if (clip.name == name) return true;
    return false;
}

} // namespace Engine::Utils
