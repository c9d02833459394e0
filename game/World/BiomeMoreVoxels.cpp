#include "game/World/BiomeMoreVoxels.h"

#include <algorithm>
#include <cmath>

using namespace Voxel;

namespace World
{

namespace
{
// Fills slots from the running total of probabilities; the rest takes the main voxel.
template <class Entries, class Takes>
void Distribute(VoxelType main, const Entries& additional, BiomeMoreVoxels::Table& table, Takes takes)
{
    float c = 0.0f;
    int n = 0;
    for (const auto& e : additional)
    {
        if (e.voxelDefinition == AirVoxel || !takes(e)) continue;
        c = std::clamp(c + e.probability, 0.0f, 1.0f);
        const int end = static_cast<int>(std::floor(c * 100.0f));
        for (int i = n; i < end; ++i) table[static_cast<std::size_t>(i)] = e.voxelDefinition;
        n = std::max(n, end);
    }
    for (int i = n; i < 100; ++i) table[static_cast<std::size_t>(i)] = main;
}
} // namespace

void BiomeMoreVoxels::DistributeSurfaceVoxels(VoxelType main, const std::vector<BiomeSurfaceVoxel>& additional,
                                              Table& table)
{
    Distribute(main, additional, table, [](const BiomeSurfaceVoxel&) { return true; });
}

void BiomeMoreVoxels::DistributeUndergroundVoxels(VoxelType main,
                                                  const std::vector<BiomeUndergroundVoxel>& additional,
                                                  std::vector<Table>& tables)
{
    tables.assign(static_cast<std::size_t>(maximumAltitude - minimumAltitude), Table{});
    for (int a = minimumAltitude; a < maximumAltitude; ++a)
        Distribute(main, additional, tables[static_cast<std::size_t>(a - minimumAltitude)],
                   [a](const BiomeUndergroundVoxel& e) {
                       return (e.altitudeMin == 0 || a >= e.altitudeMin) && (e.altitudeMax == 0 || a <= e.altitudeMax);
                   });
}

void BiomeMoreVoxels::InitMoreVoxels(const BiomeDefinition& biome, const WorldContent* world)
{
    VoxelType top = biome.voxelTop, dirt = biome.voxelDirt;
    if (world)
    {
        // Every type named here is already in the world's table (loaded with the content).
        if (top == AirVoxel) top = world->world.defaultVoxel;
        if (dirt == AirVoxel) dirt = world->world.defaultVoxel;
    }
    DistributeSurfaceVoxels(top, biome.voxelTopAdditional, allTopVoxels);
    DistributeUndergroundVoxels(dirt, biome.voxelDirtAdditional, allDirtVoxels);
}

VoxelType BiomeMoreVoxels::GetVoxelTop(const SeededRandom& random, const glm::ivec3& p) const
{
    const int slot = std::min(99, static_cast<int>(random.Value(p) * 100.0));
    return allTopVoxels[static_cast<std::size_t>(slot)];
}

VoxelType BiomeMoreVoxels::GetVoxelDirt(const SeededRandom& random, const glm::ivec3& p) const
{
    return DirtAt(p.y, random.Value(p.x, p.y + 500, p.z));
}

} // namespace World
