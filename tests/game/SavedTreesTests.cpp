// Trees across a save, with the game's painter: a tree whose trunk stands in a
// chunk the player changed (saved) and whose crown grows into the unchanged
// chunk above (not saved, generated again after loading) is still one tree.
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "game/World/TreeController.h"
#include "platform/stage/core/Random.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldSave.h"
#include "tests/stage/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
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

// Flat ground at 13 (unless said), an oak on every column the painter may root one: trunks cross from
// layer 0 (rows 14, 15) into layer 1 (rows 16, 17, the crown above).
WorldContent Forest(int ground = 13)
{
    WorldContent content;
    const std::string biomes = R"({"biomes":[{"name":"b","voxelTop":"grass_block","voxelDirt":"stone",)"
                               R"("treeDensity":1,"trees":[{"tree":"oak","probability":1}]}]})";
    const std::string world = R"({"seed":11,"minHeight":-40,"maxHeight":60,"defaultBiome":"b","waterVoxel":"water",
        "shoreVoxel":"sand","bedrockVoxel":"bedrock","heightAmplitude":0,"visibleDistance":2,"enableTrees":true,
        "waterLevel":0,"baseHeight":)" + std::to_string(ground) + ".5}";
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

namespace
{
// A world of the forest with the game's own tree registry.
struct Game
{
    explicit Game(const WorldContent& content)
        : world(content, std::make_unique<TerrainGeneratorMoreVoxels>()), trees(world, [] { return 0.0; }, random)
    {
    }
    // The tree a cell is registered with (-1: none), as a log or as a leaf.
    int TreeAt(const glm::ivec3& cell) const
    {
        const ChunkCoord c = ChunkOfCell(cell);
        const int i = IndexOfCell(cell);
        for (const int tree : trees.TreeIndices())
        {
            for (const auto* list : {trees.Logs(tree), trees.Leaves(tree)})
                if (list)
                    for (const auto& v : *list)
                        if (v.chunk == c && v.voxelIndex == i) return tree;
        }
        return -1;
    }
    Stage::Random random{3};
    Voxel::World world;
    World::TreeController trees;
};
} // namespace

TEST(SavedTrees, EveryPartOfATreeAcrossTwoChunksComesBackWithTheGamesRegistryWhicheverChunkWasSaved)
{
    // The forest's oaks stand on the ground: four logs, a leaf on top and one beside the top log. On ground
    // at 13 the trunks cross from layer 0 into layer 1; on ground at 11 only the top leaves lie in layer 1.
    // One chunk of the trees is changed (saved), the other is not (generated again after loading); in one
    // case the crowns' chunk was already dropped when the game saved (the player had gone far away; the
    // changed chunk stays). Every tree voxel comes back, in the tree it was in.
    struct Case
    {
        const char* name;
        int ground;
        glm::ivec3 changed; // the cell set to stone
        bool dropBeforeSaving;
    };
    const Case cases[] = {
        {"the trunks' chunk changed", 13, {3, 2, 3}, false},
        {"the crowns' chunk changed", 13, {3, 30, 3}, false},
        {"the chunk of the top leaves changed", 11, {3, 30, 3}, false},
        {"the trunks' chunk changed, the crowns' dropped before the save", 13, {3, 2, 3}, true},
        {"the chunk of the top leaves changed, the trunks' dropped before the save", 11, {3, 30, 3}, true},
    };
    struct Cell
    {
        glm::ivec3 at;
        VoxelType type;
        int tree;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const WorldContent content = Forest(c.ground);
        StageTests::TempDir dir;
        const std::string path = (dir / "world.db").string();
        std::vector<Cell> before;
        {
            Game a(content);
            Stream(a.world);
            for (int y = c.ground + 1; y <= c.ground + 5; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        if (const VoxelType t = a.world.GetVoxelAtCell({x, y, z}).type; t != AirVoxel)
                            before.push_back({{x, y, z}, t, a.TreeAt({x, y, z})});
            // Trees in both layers.
            ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const Cell& v) { return v.at.y == 15 && v.tree >= 0; }));
            ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const Cell& v) { return v.at.y == 16 && v.tree >= 0; }));
            a.world.SetVoxel(c.changed, content.voxels.TypeOf("stone"));
            if (c.dropBeforeSaving)
            {
                const glm::vec3 far{16.0f * 40, 14.0f, 8.0f};
                for (int i = 0; i < 4; ++i) a.world.Update(0.0, far);
                const ChunkCoord kept = ChunkOfCell(c.changed);
                ASSERT_EQ(a.world.FindChunk({0, 1 - kept.y, 0}), nullptr);
                ASSERT_NE(a.world.FindChunk(kept), nullptr);
            }
            ASSERT_TRUE(a.world.SaveGame(path));
        }
        Game b(content);
        ASSERT_TRUE(b.world.LoadGame(path));
        Stream(b.world);
        int wrong = 0;
        for (const Cell& v : before)
        {
            const VoxelType now = b.world.GetVoxelAtCell(v.at).type;
            const int tree = b.TreeAt(v.at);
            if (now == v.type && tree == v.tree) continue;
            if (++wrong <= 5)
                ADD_FAILURE() << "at " << v.at.x << "," << v.at.y << "," << v.at.z << ": type " << static_cast<int>(now) << " (was "
                              << static_cast<int>(v.type) << "), tree " << tree << " (was " << v.tree << ")";
        }
        EXPECT_EQ(wrong, 0) << "of " << before.size() << " tree voxels";
    }
}
