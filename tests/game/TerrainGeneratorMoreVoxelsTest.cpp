/*
 * Checks terrain generation from the slot tables of a biome up to whole chunks, columns and a
 * running world. The cases on flat ground build a tiny content from text, so the expected voxel of
 * a cell can be worked out by hand; many paint single chunks through Painted. The cases that load
 * the game's content cannot know the voxels beforehand, so they compare two ways to the same
 * result: without and with workers, a column together and chunk by chunk, a chunk's own light and
 * a full relight. Chances are set to 1 where a case needs a tree or plant to be certain.
 */
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "platform/voxel/ChunkGenerator.h"
#include "platform/voxel/LightEngine.h"
#include "platform/voxel/World.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/WorkerPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

using namespace Voxel;
using World::BiomeMoreVoxels;
using World::TerrainGeneratorMoreVoxels;

namespace
{
// The biome, tree and world texts below refer to these names, so a voxel renamed here must be
// renamed there and in the TypeOf calls too.
const char* Voxels = R"({"voxels":[
  {"name":"stone"},{"name":"grass_block"},{"name":"sand"},{"name":"gravel"},
  {"name":"water","content":0,"opacity":2,"isWater":true},{"name":"bedrock","resistancePoints":255},
  {"name":"oak_log","isLog":true,"tree":"oak"},{"name":"oak_leaves","isLeave":true,"opacity":1,"tree":"oak"},
  {"name":"grass","content":0,"opacity":0,"isVegetation":true},{"name":"coal_ore"},{"name":"iron_ore"}]})";
// Offsets count from the root, which is the ground cell itself: with ground at 4 the logs stand in
// rows 5 to 8, one leaf in row 9 above them and one in row 8 beside the trunk. The six voxels per
// tree are counted by the chunk border case.
const char* Trees = R"({"trees":[{"name":"oak","voxels":[[0,1,0,"oak_log"],[0,2,0,"oak_log"],[0,3,0,"oak_log"],
  [0,4,0,"oak_log"],[0,5,0,"oak_leaves"],[1,4,0,"oak_leaves"]]}]})";

// One biome everywhere on flat ground at `ground`; the biome's fields as given.
WorldContent Flat(int ground, int water, const std::string& biomeFields, bool trees = true, int floor = -40)
{
    WorldContent content;
    // The fields are spliced in as raw JSON. The comma goes in only with them, since a trailing
    // one would make the text invalid.
    const std::string biomes = R"({"biomes":[{"name":"b","voxelTop":"grass_block","voxelDirt":"stone")" +
                               (biomeFields.empty() ? "" : "," + biomeFields) + "}]}";
    // A zero amplitude keeps the ground flat. The height is written with a half, so ground 4
    // becomes 4.5 and the cases find the surface voxel in row 4.
    const std::string world = R"({"seed":11,"minHeight":)" + std::to_string(floor) +
                              R"(,"maxHeight":60,"defaultBiome":"b","waterVoxel":"water",
        "shoreVoxel":"sand","bedrockVoxel":"bedrock","heightAmplitude":0,"visibleDistance":2,"enableTrees":)" +
                              std::string(trees ? "true" : "false") + R"(,"waterLevel":)" + std::to_string(water) +
                              R"(,"baseHeight":)" + std::to_string(ground) + ".5}";
    // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(content.LoadFromText(Voxels, Trees, biomes, world));
    return content;
}

struct Painted
{
    // Build and generator are set up from the member copy and not from the argument, so callers
    // may pass a temporary content.
    explicit Painted(const WorldContent& c) : content(c), build(content) { generator.Init(content); }
    // One build serves several chunks in turn, so Reset must come first and the columns must be
    // filled before they are painted. The result is false in the cases below where the chunk gets
    // no cells.
    bool Paint(const ChunkCoord& coord)
    {
        build.Reset(coord);
        generator.FillColumns(build);
        return generator.PaintChunk(build);
    }
    // Takes coordinates inside the chunk, 0 to 15. They equal world rows only for a chunk of layer
    // 0.
    VoxelType TypeAt(int x, int y, int z) const { return build.chunk.TypeAt(VoxelIndexOf(x, y, z)); }
    // Must stay declared before build, which is constructed from it: members are initialised in
    // the order of their declaration.
    WorldContent content;
    TerrainGeneratorMoreVoxels generator;
    ChunkBuild build;
};
} // namespace

TEST(BiomeMoreVoxels, SurfaceTableFillsSlotsByRunningProbability)
{
    const VoxelType grass = 1, sand = 2, gravel = 3;
    BiomeMoreVoxels::Table t{};
    // Entries take their share of the 100 slots in list order: 0.3 gives sand slots 0 to 29, 0.2
    // gives gravel 30 to 49, and the main voxel keeps 50 to 99.
    BiomeMoreVoxels::DistributeSurfaceVoxels(grass, {{sand, 0.3f}, {gravel, 0.2f}}, t);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)], i < 30 ? sand : (i < 50 ? gravel : grass)) << i;
    // Above 1 the sum is clamped: later entries get what is left, the main voxel nothing.
    BiomeMoreVoxels::DistributeSurfaceVoxels(grass, {{sand, 0.7f}, {gravel, 0.6f}, {grass, 0.5f}}, t);
    // Sand takes 70 slots and gravel asks for 60 but finds 30. The third entry finds none,
    // although it names the main voxel.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)], i < 70 ? sand : gravel) << i;
    // The table still holds sand and gravel from the call before, so an empty list must overwrite
    // all slots with the main voxel.
    BiomeMoreVoxels::DistributeSurfaceVoxels(grass, {}, t);
    for (auto v : t) EXPECT_EQ(v, grass);
}

TEST(BiomeMoreVoxels, UndergroundUpperBoundZeroMeansNone)
{
    const VoxelType stone = 1, gravel = 3;
    std::vector<BiomeMoreVoxels::Table> tables;
    // Gravel takes half the slots from altitude -20 upwards. The upper bound of 0 sets no limit,
    // so altitudes 1 and 499 below still get it.
    BiomeMoreVoxels::DistributeUndergroundVoxels(stone, {{gravel, 0.5f, -20, 0}}, tables);
    ASSERT_EQ(tables.size(), 1000u);
    struct Case
    {
        int altitude;
        bool takesPart;
    };
    for (const Case c : {Case{-500, false}, Case{-21, false}, Case{-20, true}, Case{0, true}, Case{1, true}, Case{499, true}})
    {
        // There is one table per altitude from -500 to 499, so altitude -20 is table 480.
        const auto& t = tables[static_cast<std::size_t>(c.altitude + 500)];
        EXPECT_EQ(t[0], c.takesPart ? gravel : stone) << c.altitude;
        // With a probability of 0.5, slot 49 is the last one of gravel and slot 50 the first one
        // of the main voxel.
        EXPECT_EQ(t[49], c.takesPart ? gravel : stone) << c.altitude;
        EXPECT_EQ(t[50], stone) << c.altitude;
    }
}

TEST(TerrainGeneratorMoreVoxels, ChunkAboveTheGroundOnlyGetsItsFlag)
{
    // Trees are certain here, so an empty tree list below cannot be the luck of a draw.
    Painted p(Flat(4, 0, R"("treeDensity":1,"trees":[{"tree":"oak","probability":1}])"));
    // Layer 2 covers rows 32 to 47, far above the ground in row 4 and the crown in row 9.
    EXPECT_FALSE(p.Paint({0, 2, 0}));
    EXPECT_FALSE(p.build.chunk.HasCells());
    EXPECT_TRUE(p.build.chunk.IsAboveSurface());
    EXPECT_TRUE(p.build.trees.empty());
    // Entirely below the minimum height: nothing, not even the flag.
    EXPECT_FALSE(p.Paint({0, -5, 0}));
    EXPECT_FALSE(p.build.chunk.HasCells());
    // The build was flagged by the paint before, so this also shows that the flag does not outlast
    // Reset. Layer -5 covers rows -80 to -65, under the floor at -40.
    EXPECT_FALSE(p.build.chunk.IsAboveSurface());
}

TEST(TerrainGeneratorMoreVoxels, GroundAtWaterLevelGetsShoreAndNothingGrowsOrSpawns)
{
    // Ground and water level are both 5. Trees and plants are certain by their chances, so only
    // the shore can be what keeps them away.
    Painted p(Flat(5, 5, R"("treeDensity":1,"trees":[{"tree":"oak","probability":1}],
        "vegetationDensity":1,"vegetation":[{"voxelDefinition":"grass","probability":1}])"));
    EXPECT_TRUE(p.Paint({0, 0, 0}));
    const VoxelType sand = p.content.voxels.TypeOf("sand"), stone = p.content.voxels.TypeOf("stone");
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
        {
            EXPECT_EQ(p.TypeAt(x, 5, z), sand);
            // Air here means two things: the water does not rise above its level, and no plant
            // stands on the shore.
            EXPECT_EQ(p.TypeAt(x, 6, z), AirVoxel);
            EXPECT_EQ(p.TypeAt(x, 4, z), stone);
        }
    EXPECT_TRUE(p.build.trees.empty());
    EXPECT_TRUE(p.build.summons.empty());
}

TEST(TerrainGeneratorMoreVoxels, TreesStartOnlyInTheCentralSquareAndTakeTheVegetationsPlace)
{
    Painted p(Flat(4, 0, R"("treeDensity":1,"trees":[{"tree":"oak","probability":1}],
        "vegetationDensity":1,"vegetation":[{"voxelDefinition":"grass","probability":1}])"));
    p.Paint({0, 0, 0});
    std::set<std::pair<int, int>> at;
    for (const auto& t : p.build.trees)
    {
        // The root is the surface cell, not the first log, which stands one row higher.
        EXPECT_EQ(t.root.y, 4);
        at.insert({t.root.x, t.root.z});
    }
    std::set<std::pair<int, int>> central;
    // The square is 5 by 5, so 25 roots are expected when each column would take a tree.
    for (int x = 6; x <= 10; ++x)
        for (int z = 6; z <= 10; ++z) central.insert({x, z});
    EXPECT_EQ(at, central);
    const VoxelType grass = p.content.voxels.TypeOf("grass");
    // A plant would stand in row 5 of this same chunk. The search covers the whole chunk, so
    // columns outside the central square stay bare as well, even though no tree starts there.
    for (int i = 0; i < ChunkVoxels; ++i) EXPECT_NE(p.build.chunk.TypeAt(i), grass);
}

TEST(TerrainGeneratorMoreVoxels, VegetationOnTheTopRowGrowsIntoTheChunkAbove)
{
    // Row 15 is the last row of layer 0, so a plant on it belongs in world row 16, which is row 0
    // of layer 1.
    WorldContent content = Flat(15, 0, R"("vegetationDensity":1,"vegetation":[{"voxelDefinition":"grass","probability":1}])");
    TerrainGeneratorMoreVoxels generator;
    generator.Init(content);
    ChunkGenerator chunks(content, generator);
    const VoxelType grass = content.voxels.TypeOf("grass");
    ChunkResult below = chunks.Generate({0, 0, 0});
    ChunkResult above = chunks.Generate({0, 1, 0});
    for (int c = 0; c < 256; ++c)
    {
        // A chunk's cells are stored row by row upwards, 256 to a row, so adding ONE_Y_ROW to an
        // index gives the cell directly above.
        EXPECT_EQ(below.chunk.TypeAt(c + 15 * ONE_Y_ROW), content.voxels.TypeOf("grass_block"));
        EXPECT_EQ(above.chunk.TypeAt(c), grass) << c;
        EXPECT_EQ(above.chunk.TypeAt(c + ONE_Y_ROW), AirVoxel) << c;
    }
    // Summons belong to the chunk holding the surface only.
    EXPECT_TRUE(above.summons.empty());
}

TEST(TerrainGeneratorMoreVoxels, TreeAcrossAChunkBorderKeepsOneIndex)
{
    WorldContent content = Flat(13, 0, R"("treeDensity":1,"trees":[{"tree":"oak","probability":1}])");
    Voxel::World world(content, std::make_unique<TerrainGeneratorMoreVoxels>());
    std::map<std::tuple<int, int, int>, std::set<int>> indicesByRoot;
    std::map<int, int> voxelsByTree;
    world.AddToTreeController = [&](int tree, int, const ChunkCoord& c, int index, bool) {
        // The key is the voxel's own column with y held at 0, so the parts of one trunk in both
        // layers meet under one key.
        const glm::ivec3 cell = CellOf(c, index);
        indicesByRoot[{cell.x, 0, cell.z}].insert(tree);
        ++voxelsByTree[tree];
    };
    world.Start({8.0f, 14.0f, 8.0f});
    // The clock may stand still: the assert below requires that two updates are enough to finish
    // the start.
    world.Update(0.0, {8.0f, 14.0f, 8.0f});
    world.Update(0.0, {8.0f, 14.0f, 8.0f});
    ASSERT_TRUE(world.IsInitialised());
    // Trunk rows 14, 15 in layer 0, rows 16, 17 and the crown in layer 1.
    EXPECT_EQ(world.GetVoxelAtCell({8, 15, 8}).type, content.voxels.TypeOf("oak_log"));
    EXPECT_EQ(world.GetVoxelAtCell({8, 17, 8}).type, content.voxels.TypeOf("oak_log"));
    EXPECT_EQ(world.GetVoxelAtCell({8, 18, 8}).type, content.voxels.TypeOf("oak_leaves"));
    for (const auto& [root, indices] : indicesByRoot) EXPECT_LE(indices.size(), 2u); // crown of a neighbour shares a column
    // Four logs and two leaves. A tree numbered anew in the upper chunk would show up as two
    // trees, one of 2 voxels (rows 14 and 15) and one of 4.
    for (const auto& [tree, count] : voxelsByTree) EXPECT_EQ(count, 6) << tree;
    // Indices start at 0 and the counter holds the last one given, so the number of trees is one
    // more.
    EXPECT_EQ(static_cast<int>(voxelsByTree.size()), world.TreeCounter() + 1);
}

TEST(TerrainGeneratorMoreVoxels, BedrockLiesAtTheFloorWhereverItFallsInItsChunk)
{
    // Floors on a chunk border (-48, -32), one row above and below one, and mid-chunk.
    for (const int floor : {-48, -32, -47, -49, -33, -40})
    {
        SCOPED_TRACE(floor);
        Painted p(Flat(4, 0, "", false, floor));
        const VoxelType bedrock = p.content.voxels.TypeOf("bedrock"), stone = p.content.voxels.TypeOf("stone");
        // Every layer from the one below the floor's up to the ground's.
        for (int cy = FloorDiv(floor, ChunkSize) - 1; cy <= 0; ++cy)
        {
            // FloorDiv rounds down, which matters for negative rows: a floor of -33 lies in layer
            // -3 as its last row, while plain division would give layer -2.
            p.Paint({0, cy, 0});
            for (int y = 0; y < ChunkSize; ++y)
            {
                const int wy = cy * ChunkSize + y;
                for (int z = 0; z < ChunkSize; ++z)
                    for (int x = 0; x < ChunkSize; ++x)
                    {
                        const VoxelType t = p.TypeAt(x, y, z);
                        // Compares both ways, so bedrock missing from the floor row fails just as
                        // bedrock in another row does.
                        ASSERT_EQ(t == bedrock, wy == floor) << "at y " << wy;
                        if (wy > floor && wy < 4)
                        {
                            ASSERT_EQ(t, stone) << "at y " << wy;
                        }
                    }
            }
        }
    }
}

TEST(TerrainGeneratorMoreVoxels, OreWindowsTouchingAtTheDrawTakeOnlyTheFirst)
{
    const ChunkCoord coord{0, -2, 0};
    // Repeats the draw that decides the chunk's ore: the seed written by Flat, sampled at the
    // chunk's middle cell, here (8, -24, 8). A change to where or how the generator draws must be
    // made here too.
    const double r = SeededRandom(11).Value(ChunkOrigin(coord) + glm::ivec3(8));
    WorldContent content = Flat(4, 0, "");
    // Two windows that meet at the chunk's draw: [0, r] and [r, 1] (as floats enclosing r).
    const float up = std::nextafter(static_cast<float>(r), 2.0f), down = std::nextafter(static_cast<float>(r), -1.0f);
    // The two ores differ only in voxel and window; the remaining values are equal, so nothing but
    // the window decides between them. Rounding r to float can go either way, hence the
    // neighbouring floats on both sides.
    BiomeOre coal{content.voxels.TypeOf("coal_ore"), 0.0f, up, 0, 1000, 6, 6, 4, 4};
    BiomeOre iron{content.voxels.TypeOf("iron_ore"), down, 1.0f, 0, 1000, 6, 6, 4, 4};
    content.biomes[0].ores = {coal, iron};
    Painted p(content);
    p.Paint(coord);
    int coalCells = 0, ironCells = 0;
    for (int i = 0; i < ChunkVoxels; ++i)
    {
        coalCells += p.build.chunk.TypeAt(i) == coal.ore;
        ironCells += p.build.chunk.TypeAt(i) == iron.ore;
    }
    EXPECT_GT(coalCells, 0);
    EXPECT_EQ(ironCells, 0);
    // With the first window moved off the draw, the second takes it.
    content.biomes[0].ores[0].probabilityMax = down;
    content.biomes[0].ores[1].probabilityMin = down;
    // Painted keeps its own copy of the content, so the changed windows need a new one.
    Painted q(content);
    q.Paint(coord);
    int ironNow = 0;
    for (int i = 0; i < ChunkVoxels; ++i) ironNow += q.build.chunk.TypeAt(i) == iron.ore;
    EXPECT_GT(ironNow, 0);
}

TEST(TerrainGeneratorMoreVoxels, SameSeedSameWorldSummonsAndTreesOnWorkers)
{
    auto content = WorldContent::Load();
    ASSERT_TRUE(content);
    content->world.visibleDistance = 3;
    using Summon = std::tuple<std::string, float, float, float>;
    using Tree = std::tuple<int, int, int, int, int, int>;
    // Plays one complete start of a world and returns a hash of its voxels and light. Summons and
    // trees are kept in the order in which they are reported, so comparing the lists compares that
    // order too.
    auto run = [&](Stage::WorkerPool* workers, std::vector<Summon>& summons, std::vector<Tree>& trees) {
        Voxel::World world(*content, std::make_unique<TerrainGeneratorMoreVoxels>(), workers);
        world.SummonMob = [&](const std::string& kind, const glm::vec3& p) { summons.emplace_back(kind, p.x, p.y, p.z); };
        world.AddToTreeController = [&](int tree, int model, const ChunkCoord& c, int index, bool) {
            trees.emplace_back(tree, model, c.x, c.y, c.z, index);
        };
        const glm::vec3 start = content->world.startPosition;
        world.Start(start);
        // The clock is the run's own and moves by 1/60 s per update, so real time has no part in
        // the result. The number of updates may differ between the runs.
        double clock = 0.0;
        while (!world.IsInitialised()) world.Update(clock += 1.0 / 60.0, start);
        // Cells are folded in a fixed order of chunks and indices, because the hash depends on
        // order. The light is shifted by 16 bits to keep it apart from the type.
        std::uint64_t hash = 1469598103934665603ull;
        for (int cy = -3; cy <= 5; ++cy)
            for (int cz = -3; cz <= 3; ++cz)
                for (int cx = -3; cx <= 3; ++cx)
                    if (const Chunk* c = world.FindChunk({cx, cy, cz}))
                        for (int i = 0; i < ChunkVoxels; ++i)
                            hash = (hash ^ (c->Get(i).type | (c->Get(i).light << 16))) * 1099511628211ull;
        return hash;
    };
    std::vector<Summon> s1, s2;
    std::vector<Tree> t1, t2;
    Stage::Host host(Stage::HostOptions{.manualClock = true, .workers = 4});
    const auto h1 = run(nullptr, s1, t1);
    const auto h2 = run(&host.Workers(), s2, t2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(t1, t2);
    // Two empty lists would also be equal, so both kinds of report must have occurred.
    EXPECT_FALSE(s1.empty());
    EXPECT_FALSE(t1.empty());
}

TEST(TerrainGeneratorMoreVoxels, AColumnMadeTogetherIsItsChunksMadeOneByOne)
{
    // The column's noise is shared and each chunk takes what grows into it from the chunk
    // below as that chunk was painted; alone, a chunk computes both itself.
    auto content = WorldContent::Load();
    ASSERT_TRUE(content);
    TerrainGeneratorMoreVoxels painter;
    painter.Init(*content);
    ChunkGenerator generator(*content, painter);
    int compared = 0, withTrees = 0;
    for (const auto& [cx, cz] : {std::pair{0, 0}, {3, -2}, {-7, 5}, {11, 9}, {-20, -13}, {25, 2}})
    {
        std::vector<ChunkCoord> column;
        // Listed from the bottom up, so each chunk follows the one whose growth reaches into it.
        for (int y = -3; y <= 5; ++y) column.push_back({cx, y, cz});
        const std::vector<ChunkResult> together = generator.GenerateColumn(column);
        ASSERT_EQ(together.size(), column.size());
        for (std::size_t k = 0; k < column.size(); ++k)
        {
            const ChunkResult alone = generator.Generate(column[k]);
            const ChunkResult& t = together[k];
            // Results must come back in the order asked for, since the rest of the loop pairs them
            // by position.
            ASSERT_EQ(t.coord, column[k]);
            EXPECT_EQ(t.chunk.HasCells(), alone.chunk.HasCells());
            EXPECT_EQ(t.chunk.UniformLight(), alone.chunk.UniformLight());
            for (int i = 0; i < ChunkVoxels; ++i)
            {
                const VoxelCell a = alone.chunk.Get(i), b = t.chunk.Get(i);
                ASSERT_TRUE(a.type == b.type && a.light == b.light && a.content == b.content && a.opacity == b.opacity &&
                            a.flags == b.flags)
                    << cx << "," << column[k].y << "," << cz << " cell " << i;
            }
            for (int c = 0; c < 256; ++c) EXPECT_EQ(t.chunk.IsSkyColumn(c), alone.chunk.IsSkyColumn(c));
            ASSERT_EQ(t.trees.size(), alone.trees.size());
            for (std::size_t j = 0; j < t.trees.size(); ++j)
            {
                EXPECT_EQ(t.trees[j].root, alone.trees[j].root);
                EXPECT_EQ(t.trees[j].voxels, alone.trees[j].voxels);
            }
            ASSERT_EQ(t.summons.size(), alone.summons.size());
            for (std::size_t j = 0; j < t.summons.size(); ++j) EXPECT_EQ(t.summons[j].kind, alone.summons[j].kind);
            withTrees += t.trees.empty() ? 0 : 1;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 6 * 9);
    // Without one chunk that has trees, the comparison of trees above would have compared nothing.
    EXPECT_GT(withTrees, 0);
}

TEST(TerrainGeneratorMoreVoxels, AChunkLitOnItsOwnHasTheLightOfAFullRelightOfIt)
{
    // Generation lights each chunk alone with its own loop; the box relight is the reference.
    auto content = WorldContent::Load();
    ASSERT_TRUE(content);
    TerrainGeneratorMoreVoxels painter;
    painter.Init(*content);
    ChunkGenerator generator(*content, painter);
    LightEngine light(content->voxels);
    int lit = 0, partlyLit = 0;
    for (int place = 0; place < 40; ++place)
        for (int y = -3; y <= 4; ++y)
        {
            // Spreads 40 places over x from -30 to 30 and z from -29 to 29 without a random
            // source: place 9 gives 63 % 61 - 30 = -28 and 117 % 59 - 29 = 29.
            const ChunkCoord c{(place * 7) % 61 - 30, y, (place * 13) % 59 - 29};
            const ChunkResult r = generator.Generate(c);
            if (!r.chunk.HasCells()) continue;
            Chunk fresh(c);
            VoxelCell* cells = fresh.Cells();
            for (int i = 0; i < ChunkVoxels; ++i)
            {
                cells[i] = r.chunk.Get(i);
                // Cleared so that a match below can only come from the relight and not from the
                // copied value.
                cells[i].light = 0;
            }
            // The sky flags are kept per column and not in the cells, so copying the cells does
            // not bring them along.
            for (int column = 0; column < 256; ++column) fresh.SetSkyColumn(column, r.chunk.IsSkyColumn(column));
            // The box is this one chunk and the lookup gives null for its neighbours, so no light
            // enters from outside, just as when the chunk is generated alone.
            light.Relight(c, c, [&](const ChunkCoord& at) -> Chunk* { return at == c ? &fresh : nullptr; });
            bool between = false;
            for (int i = 0; i < ChunkVoxels; ++i)
            {
                ASSERT_EQ(fresh.Get(i).light, r.chunk.Get(i).light) << c.x << "," << c.y << "," << c.z << " cell " << i;
                // Cells in full sun or full dark agree easily. Partial sun shows that light really
                // had to spread, so such chunks are counted.
                const int sun = r.chunk.Get(i).Sun();
                between = between || (sun > 0 && sun < MaxLight);
            }
            ++lit;
            partlyLit += between ? 1 : 0;
        }
    EXPECT_GT(lit, 100);
    EXPECT_GT(partlyLit, 10); // light that spread sideways or through water and leaves
}
