// The animals' animation driver: maps movement to the states of the animal's
// animation state machine, named in content ("Idle", "Walk", "Run", "Swim",
// "Jump"). At rest it stands; moving, a fish swims, an animal going up or
// down runs (or walks where it has no run), any other walks. A state is
// played only when the machine has it and it is not already current.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "game/Engine/Utils/AnimatorHelper.h"

#include <glm/vec3.hpp>
#include <map>
#include <string>

namespace Stage
{
class Animator;
}

namespace Creatures
{

enum class ActionAnimal : int
{
    Idle = 0,
    Walk = 1,
    Run = 2,
    Swim = 3,
    Jump = 4,
};

class AnimalAnimation : public Engine::Components::EntityComponent
{
public:
    // The object's own animator when not set before creation.
    Stage::Animator* animator = nullptr;
    bool isFish = false;
    Engine::Utils::AnimatorHelper animatorHelper;
    std::map<ActionAnimal, std::string> animationNames{{ActionAnimal::Idle, "Idle"},
                                                       {ActionAnimal::Walk, "Walk"},
                                                       {ActionAnimal::Run, "Run"},
                                                       {ActionAnimal::Swim, "Swim"},
                                                       {ActionAnimal::Jump, "Jump"}};
    ActionAnimal currentAnimation = ActionAnimal::Idle;

    void PlayAnimation(ActionAnimal action);
    void PlayIdleAnimation() { PlayAnimation(ActionAnimal::Idle); }
    void PlayMovingAnimation() { PlayAnimation(ActionAnimal::Walk); }
    void PlaySwimmingAnimation() { PlayAnimation(ActionAnimal::Swim); }
    void PlayJumpAnimation() { PlayAnimation(ActionAnimal::Jump); }
    // Run where the machine has it, else walk.
    void PlayFlyingAnmation();
    void SyncMove(const glm::vec3& velocity);

    void Awake() override;
    void FixedUpdate() override;
};

} // namespace Creatures
