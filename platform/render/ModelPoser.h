// Turns an animation state into part rotations, so creatures look alive
// before (and where) the game drives their parts itself: legs swing while
// walking, arms reach forward on models that hold them so, heads look about
// when idle, lids and doors open, and a dead creature tips over.
#pragma once

#include "platform/stage/scene/BoxModel.h"

namespace Stage
{
class MeshRenderer;
}

#include <glm/vec3.hpp>
#include <map>
#include <string>

namespace Render
{

struct ModelPose
{
    std::map<std::string, glm::vec3> parts; // degrees
    glm::vec3 root{0.0f};                   // a turn of the whole model (the tip-over)
};

struct AnimationState
{
    std::string state; // one of the poser's: "Idle", "Walk", "Run", "Swim", "Attack", "Eat", "Open", "Dead"
    float seconds = 0; // in that state
};

class ModelPoser
{
public:
    // The state a renderer is posed from: its object's animation state machine (the nearest
    // Animator up the tree, its first layer) when there is one, else the renderer's own state.
    static AnimationState StateOf(const Stage::MeshRenderer& renderer);
    // A state machine's state name in the poser's words ("Die" and "Death" are "Dead", "walking" is "Walk").
    static std::string Canonical(const std::string& state);

    // state as the animation state machine names it; seconds in that state; explicit wins over the default.
    static ModelPose Pose(const Stage::BoxModel& model, const std::string& state, float seconds,
                          const std::map<std::string, glm::vec3>& explicitPose);
};

} // namespace Render
