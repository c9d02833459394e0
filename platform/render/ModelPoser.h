// Turns an animation state into part rotations, so creatures look alive
// before (and where) the game drives their parts itself: legs swing while
// walking, arms reach forward on zombies and skeletons, heads look about
// when idle, lids and doors open, and a dead creature tips over.
#pragma once

#include "platform/stage/BoxModel.h"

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

class ModelPoser
{
public:
    // state as the animation state machine names it; seconds in that state; explicit wins over the default.
    static ModelPose Pose(const Stage::BoxModel& model, const std::string& state, float seconds,
                          const std::map<std::string, glm::vec3>& explicitPose);
};

} // namespace Render
