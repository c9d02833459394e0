// A tree as placed voxels around its root (the surface voxel it grows from:
// offset (0,1,0) is the first log), with the items its leaves may drop while
// falling. Horizontal offsets stay within 5 cells and heights within 16, so a
// tree requested in the central square of a chunk stays in that chunk's
// column and reaches at most into the chunk above.
#pragma once

#include "platform/voxel/VoxelCell.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Voxel
{

struct TreeVoxel
{
    glm::ivec3 offset{0};
    VoxelType type = AirVoxel;
};

struct TreeModel
{
    int index = -1;
    std::string name;
    std::vector<TreeVoxel> voxels; // logs first, then leaves, in placing order
    std::vector<std::string> dropItems;
    std::vector<float> randomDropItems; // chance in percent, one per drop item
    float buildDuration = 0.0f;          // seconds a grown tree takes to appear
    float fallingLeavesDuration = 10.0f;

    static constexpr int MaxReach = 5;
    static constexpr int MaxHeight = 16;
};

} // namespace Voxel
