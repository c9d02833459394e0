/*
 * Expands a biome's weighted voxel lists into 100-slot tables, one for the surface and one for
 * each altitude, and picks from them with seeded values. InitMoreVoxels has to run before an
 * underground lookup, because the list of altitude tables is empty until then.
 */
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
    // With entries of 0.25 and 0.5, the first takes slots 0 to 24, the second 25 to 74, and the
    // main voxel gets 75 to 99.
    float c = 0.0f;
    int n = 0;
    for (const auto& e : additional)
    {
        if (e.voxelDefinition == AirVoxel || !takes(e)) continue;
        // The clamp keeps end at 100 or less, so probabilities adding up to more than 1 cannot
        // write past the table; entries after the total reaches 1 get no slots.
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
    const auto takes = [](const BiomeUndergroundVoxel& e, int a) {
        // Both limits are inclusive, and a limit of 0 means there is none on that side.
        return (e.altitudeMin == 0 || a >= e.altitudeMin) && (e.altitudeMax == 0 || a <= e.altitudeMax);
    };
    // Altitudes that take the same entries have the same table: it is made once for each run.
    std::vector<bool> taken, previous;
    for (int a = minimumAltitude; a < maximumAltitude; ++a)
    {
        taken.clear();
        for (const auto& e : additional) taken.push_back(takes(e, a));
        Table& table = tables[static_cast<std::size_t>(a - minimumAltitude)];
        // An empty list makes taken equal to the still empty previous at the first altitude, so
        // the altitude check is what prevents reading the table at index -1.
        if (a > minimumAltitude && taken == previous)
            table = tables[static_cast<std::size_t>(a - minimumAltitude - 1)];
        else
            Distribute(main, additional, table, [&](const BiomeUndergroundVoxel& e) { return takes(e, a); });
        previous.swap(taken);
    }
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
    // The cap at 99 keeps the index inside the table should the scaled value reach 100.
    const int slot = std::min(99, static_cast<int>(random.Value(p) * 100.0));
    return allTopVoxels[static_cast<std::size_t>(slot)];
}

VoxelType BiomeMoreVoxels::GetVoxelDirt(const SeededRandom& random, const glm::ivec3& p) const
{
    // Only the seeded value is sampled 500 higher; the table is still chosen by the cell's own
    // altitude.
    return DirtAt(p.y, random.Value(p.x, p.y + 500, p.z));
}

} // namespace World
