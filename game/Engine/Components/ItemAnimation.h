// Opening and closing of a block item through its animator: chests open on
// one side (a toggle); doors and gates on two, away from the player, and
// remember which side so that they close with the matching animation. When
// the animator's state that carries the end-of-run marker (EndRun) ends, the
// end-of-run callbacks run, each once: the player's chest shows its screen
// this way once the lid is up.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "game/Engine/Utils/AnimatorHelper.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Stage
{
class Transform;
}

namespace Engine::Components
{

enum class ActionItem
{
    None = 0,
    Open = 1,
    OpenIn = 2,
    OpenOut = 3,
    Close = 4,
    CloseFromIn = 5,
    CloseFromOut = 6,
};

class EndRun;

class ItemAnimation : public EntityComponent
{
public:
    std::unique_ptr<Utils::AnimatorHelper> animator;
    bool IsOpen = false;
    bool IsOpenIn = false;
    std::map<ActionItem, std::string> animationNames = {
        {ActionItem::Open, "Open"},           {ActionItem::Close, "Close"},
        {ActionItem::OpenIn, "OpenIn"},       {ActionItem::OpenOut, "OpenOut"},
        {ActionItem::CloseFromIn, "CloseFromIn"}, {ActionItem::CloseFromOut, "CloseFromOut"},
    };
    ActionItem currentAnimation = ActionItem::None;
    // Run once each at the end of the marked state's next run, then dropped.
    std::vector<std::function<void()>> endRunCallback;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Plays the state named for a (layer 0) when the animator has that clip and a is not the current one.
    void PlayAnimation(ActionItem a);
    // One-sided (chests): open closes, closed opens.
    void PlayOpenAnimation();
    // Two-sided (doors and gates): open closes; closed opens away from the player, remembering the side.
    void PlayOpenAnimation(const Stage::Transform& object, const Stage::Transform& player);
    // Closed stays closed; else the closing of the side it opened to (isFence), or the plain close.
    void PlayCloseAnimation(bool isFence);

private:
    void OnEndRun();
    EndRun* _endRun = nullptr;
};

} // namespace Engine::Components
