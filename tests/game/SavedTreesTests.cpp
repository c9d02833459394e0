// Trees across a save, with the game's painter: a tree whose trunk stands in a
// chunk the player changed (saved) and whose crown grows into the unchanged
// chunk above (not saved, generated again after loading) is still one tree.
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldSave.h"
#include "tests/stage/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Voxel;
using World::TerrainGeneratorMoreVoxels;

namespace
{
const char* Voxels = R"({"voxels":[
  {"name":"stone"},{"name":"grass_block"},{"name":"sand"},{"name":"water","content":0,"opacity":2,"isWater":true},
  {"name":"bedrock","resistancePoints":255},{"name":"oak_log","isLog":true,"tree":"oak"},
  {"name":"oak_leaves","isLeave":true,"opacity":1,"tree":"oak"}]})";
const char* Trees = R"({"trees":[{"name":"oak","voxels":[[0,1,0,"oak_log"],[0,2,0,"oak_log"],[0,3,0,"oak_log"],
  [0,4,0,"oak_log"],[0,5,0,"oak_leaves"],[1,4,0,"oak_leaves"]]}]})";

// Flat ground at 13, an oak on every column the painter may root one: trunks cross from layer 0
// (rows 14, 15) into layer 1 (rows 16, 17, the crown above).
WorldContent Forest()
{
    WorldContent content;
    const std::string biomes = R"({"biomes":[{"name":"b","voxelTop":"grass_block","voxelDirt":"stone",)"
                               R"("treeDensity":1,"trees":[{"tree":"oak","probability":1}]}]})";
    const std::string world = R"({"seed":11,"minHeight":-40,"maxHeight":60,"defaultBiome":"b","waterVoxel":"water",
        "shoreVoxel":"sand","bedrockVoxel":"bedrock","heightAmplitude":0,"visibleDistance":2,"enableTrees":true,
        "waterLevel":0,"baseHeight":13.5})";
    EXPECT_TRUE(content.LoadFromText(Voxels, Trees, biomes, world));
    return content;
}

// The game's tree registry as far as the save needs it: tree index by voxel.
struct Registry
{
    std::map<std::pair<std::uint64_t, int>, int> byVoxel;
    void Attach(Voxel::World& world)
    {
        world.AddToTreeController = [this](int tree, int, const ChunkCoord& c, int index, bool) {
            byVoxel[{ChunkKey(c), index}] = tree;
        };
        world.GetTreeIndex = [this](const ChunkCoord& c, int index, const VoxelDefinition&) {
            auto it = byVoxel.find({ChunkKey(c), index});
            return it == byVoxel.end() ? NoTree : it->second;
        };
    }
    int At(const glm::ivec3& cell) const
    {
        auto it = byVoxel.find({ChunkKey(ChunkOfCell(cell)), IndexOfCell(cell)});
        return it == byVoxel.end() ? -100 : it->second;
    }
};

void Stream(Voxel::World& world)
{
    world.Start({8.0f, 14.0f, 8.0f});
    world.Update(0.0, {8.0f, 14.0f, 8.0f});
    world.Update(0.0, {8.0f, 14.0f, 8.0f});
    ASSERT_TRUE(world.IsInitialised());
}
} // namespace

TEST(SavedTrees, ACrownGeneratedAgainOverASavedTrunkJoinsTheTrunksTree)
{
    StageTests::TempDir dir;
    const std::string path = (dir / "world.db").string();
    const WorldContent content = Forest();
    const VoxelType log = content.voxels.TypeOf("oak_log");
    std::map<std::pair<int, int>, int> trunks; // column -> tree index, before saving
    {
        Voxel::World a(content, std::make_unique<TerrainGeneratorMoreVoxels>());
        Registry registry;
        registry.Attach(a);
        Stream(a);
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                if (a.GetVoxelAtCell({x, 15, z}).type == log && a.GetVoxelAtCell({x, 16, z}).type == log)
                {
                    ASSERT_EQ(registry.At({x, 15, z}), registry.At({x, 16, z}));
                    trunks[{x, z}] = registry.At({x, 15, z});
                }
        ASSERT_FALSE(trunks.empty());
        a.SetVoxel({3, 2, 3}, content.voxels.TypeOf("stone")); // the trunks' chunk is changed, the crowns' is not
        ASSERT_FALSE(a.FindChunk({0, 1, 0})->IsModified());
        ASSERT_TRUE(a.SaveGame(path));
    }
    Voxel::World b(content, std::make_unique<TerrainGeneratorMoreVoxels>());
    Registry registry;
    registry.Attach(b);
    ASSERT_TRUE(b.LoadGame(path));
    Stream(b);
    for (const auto& [column, tree] : trunks)
    {
        const auto [x, z] = column;
        SCOPED_TRACE("column " + std::to_string(x) + ", " + std::to_string(z));
        EXPECT_EQ(registry.At({x, 15, z}), tree) << "the saved trunk keeps its tree";
        EXPECT_EQ(registry.At({x, 16, z}), tree) << "the crown generated again joins it";
    }
    // A tree generated after loading is numbered after every saved one.
    int greatest = -1;
    for (const auto& [column, tree] : trunks) greatest = std::max(greatest, tree);
    EXPECT_GT(b.TreeCounter(), greatest);
}
