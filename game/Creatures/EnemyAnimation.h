// The hostile creatures' animation driver: maps what the creature does (stand,
// walk, die, draw the bow, strike) to the states of its animation state
// machine, named in content ("Idle", "Walk", "Die", "Bow", "Hit"). A state is
// played only when the machine has it and it is not already the current
// action. Moving or standing follows the creature's wanted velocity; the end
// of the attack state (completed or left) is reported to endRunCallback.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "game/Engine/Utils/AnimatorHelper.h"

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <string>

namespace Stage
{
class Animator;
}

namespace Creatures
{

enum class ActionEnemy : int
{
    Idle = 0,
    Walk = 1,
    Die = 2,
    Bow = 3,
    Hit = 4,
};

class EnemyAnimation : public Engine::Components::EntityComponent
{
public:
    // The object's own animator when not set before creation.
    Stage::Animator* animator = nullptr;
    Engine::Utils::AnimatorHelper animatorHelper;
    std::map<ActionEnemy, std::string> animationNames{{ActionEnemy::Idle, "Idle"},
                                                      {ActionEnemy::Walk, "Walk"},
                                                      {ActionEnemy::Die, "Die"},
                                                      {ActionEnemy::Bow, "Bow"},
                                                      {ActionEnemy::Hit, "Hit"}};
    ActionEnemy currentAnimation = ActionEnemy::Idle;
    std::function<void()> endRunCallback;

    void PlayAnimation(ActionEnemy action);
    void PlayIdleAnimation() { PlayAnimation(ActionEnemy::Idle); }
    void PlayMovingAnimation() { PlayAnimation(ActionEnemy::Walk); }
    void PlayBowAnimation() { PlayAnimation(ActionEnemy::Bow); }
    void PlayHitAnimation() { PlayAnimation(ActionEnemy::Hit); }
    void SyncMove(const glm::vec3& velocity);

    void Awake() override;
    void FixedUpdate() override;

private:
    void OnEndRun();
};

} // namespace Creatures
