// What a hand shows: nothing (or the bare hand), a block as a small
// textured cube, the bow object, the fishing rod, or any other held model.
#pragma once

namespace Engine::Defines
{

enum class ToolType : int
{
    None = 0,
    Voxel = 1,
    Bow = 2,
    FishingRob = 3,
    Other = 4,
};

} // namespace Engine::Defines
