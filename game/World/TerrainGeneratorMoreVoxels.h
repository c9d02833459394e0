// The game's terrain painter over the engine's columns: water up to the water
// level, a weighted surface voxel, weighted underground voxels by altitude,
// bedrock, trees and vegetation, ore veins, and animals and fish seeded on
// the way. It runs on generation workers: everything it asks of the world
// goes through the chunk build and is carried out when the chunk is swapped in.
#pragma once

#include "game/World/BiomeMoreVoxels.h"
#include "platform/voxel/TerrainGenerator.h"

#include <string>
#include <vector>

namespace World
{

class TerrainGeneratorMoreVoxels : public Voxel::TerrainGenerator
{
public:
    void Init(const Voxel::WorldContent& content) override;
    bool PaintChunk(Voxel::ChunkBuild& build) const override;

    // Grows one ore vein from a local voxel of the chunk.
    void SpawnOre(Voxel::ChunkBuild& build, const Voxel::BiomeOre& ore, const glm::ivec3& veinPos, int px, int py,
                  int pz, int veinSize, int minDepth, int maxDepth) const;
    // Summons with a chance in percent, drawn from the chunk's seeded stream.
    static void SummonMob(Voxel::ChunkBuild& build, const std::string& kind, const glm::vec3& position, float chance);
    static void SummonMobs(Voxel::ChunkBuild& build, const std::vector<std::string>& kinds, const glm::vec3& position,
                           const std::vector<float>& chances);

    const BiomeMoreVoxels& Tables(int biome) const { return _tables[static_cast<std::size_t>(biome)]; }

private:
    std::vector<BiomeMoreVoxels> _tables; // per biome index
    std::vector<std::uint8_t> _contentOf; // per voxel type
};

} // namespace World
