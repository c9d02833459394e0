// Everything the world is made from, loaded from content/Voxel: the voxel
// table, tree models, biomes and the world definition. Names in the files are
// resolved to indices here; an unknown name is logged and reads as none.
#pragma once

#include "platform/stage/storage/Json.h"
#include "platform/voxel/BiomeDefinition.h"
#include "platform/voxel/TreeModel.h"
#include "platform/voxel/VoxelDefinitions.h"
#include "platform/voxel/WorldDefinition.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Voxel
{

class WorldContent
{
public:
    // Reads "Voxel/Voxels", "Voxel/Trees", "Voxel/Biomes" and "Voxel/World" from the content folder.
    static std::optional<WorldContent> Load();
    // The same from texts (tests, tools). False, with a log line, when a text is not usable.
    bool LoadFromText(std::string_view voxels, std::string_view trees, std::string_view biomes,
                      std::string_view world);

    VoxelDefinitions voxels;
    std::vector<TreeModel> trees;
    std::vector<BiomeDefinition> biomes;
    WorldDefinition world;

    const TreeModel* FindTree(std::string_view name) const;
    int TreeIndex(std::string_view name) const;
    int BiomeIndex(std::string_view name) const;

private:
    void Read(const Stage::Json& voxels, const Stage::Json& trees, const Stage::Json& biomes,
              const Stage::Json& world);
};

} // namespace Voxel
