// The tree registry: registration, felling with the leaves' timed fall and their
// weighted drops, and tree membership across a save with the clean-up after loading.
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "game/World/TreeController.h"
#include "platform/stage/core/Random.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldSave.h"
#include "tests/stage/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Voxel;
using World::TreeController;
using World::WeightedSelectionError;
using World::WeightedSelectionIndex;
using World::WeightedSelectionIndexOfDraw;

namespace
{
const char* Voxels = R"({"voxels":[
  {"name":"stone"},{"name":"grass_block"},{"name":"sand"},{"name":"water","content":0,"opacity":2,"isWater":true},
  {"name":"bedrock","resistancePoints":255},{"name":"oak_log","isLog":true,"tree":"oak"},
  {"name":"oak_leaves","isLeave":true,"opacity":1,"tree":"oak"}]})";

// An oak of three logs and `leaves` leaves (at most 49, one layer above the trunk), dropping a sapling
// and an apple with the chances given.
std::string Trees(int leaves, const std::string& chances)
{
    // The trunk takes rows 1 to 3 above the root and the leaves row 4, filled along x first and
    // then z, starting at (-3, 4, -3). LeavesStanding walks the same order, so the two must be
    // changed together.
    std::string voxels = R"([0,1,0,"oak_log"],[0,2,0,"oak_log"],[0,3,0,"oak_log"])";
    int n = 0;
    for (int z = -3; z <= 3 && n < leaves; ++z)
        for (int x = -3; x <= 3 && n < leaves; ++x, ++n)
            voxels += ",[" + std::to_string(x) + ",4," + std::to_string(z) + R"(,"oak_leaves"])";
    // The chances stand in the order of the drop items, and what they leave of 100 is the weight
    // of no drop: [5,10] leaves 85.
    return R"({"trees":[{"name":"oak","voxels":[)" + voxels +
           R"(],"dropItems":["sapling_oak","apple"],"randomDropItems":)" + chances + "}]}";
}

WorldContent Flat(int leaves, const std::string& chances = "[5,10]")
{
    WorldContent content;
    const std::string biomes = R"({"biomes":[{"name":"b","voxelTop":"grass_block","voxelDirt":"stone"}]})";
    // Generated trees are switched off, so the trees put by the tests are the only ones. The
    // height of 3.5 puts the surface in row 3, the row of Root.
    const std::string world =
        R"({"seed":11,"minHeight":-40,"maxHeight":60,"defaultBiome":"b","waterVoxel":"water",
        "shoreVoxel":"sand","bedrockVoxel":"bedrock","heightAmplitude":0,"visibleDistance":2,"enableTrees":false,
        "waterLevel":0,"baseHeight":3.5})";
    EXPECT_TRUE(content.LoadFromText(Voxels, Trees(leaves, chances), biomes, world));
    return content;
}

// A world with its tree registry on a clock the test moves.
struct Forest
{
    // The registry reads the time through a lambda that holds this, so a Forest must stay where it
    // was built and not be copied or moved.
    explicit Forest(const WorldContent& content)
        : world(content, std::make_unique<World::TerrainGeneratorMoreVoxels>()),
          trees(
              world, [this] { return now; }, random)
    {
        trees.dropItem = [this](const std::string& item, const glm::vec3&) { drops.push_back(item); };
    }
    // Frames of 1/60 s up to the time t.
    void RunTo(double t)
    {
        // The last frame is cut short to end exactly at t, so the tests can check a precise time.
        // A time already reached runs no frame.
        while (now < t)
        {
            now = std::min(t, now + 1.0 / 60.0);
            trees.Update();
        }
    }
    VoxelType At(const glm::ivec3& cell) const { return world.GetVoxelAtCell(cell).type; }
    // Counts the first `count` leaf places of the model that still hold a voxel. Any voxel counts,
    // not just a leaf.
    int LeavesStanding(const glm::ivec3& root, int count) const
    {
        int n = 0, i = 0;
        for (int z = -3; z <= 3 && i < count; ++z)
            for (int x = -3; x <= 3 && i < count; ++x, ++i)
                if (At(root + glm::ivec3(x, 4, z)) != AirVoxel) ++n;
        return n;
    }

    // The clock, the random source and the world are declared before the registry because it is
    // built from them, and so they also outlive it.
    double now = 0.0;
    Stage::Random random{7};
    Voxel::World world;
    TreeController trees;
    std::vector<std::string> drops;
};

// The root is the ground cell. Logs stand in rows 4 to 6 and leaves in row 7, with x and z at most
// 3 away, so the whole tree lies within one chunk.
const glm::ivec3 Root{8, 3, 8};
} // namespace

TEST(TreeController, OnlyTheLastLogOfATreeStartsItsLeavesFalling)
{
    const auto content = Flat(9);
    Forest f(content);
    const int tree = f.world.PutTree(Root, 0);
    ASSERT_EQ(tree, 0);
    ASSERT_EQ(f.trees.Logs(tree)->size(), 3u);
    ASSERT_EQ(f.trees.Leaves(tree)->size(), 9u);
    EXPECT_EQ(f.trees.Model(tree), 0);

    ASSERT_TRUE(f.world.DestroyVoxel(Root + glm::ivec3(0, 1, 0)));
    ASSERT_TRUE(f.world.DestroyVoxel(Root + glm::ivec3(0, 2, 0)));
    // Longer than the 10 s of a fall, so a fall started too early would have ended by now.
    f.RunTo(12.0);
    EXPECT_FALSE(f.trees.IsFalling(tree));
    EXPECT_EQ(f.LeavesStanding(Root, 9), 9) << "two logs of three change nothing";

    ASSERT_TRUE(f.world.DestroyVoxel(Root + glm::ivec3(0, 3, 0)));
    EXPECT_TRUE(f.trees.IsFalling(tree));
    // The list of logs goes with its last log, and Logs then gives null instead of an empty list.
    EXPECT_EQ(f.trees.Logs(tree), nullptr);
    f.RunTo(22.0);
    EXPECT_EQ(f.LeavesStanding(Root, 9), 0) << "10 s after the last log, every leaf has fallen";
    f.RunTo(22.0 + 1.0 / 60.0); // the fall ends in the frame after its last batch
    EXPECT_FALSE(f.trees.IsFalling(tree));
    EXPECT_EQ(f.trees.Leaves(tree), nullptr);
}

TEST(TreeController, FortyOneLeavesFallInRegistrationOrderOverTenSeconds)
{
    const auto content = Flat(41);
    Forest f(content);
    const int tree = f.world.PutTree(Root, 0);
    // A copy, because the registry gives up its list when the fall ends and the leaves are still
    // looked up after that.
    const auto leaves = *f.trees.Leaves(tree);
    ASSERT_EQ(leaves.size(), 41u);
    auto standing = [&](std::size_t i)
    { return f.world.FindChunk(leaves[i].chunk)->TypeAt(leaves[i].voxelIndex) != AirVoxel; };
    for (int y = 1; y <= 3; ++y)
        f.world.DestroyVoxel(Root + glm::ivec3(0, y, 0));
    EXPECT_FALSE(standing(0)) << "the first leaf falls at once";
    EXPECT_TRUE(standing(1));
    // The first leaf falls at 0 s and the other 40 share 10 s, one each 0.25 s. At 2.5 s ten more
    // have fallen, which makes indices 0 to 10.
    f.RunTo(2.5);
    for (std::size_t i = 0; i <= 10; ++i)
        EXPECT_FALSE(standing(i)) << "leaf " << i;
    for (std::size_t i = 11; i < leaves.size(); ++i)
        EXPECT_TRUE(standing(i)) << "leaf " << i;
    f.RunTo(10.0);
    for (std::size_t i = 0; i < leaves.size(); ++i)
        EXPECT_FALSE(standing(i)) << "leaf " << i;
}

TEST(TreeController, ALeafBrokenByHandBeforeTheFallDropsNothing)
{
    const auto content = Flat(2, "[100,0]"); // every standing leaf drops a sapling
    Forest f(content);
    const int tree = f.world.PutTree(Root, 0);
    const auto first = (*f.trees.Leaves(tree))[0];
    // Taken away while the trunk still stands, so its place is already empty when its turn in the
    // fall comes.
    ASSERT_TRUE(f.world.FastDestroy(first.chunk, first.voxelIndex, true));
    for (int y = 1; y <= 3; ++y)
        f.world.DestroyVoxel(Root + glm::ivec3(0, y, 0));
    f.RunTo(11.0);
    // One drop from two leaves: a chance of 100 makes the standing leaf certain to drop, and the
    // broken one adds nothing.
    EXPECT_EQ(f.drops, std::vector<std::string>{"sapling_oak"});
}

TEST(TreeController, AnUnregisteredLogChangesNothing)
{
    const auto content = Flat(4);
    Forest f(content);
    const int tree = f.world.PutTree(Root, 0);
    const glm::ivec3 placed{2, 4, 2};
    // The same voxel type as the trunk's, but placed by hand and so without a tree index. Breaking
    // it must not be taken for felling.
    ASSERT_TRUE(f.world.PlaceVoxel(placed, content.voxels.TypeOf("oak_log")));
    ASSERT_TRUE(f.world.DestroyVoxel(placed));
    EXPECT_EQ(f.trees.Logs(tree)->size(), 3u);
    EXPECT_FALSE(f.trees.IsFalling(tree));
}

struct WeightCase
{
    std::vector<float> weights; // the model's chances with the no-drop weight after them
    int weightSum;
    std::vector<int> picks; // how many of the draws 0..weightSum-1 pick each index
};

class WeightedPick : public testing::TestWithParam<WeightCase>
{
};

TEST_P(WeightedPick, EveryDrawPicksByTruncatedWeight)
{
    const auto& c = GetParam();
    std::vector<int> picks(c.weights.size(), 0);
    // Goes through each possible draw once, so the picks are exact counts and no statistics.
    // Weights of 2.5, 10 and 87.5 truncate to 2, 10 and 87, which is why their sum is 99 and not
    // 100.
    for (int draw = 0; draw < c.weightSum; ++draw)
        ++picks[static_cast<std::size_t>(WeightedSelectionIndexOfDraw(
            c.weights, c.weightSum, [](float w) { return static_cast<int>(w); }, draw))];
    EXPECT_EQ(picks, c.picks);
}

// The sum is part of the test's name, and gtest needs unique names, so a further case needs a sum
// of its own.
INSTANTIATE_TEST_SUITE_P(TreeController, WeightedPick,
                         testing::Values(WeightCase{{5.0f, 10.0f, 85.0f}, 100, {5, 10, 85}},
                                         WeightCase{{2.5f, 10.0f, 87.5f}, 99, {2, 10, 87}}),
                         [](const testing::TestParamInfo<WeightCase>& info)
                         { return "WeightSum" + std::to_string(info.param.weightSum); });

TEST(TreeController, DropsFollowTheWeightsOverSeededDraws)
{
    // 100 falling leaves' worth of draws with the drop table [5, 10]: each draw picks what its value says.
    Stage::Random random(3), replay(3);
    const std::vector<float> weights{5.0f, 10.0f, 85.0f};
    auto truncate = [](float w) { return static_cast<int>(w); };
    for (int i = 0; i < 100; ++i)
    {
        // Both sources start from the same seed, so this one foretells the draw made inside
        // WeightedSelectionIndex. That holds only while the function makes this one draw per call;
        // a second one would put the two out of step.
        const int draw = replay.Range(0, 100);
        // The limits are running sums of the weights: 0 to 4 picks the first item, 5 to 14 the
        // second, and 15 to 99 nothing.
        const int expected = draw < 5 ? 0 : draw < 15 ? 1 : 2;
        EXPECT_EQ(WeightedSelectionIndex(weights, 100, truncate, random), expected) << "draw " << draw;
    }
}

TEST(TreeController, WeightedSelectionRefusesWhatItCannotPick)
{
    auto truncate = [](float w) { return static_cast<int>(w); };
    struct Case
    {
        std::vector<float> weights;
        int weightSum;
        const char* message;
        const char* argument;
    };
    const Case cases[] = {
        {{1.0f}, 0, "WeightSum should be a positive value", "weightSum"},
        {{}, 10, "Cannot perform selection on an empty collection", ""},
        {{1.0f, 1.0f},
         5,
         "Weighted selection exceeded indexable range. Is your weightSum correct?",
         "weightSum"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        bool thrown = false;
        try
        {
            // Uses the greatest draw the sum allows, raised to 0 when the sum is 0. For weights 1
            // and 1 with a sum of 5 that is draw 4, which lies past both weights.
            WeightedSelectionIndexOfDraw(c.weights, c.weightSum, truncate, std::max(c.weightSum - 1, 0));
        }
        catch (const WeightedSelectionError& e)
        {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.Argument(), c.argument);
            thrown = true;
        }
        // Without this a call that throws nothing would pass unnoticed, since the checks stand in
        // the handler.
        EXPECT_TRUE(thrown);
    }
}

TEST(TreeController, SavedTreesAreRegisteredAgainWithTheirIndex)
{
    StageTests::TempDir dir;
    const std::string path = (dir / "world.db").string();
    const auto content = Flat(4);
    {
        // The inner scope ends the first world before the second one loads its file.
        Forest f(content);
        // The counter holds the last index used, so the next tree gets 7. An index other than 0
        // shows that it is read from the save and not counted anew.
        f.world.SetTreeCounter(6);
        ASSERT_EQ(f.world.PutTree(Root, 0), 7);
        ASSERT_TRUE(f.world.SaveGame(path));
    }
    Forest g(content);
    ASSERT_TRUE(g.world.LoadGame(path));
    ASSERT_NE(g.trees.Logs(7), nullptr);
    EXPECT_EQ(g.trees.Logs(7)->size(), 3u);
    EXPECT_EQ(g.trees.Leaves(7)->size(), 4u);
    EXPECT_EQ(g.trees.Model(7), 0);
    EXPECT_EQ(g.world.TreeCounter(), 8) << "the counter is rebuilt from the greatest saved index";
    // Loading left the counter at 8, so the next tree gets 9 and cannot share an index with the
    // loaded one.
    EXPECT_EQ(g.world.PutTree({2, 3, 2}, 0), 9);
}

TEST(TreeController, LoadingRemovesTreesThatLostTheirLogsOrTheirLeaves)
{
    StageTests::TempDir dir;
    const std::string path = (dir / "world.db").string();
    const auto content = Flat(4);
    const glm::ivec3 other{2, 3, 2};
    {
        Forest f(content);
        ASSERT_EQ(f.world.PutTree(Root, 0), 0);  // saved with leaves only
        ASSERT_EQ(f.world.PutTree(other, 0), 1); // saved with logs only
        // Replaces the lookup used for saving, so that chosen voxels are written without their
        // tree. The voxels themselves are still saved, which gives a file with two half trees.
        f.world.GetTreeIndex = [&](const ChunkCoord& c, int i, const VoxelDefinition& d)
        {
            const int tree =
                d.isLog ? f.trees.GetTreeIndexFromLog(c, i) : f.trees.GetTreeIndexFromLeave(c, i);
            if (tree == 0 && d.isLog) return NoTree; // kept as a plain log
            if (tree == 1 && d.isLeave) return NoTree;
            return tree;
        };
        ASSERT_TRUE(f.world.SaveGame(path));
    }
    Forest g(content);
    ASSERT_TRUE(g.world.LoadGame(path));
    EXPECT_EQ(g.LeavesStanding(Root, 4), 0) << "leaves without logs are removed";
    EXPECT_NE(g.At(Root + glm::ivec3(0, 1, 0)), AirVoxel) << "a log of no tree stays";
    for (int y = 1; y <= 3; ++y)
        EXPECT_EQ(g.At(other + glm::ivec3(0, y, 0)), AirVoxel) << "logs without leaves go";
    EXPECT_EQ(g.LeavesStanding(other, 4), 4) << "leaves of no tree stay";
    // Both halves are gone from the registry too, so what is left standing belongs to no tree.
    EXPECT_TRUE(g.trees.TreeIndices().empty());
}

TEST(TreeController, SavingDuringAFallLeavesTheRemainingLeavesOut)
{
    StageTests::TempDir dir;
    const std::string path = (dir / "world.db").string();
    const auto content = Flat(20, "[100,0]");
    {
        Forest f(content);
        ASSERT_EQ(f.world.PutTree(Root, 0), 0);
        for (int y = 1; y <= 3; ++y)
            f.world.DestroyVoxel(Root + glm::ivec3(0, y, 0));
        f.RunTo(5.0);
        // Makes sure that the save really happens in the middle of the fall; with no leaf left the
        // test would show nothing.
        ASSERT_GT(f.LeavesStanding(Root, 20), 0);
        ASSERT_TRUE(f.world.SaveGame(path));
    }
    Forest g(content);
    ASSERT_TRUE(g.world.LoadGame(path));
    EXPECT_EQ(g.LeavesStanding(Root, 20), 0);
    // Well past the length of a fall, so a drop still waiting for its time would have come by
    // then.
    g.RunTo(20.0);
    EXPECT_TRUE(g.drops.empty()) << "leaves left out of the save drop nothing";
}

TEST(TreeController, ATreeWhoseChunkIsDroppedIsForgotten)
{
    const auto content = Flat(4);
    Forest f(content);
    const int tree = f.world.PutTree(Root, 0);
    // The event is raised by hand for the chunk that holds the whole tree. The registry must
    // forget logs and leaves together, and losing the logs in this way must not start a fall.
    f.world.onChunkDropped.Invoke(ChunkOfCell(Root + glm::ivec3(0, 1, 0)));
    EXPECT_EQ(f.trees.Logs(tree), nullptr);
    EXPECT_EQ(f.trees.Leaves(tree), nullptr);
    EXPECT_FALSE(f.trees.IsFalling(tree));
}
