// The game's tables for one biome: 100 surface slots and, for every altitude
// from -500 to 499, 100 underground slots, filled by the biome's weighted
// lists so that a seeded value picks a voxel with one array read.
#pragma once

#include "platform/voxel/BiomeDefinition.h"
#include "platform/voxel/SeededRandom.h"
#include "platform/voxel/WorldContent.h"

#include <array>
#include <vector>

namespace World
{

class BiomeMoreVoxels
{
public:
    using Table = std::array<Voxel::VoxelType, 100>;
    static constexpr int minimumAltitude = -500;
    static constexpr int maximumAltitude = 500;

    // Builds both tables; with a world, a missing main voxel becomes the world's default voxel.
    void InitMoreVoxels(const Voxel::BiomeDefinition& biome, const Voxel::WorldContent* world);

    Voxel::VoxelType GetVoxelTop(const Voxel::SeededRandom& random, const glm::ivec3& position) const;
    Voxel::VoxelType GetVoxelDirt(const Voxel::SeededRandom& random, const glm::ivec3& position) const;
    // The underground voxel at an altitude for a seeded value r in [0, 1).
    Voxel::VoxelType DirtAt(int altitude, double r) const
    {
        const int i = altitude + 500 < 0 ? 0 : (altitude + 500 > 999 ? 999 : altitude + 500);
        const int slot = r * 100.0 >= 99.0 ? 99 : static_cast<int>(r * 100.0);
        return allDirtVoxels[static_cast<std::size_t>(i)][static_cast<std::size_t>(slot)];
    }

    static void DistributeSurfaceVoxels(Voxel::VoxelType main, const std::vector<Voxel::BiomeSurfaceVoxel>& additional,
                                        Table& table);
    static void DistributeUndergroundVoxels(Voxel::VoxelType main,
                                            const std::vector<Voxel::BiomeUndergroundVoxel>& additional,
                                            std::vector<Table>& tables);

    Table allTopVoxels{};
    std::vector<Table> allDirtVoxels;
};

} // namespace World
