/*
 * Computes a pose as a pure function of a state word and the seconds spent in it, keeping nothing
 * between calls. StateOf picks the source of the state and passes its name through Canonical,
 * whose words are the ones Pose compares against. Pose then writes part angles in order, and a
 * later write to the same part replaces an earlier one.
 */
#include "platform/render/ModelPoser.h"

#include "platform/stage/animation/Animator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/MeshRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Render
{

std::string ModelPoser::Canonical(const std::string& state)
{
    std::string lower;
    for (char c : state) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
    // The first match wins, so the order matters: "openout" must be tested before "open", which it
    // contains. A name that matches nothing, or an empty one, is Idle.
    if (has("die") || has("dead") || has("death")) return "Dead";
    if (has("run")) return "Run";
    if (has("walk") || has("move") || has("follow")) return "Walk";
    if (has("swim")) return "Swim";
    if (has("attack") || has("hit") || has("shoot") || has("bow")) return "Attack";
    if (has("eat")) return "Eat";
    if (has("openout")) return "OpenOut";
    if (has("open")) return "Open";
    return "Idle";
}

AnimationState ModelPoser::StateOf(const Stage::MeshRenderer& renderer)
{
    if (auto* animator = renderer.GetGameObject().GetComponentInParent<Stage::Animator>();
        animator && animator->IsActiveAndEnabled() && animator->LayerCount() > 0)
    {
        const Stage::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        // Time within the clip becomes seconds: 0.5 of a 2 second clip gives 1. An invalid info
        // falls through to the renderer's own state.
        if (info.valid) return {Canonical(info.name), info.normalizedTime * info.length};
    }
    return {Canonical(renderer.AnimationState()), renderer.AnimationTime()};
}

ModelPose ModelPoser::Pose(const Stage::BoxModel& model, const std::string& state, float t,
                           const std::map<std::string, glm::vec3>& explicitPose)
{
    ModelPose pose;
    const bool walking = state == "Walk" || state == "Run" || state == "Swim";
    const float rate = state == "Run" ? 13.0f : 8.0f;
    const float swing = walking ? 35.0f * std::sin(t * rate) : 0.0f;
    const bool reaching = model.armsForward;
    const auto has = [&](const char* part) { return model.FindPart(part) >= 0; };
    const auto set = [&](const char* part, glm::vec3 deg) {
        // Parts the model lacks are skipped, so one set of rules serves two-legged, four-legged
        // and winged models.
        if (has(part)) pose.parts[part] = deg;
    };

    set("leg_fl", {swing, 0, 0});
    set("leg_br", {swing, 0, 0});
    set("leg_fr", {-swing, 0, 0});
    set("leg_bl", {-swing, 0, 0});
    set("leg_l", {swing, 0, 0});
    set("leg_r", {-swing, 0, 0});
    if (reaching)
    {
        const float sway = 4.0f * std::sin(t * 2.0f);
        set("arm_l", {-85.0f + sway, 0, 0});
        set("arm_r", {-85.0f - sway, 0, 0});
    }
    else
    {
        set("arm_l", {-swing * 0.8f, 0, 0});
        set("arm_r", {swing * 0.8f, 0, 0});
    }
    if (state == "Attack")
    {
        // Half a sine wave over 0.35 s: the arm goes from -90 to -130 degrees at 0.175 s, then
        // back to -90 and stays there. It replaces the arm_r set above.
        const float k = std::sin(std::clamp(t / 0.35f, 0.0f, 1.0f) * 3.14159f);
        set("arm_r", {-90.0f - 40.0f * k, 0, 0});
    }
    if (state == "Idle")
    {
        set("head", {4.0f * std::sin(t * 0.9f), 25.0f * std::sin(t * 0.5f), 0});
        set("tail", {0, 15.0f * std::sin(t * 3.0f), 0});
    }
    if (walking)
    {
        set("wing_l", {0, 0, -12.0f - 12.0f * std::sin(t * 16.0f)});
        set("wing_r", {0, 0, 12.0f + 12.0f * std::sin(t * 16.0f)});
        set("tail", {0, 25.0f * std::sin(t * 10.0f), 0});
        set("head", {3.0f * std::sin(t * rate * 2.0f), 0, 0});
    }
    if (state == "Eat") set("head", {35.0f + 10.0f * std::sin(t * 12.0f), 0, 0});
    if (state == "Open" || state == "OpenOut")
    {
        // A door opens away from whoever opened it: inwards, or (OpenOut) the other way.
        const float k = std::clamp(t / 0.25f, 0.0f, 1.0f);
        set("lid", {-70.0f * k, 0, 0});
        set("door", {0, (state == "OpenOut" ? -90.0f : 90.0f) * k, 0});
    }
    if (state == "Dead") pose.root = {0, 0, 90.0f * std::clamp(t / 0.4f, 0.0f, 1.0f)};
    // Explicit angles go in last so that they win over the defaults.
    for (const auto& [part, deg] : explicitPose) pose.parts[part] = deg;
    return pose;
}

} // namespace Render
