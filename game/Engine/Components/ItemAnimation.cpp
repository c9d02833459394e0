/*
 * Turns open and close requests for a block item into animator states: the open and close calls
 * update IsOpen, then hand an action to PlayAnimation, which looks up its state name. Awake has to
 * build the helper first; without it the flag still changes but nothing plays. FixedUpdate
 * advances the helper, and the marker's Finished event returns through OnEndRun to the waiting
 * callbacks.
 */
#include "game/Engine/Components/ItemAnimation.h"

#include "game/Engine/Components/EndRun.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Transform.h"

#include <glm/geometric.hpp>

namespace Engine::Components
{

void ItemAnimation::Awake()
{
    auto* a = GetGameObject().GetComponentInChildren<Stage::Animator>(true);
    animator = std::make_unique<Utils::AnimatorHelper>(a);
    animator->SetEnabled(true);
    if (a != nullptr)
        if ((_endRun = a->GetBehaviour<EndRun>()) != nullptr)
            _endRun->Finished.Add(Stage::Delegate<void()>::Member<&ItemAnimation::OnEndRun>(this));
}

void ItemAnimation::OnDestroy()
{
    // The marker was obtained from the animator, so it is touched only while the helper still
    // reports one.
    if (_endRun != nullptr && animator && animator->animator() != nullptr) _endRun->Finished.RemoveTarget(this);
    _endRun = nullptr;
}

void ItemAnimation::FixedUpdate()
{
    if (animator) animator->Update(static_cast<float>(GetHost().GetTime().deltaTime));
}

void ItemAnimation::OnEndRun()
{
    // Callbacks added while these run wait for the next run.
    std::vector<std::function<void()>> due;
    due.swap(endRunCallback);
    for (auto& callback : due)
        if (callback) callback();
}

void ItemAnimation::PlayAnimation(ActionItem a)
{
    if (!animator) return;
    const auto name = animationNames.find(a);
    // currentAnimation is not reset when a state ends, so Open can play again only after another
    // action, such as Close, has played.
    if (name == animationNames.end() || !animator->ClipAvailable(name->second) || a == currentAnimation) return;
    animator->Play(name->second, 0);
    currentAnimation = a;
}

void ItemAnimation::PlayOpenAnimation()
{
    if (IsOpen)
    {
        IsOpen = false;
        PlayAnimation(ActionItem::Close);
    }
    else
    {
        IsOpen = true;
        PlayAnimation(ActionItem::Open);
    }
}

void ItemAnimation::PlayOpenAnimation(const Stage::Transform& object, const Stage::Transform& player)
{
    if (IsOpen)
    {
        PlayCloseAnimation(true);
        return;
    }
    IsOpen = true;
    const float side = glm::dot(player.Position() - object.Position(), object.Forward());
    // With the object at the origin facing (0,0,1), a player at (0,0,2) gives side 2 and OpenOut;
    // one at (0,0,-2) gives -2 and OpenIn. Exactly 0 counts as in.
    IsOpenIn = side <= 0.0f;
    PlayAnimation(IsOpenIn ? ActionItem::OpenIn : ActionItem::OpenOut);
}

void ItemAnimation::PlayCloseAnimation(bool isFence)
{
    if (!IsOpen) return;
    IsOpen = false;
    if (isFence)
        PlayAnimation(IsOpenIn ? ActionItem::CloseFromIn : ActionItem::CloseFromOut);
    else
        PlayAnimation(ActionItem::Close);
}

} // namespace Engine::Components
