/*
 * Fills a chunk of 16 by 16 by 16 cells from column heights and biomes that are already known, and
 * requests the trees, plants and mobs that go with them. Init has to run first, as it builds the
 * per-biome tables and the content bytes that PaintChunk reads. PaintChunk works through the
 * columns from the top down and then places ores with SpawnOre, which replaces cells painted
 * before. A build that only gathers requests stops after the surface of each column. Some random
 * values are drawn for a position, others come from the running sequence of Next, where the order
 * of calls matters.
 */
#include "game/World/TerrainGeneratorMoreVoxels.h"

#include <algorithm>
#include <cmath>

using namespace Voxel;

namespace World
{

namespace
{
// First entry whose running sum of probabilities exceeds v; the first entry when none does.
template <class Entries> std::size_t PickCumulative(const Entries& entries, double v)
{
    // With probabilities 0.5, 0.3 and 0.2 and v = 0.6 the sums are 0.5 and 0.8, so index 1 is
    // returned. An empty list also gives 0, so callers test for that first.
    double sum = 0.0;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        sum += entries[i].probability;
        if (sum > v) return i;
    }
    return 0;
}

const std::vector<std::string>& LandKinds()
{
    static const std::vector<std::string> kinds{"Pig", "Chicken"};
    return kinds;
}

const std::vector<float>& LandChances()
{
    // One chance for each entry of LandKinds, in the same order; SummonMobs does nothing when this
    // list is the shorter one.
    static const std::vector<float> chances{0.2f, 0.4f};
    return chances;
}

// A painted underground cell: full opacity, the type's content byte, no flags.
inline void SetPainted(VoxelCell* cells, int index, VoxelType type, std::uint8_t content)
{
    VoxelCell& c = cells[index];
    c.type = type;
    c.opacity = FullOpacity;
    c.content = content;
    c.flags = 0;
}
} // namespace

void TerrainGeneratorMoreVoxels::Init(const WorldContent& content)
{
    _tables.assign(content.biomes.size(), BiomeMoreVoxels{});
    // The content bytes are copied into a table indexed by voxel type, so the loop over
    // underground cells needs no lookup of the full definition.
    _contentOf.resize(content.voxels.Count());
    for (std::size_t t = 0; t < _contentOf.size(); ++t) _contentOf[t] = content.voxels.Get(static_cast<VoxelType>(t)).content;
    for (const auto& biome : content.biomes) _tables[static_cast<std::size_t>(biome.index)].InitMoreVoxels(biome, &content);
    TerrainGenerator::Init(content);
}

void TerrainGeneratorMoreVoxels::SummonMob(ChunkBuild& build, const std::string& kind, const glm::vec3& position,
                                           float chance)
{
    // The roll is scaled to 99, so a chance of 0.4 succeeds about once in 250 calls.
    const double roll = build.random.Next() * 99.0;
    if (static_cast<double>(chance) > roll) build.SummonMob(kind, position, chance);
}

void TerrainGeneratorMoreVoxels::SummonMobs(ChunkBuild& build, const std::vector<std::string>& kinds,
                                            const glm::vec3& position, const std::vector<float>& chances)
{
    if (kinds.empty() || chances.size() < kinds.size()) return;
    // Picks one kind evenly and then lets it roll its own chance, so a call summons at most one
    // mob. The min keeps the index valid should the product reach the size of the list.
    const auto j = std::min(kinds.size() - 1, static_cast<std::size_t>(build.random.Next() * static_cast<double>(kinds.size())));
    SummonMob(build, kinds[j], position, chances[j]);
}

bool TerrainGeneratorMoreVoxels::PaintChunk(ChunkBuild& build) const
{
    const auto& content = Content();
    const auto& world = content.world;
    const glm::ivec3 centre = build.Centre();
    // The chunk covers the world heights b to b + 15; m is the lowest height of the world and w
    // its water level.
    const int b = centre.y - 8;
    const int m = world.minHeight;
    const int w = world.EffectiveWaterLevel();
    const bool full = !build.requestsOnly;

    // 1. Entirely below the minimum height: nothing.
    if (centre.y + 8 < m)
    {
        build.aboveSurface = false;
        build.chunk.SetAboveSurface(false);
        return false;
    }
    // Above the top of every column (the engine says how high they reach): open sky, every
    // column passed over as 4.1 would, nothing painted, no biome present, so no ores.
    if (build.highestTop != ChunkBuild::Unknown && build.highestTop < b)
    {
        build.aboveSurface = true;
        build.chunk.SetAboveSurface(true);
        return false;
    }
    // 2. The bedrock row: world y = the minimum height, in whichever chunk holds it (a floor on
    // the chunk's bottom row included).
    int bedrockRow = -1;
    if (world.bedrockVoxel != AirVoxel && m >= b && m <= b + (ChunkSize - 1)) bedrockRow = m - b;
    // 3.
    build.generation += 1;
    bool painted = false;
    bool aboveSurface = false;
    bool treePending = false;
    const auto& defs = content.voxels;

    for (int c = 0; c < 256; ++c)
    {
        // The column number runs along x first and then z, so adding y * ONE_Y_ROW to it gives the
        // cell's index.
        const int x = c % 16, z = c / 16;
        const int wx = centre.x - 8 + x, wz = centre.z - 8 + z;
        const ColumnInfo& col = build.heightChunkData[static_cast<std::size_t>(c)];
        const int g = col.groundLevel;
        const int t = std::max(g, w);
        // 4.1
        if (t < b)
        {
            aboveSurface = true;
            continue;
        }
        // 4.2
        const int biomeIndex = col.biome >= 0 ? col.biome : world.defaultBiome;
        if (biomeIndex < 0 || biomeIndex >= static_cast<int>(content.biomes.size())) continue;
        const auto& biome = content.biomes[static_cast<std::size_t>(biomeIndex)];
        const auto& tables = _tables[static_cast<std::size_t>(biomeIndex)];
        // 4.3
        int y = std::min(t - b, 15);
        // y starts at the column's top or at the chunk's top row, whichever is lower. With b = 32,
        // a top of 40 gives row 8, while a top of 60 gives row 15 and leaves the surface to a
        // chunk above.
        const int wy = b + y;
        if (wy <= g)
        {
            // 4.4
            if (wy == g && build.chunk.TypeAt(c + y * ONE_Y_ROW) == AirVoxel)
            {
                const int index = c + y * ONE_Y_ROW;
                if (wy == w && world.paintShore)
                {
                    if (world.shoreVoxel != AirVoxel) build.SetVoxel(index, world.shoreVoxel);
                }
                else
                {
                    const glm::ivec3 p{wx, wy, wz};
                    const VoxelType top = tables.GetVoxelTop(build.random, p);
                    if (top != AirVoxel) build.SetVoxel(index, top);
                    if (wy >= w)
                    {
                        // One value decides both the tree and the plant. Dividing it by the
                        // density stretches it back to 0 to 1 for the pick: 0.015 at a density of
                        // 0.02 becomes 0.75.
                        const double r = build.random.Value(p);
                        // A tree is placed only in columns less than 3 from the centre, x and z of
                        // 6 to 10. One that comes up elsewhere stays pending: the zero makes the
                        // following surface cells qualify, given a biome with trees, until a
                        // middle one takes it. Cells that qualify meanwhile get no plant.
                        const double r2 = treePending ? 0.0 : r;
                        bool tookTree = false;
                        if (world.enableTrees && biome.treeDensity > 0.0f && r2 < biome.treeDensity && !biome.trees.empty())
                        {
                            tookTree = true;
                            treePending = true;
                            if (std::abs(wx - centre.x) < 3 && std::abs(wz - centre.z) < 3)
                            {
                                const auto& entry = biome.trees[PickCumulative(biome.trees, r / biome.treeDensity)];
                                if (entry.tree >= 0) build.RequestTree(p, entry.tree);
                                treePending = false;
                            }
                        }
                        if (!tookTree && world.enableVegetation && biome.vegetationDensity > 0.0f &&
                            r < biome.vegetationDensity && !biome.vegetation.empty())
                        {
                            const auto& entry =
                                biome.vegetation[PickCumulative(biome.vegetation, r / biome.vegetationDensity)];
                            if (entry.voxelDefinition != AirVoxel)
                            {
                                // The plant stands one cell above the ground. For ground on row 15
                                // that cell belongs to the chunk above, so it is requested instead
                                // of written.
                                if (y + 1 <= 15)
                                {
                                    if (build.chunk.TypeAt(index + ONE_Y_ROW) == AirVoxel)
                                        build.SetVoxel(index + ONE_Y_ROW, entry.voxelDefinition);
                                }
                                else
                                    build.RequestVegetationAbove({wx, wy + 1, wz}, entry.voxelDefinition);
                            }
                        }
                        if (full) SummonMobs(build, LandKinds(), glm::vec3(p), LandChances());
                    }
                }
                // The surface cell is done, so the underground loop starts one row lower; from row
                // 0 this gives -1 and the loop does not run.
                y -= 1;
                aboveSurface = true;
            }
        }
        else
        {
            // 4.5 Water above the ground.
            if (wy == t) aboveSurface = true;
            if (full)
            {
                SummonMob(build, "Cod", {wx + 0.5f, wy - 0.5f, wz + 0.5f}, 0.4f);
                // Stops at the ground or below the chunk's floor and leaves y there for the
                // underground loop. With b = 0, water at 10 and ground at 7, rows 10 to 8 become
                // water and y is 7.
                for (; y >= 0 && b + y > g; --y) build.SetVoxel(c + y * ONE_Y_ROW, world.waterVoxel);
            }
            else
                continue;
        }
        if (!full) continue;
        // 4.6
        build.biomeGeneration[static_cast<std::size_t>(biomeIndex)] = build.generation;
        // 4.7 Underground.
        // GetVoxelDirt down the column, its seeded values stepped along y.
        VoxelCell* cells = build.Cells();
        // Subtracting YStep for each row down replaces a fresh calculation per cell. It sits in
        // the loop header so that cells skipped by continue are counted too; otherwise the values
        // would shift against the heights.
        std::uint64_t h = build.random.Linear(wx, b + y + 500, wz, 0);
        // Without a bedrock row the limit is -1 and the loop reaches row 0; otherwise it stops
        // just above the bedrock.
        for (; y > bedrockRow; --y, h -= SeededRandom::YStep)
        {
            const int index = c + y * ONE_Y_ROW;
            if (cells[index].type != AirVoxel) continue;
            const VoxelType dirt = tables.DirtAt(b + y, SeededRandom::FromLinear(h));
            if (dirt != AirVoxel) SetPainted(cells, index, dirt, _contentOf[dirt]);
        }
        // 4.8
        if (bedrockRow >= 0)
            SetPainted(cells, c + bedrockRow * ONE_Y_ROW, world.bedrockVoxel, _contentOf[world.bedrockVoxel]);
        painted = true;
    }

    // 5. Ores: at most one kind per biome present in the chunk.
    if (world.addOre && full)
    {
        // Drawn once for the chunk and compared with every ore's range. Where ranges of a biome
        // overlap, the ore listed first wins.
        const double r = build.random.Value(centre);
        for (const auto& biome : content.biomes)
        {
            // The generation number was raised at the start, so marks left by earlier chunks no
            // longer match and the list need not be cleared.
            if (build.biomeGeneration[static_cast<std::size_t>(biome.index)] != build.generation) continue;
            for (const auto& ore : biome.ores)
            {
                if (ore.ore == AirVoxel || !(ore.probabilityMin <= r && r <= ore.probabilityMax)) continue;
                // Both limits are included: with 2 and 4 the floor gives 0 to 2, so there are 2 to
                // 4 veins.
                const int n = ore.veinsCountMin +
                              static_cast<int>(std::floor(build.random.Next() * (ore.veinsCountMax - ore.veinsCountMin + 1)));
                for (int i = 0; i < n; ++i)
                {
                    // The vein number shifts the position the vector is drawn for, so that the
                    // veins do not all start at the same cell.
                    const glm::vec3 v = build.random.Vector({centre.x + i, centre.y, centre.z}, 16.0f);
                    const int px = static_cast<int>(v.x), py = static_cast<int>(v.y), pz = static_cast<int>(v.z);
                    const glm::ivec3 veinPos = ChunkOrigin(build.Coord()) + glm::ivec3{px, py, pz};
                    const int span = ore.veinMaxSize + 1 - ore.veinMinSize;
                    // The size follows from the position alone. With sizes 4 to 8 the span is 5,
                    // and (3, 1, 2) gives 291 % 5 = 1, so a size of 5. A span of zero or less
                    // gives the minimum.
                    const int size = ore.veinMinSize + (span > 0 ? (px + py * 256 + pz * 16) % span : 0);
                    SpawnOre(build, ore, veinPos, px, py, pz, size, ore.depthMin, ore.depthMax);
                }
                break;
            }
        }
    }
    (void)defs;
    // 6.
    build.aboveSurface = aboveSurface;
    build.chunk.SetAboveSurface(aboveSurface);
    return painted;
}

void TerrainGeneratorMoreVoxels::SpawnOre(ChunkBuild& build, const BiomeOre& ore, const glm::ivec3& veinPos, int px,
                                          int py, int pz, int veinSize, int minDepth, int maxDepth) const
{
    // The column index is checked before it is used to read the ground height.
    const int k = px + pz * 16;
    int i = k + py * 256;
    if (i < 0 || veinSize <= 0 || k < 0 || k > 255) return;
    const int ground = build.heightChunkData[static_cast<std::size_t>(k)].groundLevel;
    const double s = build.random.Value(veinPos);
    // One direction holds for the whole vein, which makes it a straight run of cells. A value of
    // 0.5 gives 2, and the min covers a value of exactly 1.
    const int direction = std::min(4, static_cast<int>(std::floor(s * 5.0)));
    int visited = 0;
    while (i >= 0 && i < ChunkVoxels)
    {
        // Measured from the vein's starting position, so the depth limits accept or reject the
        // vein as a whole.
        const int depth = ground - veinPos.y;
        if (depth < minDepth || depth > maxDepth) break;
        // Cells with another content byte are passed over but still count towards the vein's size,
        // so fewer cells than that may turn into ore.
        if (build.chunk.Get(i).content == 1)
        {
            VoxelCell& c = build.Cells()[i];
            c.type = ore.ore;
            c.opacity = FullOpacity;
            c.content = build.content->voxels.Get(ore.ore).content;
            c.flags = 0;
        }
        const int before = i;
        switch (direction)
        {
        case 0: i -= ONE_Y_ROW; break;
        case 1: i += 1; break;
        case 2: i -= ONE_Z_ROW; break;
        case 3: i -= 1; break;
        default: i += ONE_Z_ROW; break;
        }
        if (i == before) i -= ONE_Y_ROW;
        if (i < 0) break;
        if (++visited >= veinSize) break;
    }
}

} // namespace World
