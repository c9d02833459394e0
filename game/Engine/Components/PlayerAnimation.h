// The player's animation driver, one on the body model and one on the arms
// model. Four channels (body, left hand, right hand, first person) each hold
// the animation last asked of them; asking for another value sets the
// animator's trigger of exactly that name ("body_run", "hand_right_use",
// "first_person_bow"), asking again for the same value does nothing. So a
// trigger fires once per change of its channel, however long an action is held.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "game/Engine/Utils/AnimatorHelper.h"

#include <string_view>

namespace Stage
{
class Animator;
}

namespace Engine::Components
{

enum class EPlayerAnimation : int
{
    unknown = 0,
    body_idle = 1,
    body_run = 2,
    hand_left_idle = 3,
    hand_left_run = 4,
    hand_left_unbow = 5,
    hand_left_bow = 6,
    hand_right_idle = 7,
    hand_right_run = 8,
    hand_right_unbow = 9,
    hand_right_bow = 10,
    hand_right_use = 11,
    first_person_idle = 12,
    first_person_bow = 13,
    first_person_unbow = 14,
    first_person_use = 15,
};

// The enumeration name, which is also the trigger's name.
std::string_view ToString(EPlayerAnimation value);

class PlayerAnimation : public EntityComponent
{
public:
    // The animator of the model (the object's own when not set before creation).
    Stage::Animator* animator = nullptr;
    Utils::AnimatorHelper animatorHelper;

    EPlayerAnimation CurrentBody() const { return _curBodyAnim; }
    EPlayerAnimation CurrentLeftHand() const { return _curHandLeftAnim; }
    EPlayerAnimation CurrentRightHand() const { return _curHandRightAnim; }
    EPlayerAnimation CurrentFirstPerson() const { return _firstPlayerAnimation; }

    void PlayBodyIdleAnimation() { Body(EPlayerAnimation::body_idle); }
    void PlayBodyMovingAnimation() { Body(EPlayerAnimation::body_run); }
    void PlayLeftHandIdleAnimation() { LeftHand(EPlayerAnimation::hand_left_idle); }
    void PlayLeftHandMovingAnimation() { LeftHand(EPlayerAnimation::hand_left_run); }
    void PlayLeftHandUnBowAnimation() { LeftHand(EPlayerAnimation::hand_left_unbow); }
    void PlayLeftHandBowAnimation() { LeftHand(EPlayerAnimation::hand_left_bow); }
    void PlayRightHandIdleAnimation() { RightHand(EPlayerAnimation::hand_right_idle); }
    void PlayRightHandMovingAnimation() { RightHand(EPlayerAnimation::hand_right_run); }
    void PlayRightHandUnBowAnimation() { RightHand(EPlayerAnimation::hand_right_unbow); }
    void PlayRightHandBowAnimation() { RightHand(EPlayerAnimation::hand_right_bow); }
    void PlayRightHandUsedAnimation() { RightHand(EPlayerAnimation::hand_right_use); }
    void PlayFirstPersonIdleAnimation() { FirstPerson(EPlayerAnimation::first_person_idle); }
    void PlayBow() { FirstPerson(EPlayerAnimation::first_person_bow); }
    void PlayUnBow() { FirstPerson(EPlayerAnimation::first_person_unbow); }
    void PlayFirstPersonHandFireAnimation() { FirstPerson(EPlayerAnimation::first_person_use); }

    void Reset() {}
    void OnProcess() {}

    void Awake() override;

private:
    void Body(EPlayerAnimation value) { Change(_curBodyAnim, value); }
    void LeftHand(EPlayerAnimation value) { Change(_curHandLeftAnim, value); }
    void RightHand(EPlayerAnimation value) { Change(_curHandRightAnim, value); }
    void FirstPerson(EPlayerAnimation value) { Change(_firstPlayerAnimation, value); }
    void Change(EPlayerAnimation& channel, EPlayerAnimation value);

    EPlayerAnimation _curBodyAnim = EPlayerAnimation::unknown;
    EPlayerAnimation _curHandLeftAnim = EPlayerAnimation::unknown;
    EPlayerAnimation _curHandRightAnim = EPlayerAnimation::unknown;
    EPlayerAnimation _firstPlayerAnimation = EPlayerAnimation::unknown;
};

} // namespace Engine::Components
