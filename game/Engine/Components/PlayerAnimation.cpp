/*
 * Sends a trigger to the animator when a channel's animation changes, using the enumeration value
 * as an index into a table of trigger names.
 */
#include "game/Engine/Components/PlayerAnimation.h"

#include "platform/stage/animation/Animator.h"

#include <array>

namespace Engine::Components
{

std::string_view ToString(EPlayerAnimation value)
{
    // The order must match the enumerators' numbers, because the value itself is the index.
    static constexpr std::array<std::string_view, 16> names{
        "unknown",          "body_idle",        "body_run",          "hand_left_idle",
        "hand_left_run",    "hand_left_unbow",  "hand_left_bow",     "hand_right_idle",
        "hand_right_run",   "hand_right_unbow", "hand_right_bow",    "hand_right_use",
        "first_person_idle", "first_person_bow", "first_person_unbow", "first_person_use"};
    const auto i = static_cast<std::size_t>(value);
    // A negative value becomes a huge index in the unsigned cast, so this one test covers both
    // ends of the range.
    return i < names.size() ? names[i] : "unknown";
}

void PlayerAnimation::Awake()
{
    if (animator == nullptr) animator = GetComponent<Stage::Animator>();
    animatorHelper = Utils::AnimatorHelper(animator);
    animatorHelper.SetEnabled(true);
}

void PlayerAnimation::Change(EPlayerAnimation& channel, EPlayerAnimation value)
{
    if (channel == value) return;
    channel = value;
    animatorHelper.PlayTrigger(std::string(ToString(value)));
}

} // namespace Engine::Components
