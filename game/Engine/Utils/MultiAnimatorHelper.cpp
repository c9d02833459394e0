/*
 * Passes enabling, updates and plays to the main wrapper first, then to the others in list order.
 */
#include "game/Engine/Utils/MultiAnimatorHelper.h"

namespace Engine::Utils
{

MultiAnimatorHelper::MultiAnimatorHelper(Stage::Animator* main, const std::vector<Stage::Animator*>& others)
    : helper(main)
{
    // Each animator gets its own wrapper, with its own enabled flag, so one that disappears does
    // not stop the rest.
    for (auto* a : others) subHelpers.emplace_back(a);
}

void MultiAnimatorHelper::SetEnabled(bool enabled)
{
    helper.SetEnabled(enabled);
    for (auto& h : subHelpers) h.SetEnabled(enabled);
}

void MultiAnimatorHelper::Update(float delta)
{
    helper.Update(delta);
    for (auto& h : subHelpers) h.Update(delta);
}

void MultiAnimatorHelper::Play(const std::string& stateName, int layer)
{
    helper.Play(stateName, layer);
    for (auto& h : subHelpers) h.Play(stateName, layer);
}

} // namespace Engine::Utils
