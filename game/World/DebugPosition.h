// A development aid: a probe that shows the voxel data where it stands. Put
// on an object that is not named "DEBUG", it places a small cube without a
// collider at its position (named "DEBUG", carrying the probe that does the
// work) and removes itself. The probe copies, every frame, its position, its
// chunk, the voxel coordinates in the chunk, the voxel's type, content,
// opacity and light, the chunk's flags and what damage the voxel has taken,
// into fields to read in a debugger or through the runner's `debug_position`
// (which the runner offers only when started with --debug-position). The
// game never makes one by itself.
#pragma once

#include "platform/stage/scene/Component.h"
#include "platform/voxel/ChunkCoord.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

namespace World
{

class DebugPosition : public Stage::Component
{
public:
    static constexpr const char* CubeName = "DEBUG";

    glm::vec3 position{0.0f};
    Voxel::ChunkCoord chunkPosition{0};
    int px = 0, py = 0, pz = 0;
    int voxelIndex = -1;
    std::string type; // the voxel type's name; empty for none
    bool hidden = false;  // the voxel is a dynamic one, not drawn in its chunk
    bool opaque = false;
    int content = 0;
    int opacity = 0;
    int sunLight = 0;
    int pointLight = 0;
    bool chunkLoaded = false;
    bool chunkModified = false;
    int damageLeft = 0;       // what the voxel has left of its resistance
    int damageResistance = 0; // its whole resistance (0 for a voxel hits cannot break)

    void Start() override;
    void Update() override;
};

} // namespace World
