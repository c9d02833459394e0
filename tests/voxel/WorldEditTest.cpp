/*
 * Edits a small flat world and checks both the resulting cells and the events raised on the way.
 * The fixture starts the world, updates it until it is initialised and records destroyed and
 * under-destroyed events as lines of text in the order they arrive. The tests compare these with
 * lines built from cell indices. The time given to Update is absolute, not a step, and damage
 * heals by it, so the times within a test must grow.
 */
#include "VoxelFixtures.h"

#include <vector>

using namespace Voxel;
using namespace VoxelTest;

namespace
{
struct EditFixture : ::testing::Test
{
    std::unique_ptr<World> world = FlatWorldInstance(2);
    std::vector<std::string> events;
    void SetUp() override
    {
        world->Start({8.0f, 5.0f, 8.0f});
        // Both updates are at time 0, so the tests start with no time passed; the assert below
        // stops a test whose world is not ready.
        world->Update(0.0, {8.0f, 5.0f, 8.0f});
        world->Update(0.0, {8.0f, 5.0f, 8.0f});
        ASSERT_TRUE(world->IsInitialised());
        world->onVoxelDestroyed.Add(Stage::Delegate<void(const ChunkCoord&, int, VoxelType)>::Unique(
            [this](const ChunkCoord& c, int i, VoxelType t) {
                events.push_back("destroyed " + std::to_string(i) + " " + world->Definitions().Get(t).name + " in " +
                                 std::to_string(c.y));
            }));
        world->onVoxelUnderDestroyed.Add(Stage::Delegate<void(const ChunkCoord&, int)>::Unique(
            [this](const ChunkCoord& c, int i) {
                // Raised before the voxel below goes, after vegetation above was removed.
                const glm::ivec3 cell = CellOf(c, i);
                // The event carries the cell above the voxel being destroyed, so "above" reads
                // that cell and "below" the voxel itself.
                events.push_back("under " + std::to_string(i) + " above=" +
                                 world->Definitions().Get(world->GetVoxelAtCell(cell).type).name + " below=" +
                                 world->Definitions().Get(world->GetVoxelAtCell(cell - glm::ivec3(0, 1, 0)).type).name);
            }));
    }
};
} // namespace

TEST_F(EditFixture, PlaceOnlyIntoFreeCells)
{
    const VoxelType stone = Type(*world, "stone");
    std::vector<ChunkCoord> changed;
    world->onChunkChanged.Add(Stage::Delegate<void(const ChunkCoord&)>::Unique([&](const ChunkCoord& c) { changed.push_back(c); }));
    EXPECT_TRUE(world->PlaceVoxel({0, 5, 7}, stone));
    // On the chunk's x = 0 face: the neighbour across it changes look too.
    EXPECT_EQ(changed, (std::vector<ChunkCoord>{{0, 0, 0}, {-1, 0, 0}}));
    EXPECT_FALSE(world->PlaceVoxel({0, 5, 7}, stone));
    EXPECT_FALSE(world->PlaceVoxel({0, 4, 7}, stone)); // ground
    EXPECT_TRUE(world->PlaceVoxel({0, 6, 7}, Type(*world, "grass")));
    EXPECT_TRUE(world->PlaceVoxel({0, 6, 7}, stone)); // vegetation gives way
    EXPECT_EQ(world->GetVoxelAtCell({0, 6, 7}).type, stone);
    // Counts successful writes rather than cells: the two refused placements add nothing, while
    // the cell at y = 6 counts twice.
    EXPECT_EQ(world->ChangedVoxelCount(), 3u);
    EXPECT_EQ(world->FindChunk({0, 0, 0})->ChangedVoxels(), 3u);
    EXPECT_TRUE(world->FindChunk({0, 0, 0})->IsModified());
    EXPECT_FALSE(world->FindChunk({1, 0, 0})->IsModified());
}

// The first 3 points have healed by time 4, so the second hit leaves 1 of 4 again. One second
// later that damage still stands, and a hit of 1 destroys the voxel.
TEST_F(EditFixture, DamageBreaksAtResistanceAndRecoversWhenLeftAlone)
{
    const glm::ivec3 cell{3, 3, 3}; // stone, resistance 4
    EXPECT_EQ(world->DamageVoxel(cell, 3), DamageResult::Damaged);
    world->Update(4.0, {8.0f, 5.0f, 8.0f}); // longer than the damage duration (3 s)
    EXPECT_EQ(world->DamageVoxel(cell, 3), DamageResult::Damaged);
    world->Update(5.0, {8.0f, 5.0f, 8.0f});
    EXPECT_EQ(world->DamageVoxel(cell, 1), DamageResult::Destroyed);
    EXPECT_EQ(world->GetVoxelAtCell(cell).type, AirVoxel);
    EXPECT_EQ(events.back(), "destroyed " + std::to_string(IndexOfCell(cell)) + " stone in 0");

    // The bottom layer is bedrock: a hit of 1000 exceeds its 255 points and still does nothing.
    EXPECT_EQ(world->DamageVoxel({3, -32, 3}, 1000), DamageResult::Unbreakable);
    EXPECT_EQ(world->DamageVoxel({3, 10, 3}, 5), DamageResult::None); // air
    EXPECT_EQ(world->DamageVoxel({3, 2, 3}, 0), DamageResult::None);
}

TEST_F(EditFixture, TheWorldReportsWhatAHitVoxelHasLeftUntilItHeals)
{
    const glm::ivec3 cell{3, 3, 3}; // stone, resistance 4
    EXPECT_EQ(world->GetVoxelDamage(cell).left, 4);
    EXPECT_EQ(world->GetVoxelDamage(cell).resistance, 4);
    EXPECT_FLOAT_EQ(world->GetVoxelDamage(cell).Broken(), 0.0f);
    ASSERT_EQ(world->DamageVoxel(cell, 1), DamageResult::Damaged);
    world->Update(1.0, {8.0f, 5.0f, 8.0f});
    ASSERT_EQ(world->DamageVoxel(cell, 2), DamageResult::Damaged);
    // Hits of 1 and 2 add up: 1 of 4 is left, so 3/4 is broken.
    EXPECT_EQ(world->GetVoxelDamage(cell).left, 1);
    EXPECT_FLOAT_EQ(world->GetVoxelDamage(cell).Broken(), 0.75f);
    // The first hit is 3.5 s old but the last only 2.5 s, so a new hit restarts the wait for the
    // whole damage. At 4.5 the last is 3.5 s old and all of it heals.
    world->Update(3.5, {8.0f, 5.0f, 8.0f}); // within the damage duration of the last hit
    EXPECT_EQ(world->GetVoxelDamage(cell).left, 1);
    world->Update(4.5, {8.0f, 5.0f, 8.0f}); // left alone longer than that: whole again
    EXPECT_EQ(world->GetVoxelDamage(cell).left, 4);

    // Cells hits cannot break have nothing to report.
    for (const glm::ivec3 c : {glm::ivec3{3, 10, 3}, glm::ivec3{3, -32, 3}})
    {
        EXPECT_EQ(world->GetVoxelDamage(c).resistance, 0) << c.y;
        EXPECT_FLOAT_EQ(world->GetVoxelDamage(c).Broken(), 0.0f) << c.y;
    }
    // A voxel written over starts whole.
    ASSERT_EQ(world->DamageVoxel({4, 3, 3}, 3), DamageResult::Damaged);
    // The same type is written back, so it is the write that clears the damage and not a change of
    // type.
    ASSERT_TRUE(world->SetVoxel({4, 3, 3}, world->GetVoxelAtCell({4, 3, 3}).type));
    EXPECT_EQ(world->GetVoxelDamage({4, 3, 3}).left, 4);
}

TEST_F(EditFixture, DestroyClearsVegetationAboveThenRaisesUnderDestroyed)
{
    ASSERT_TRUE(world->PlaceVoxel({3, 5, 3}, Type(*world, "grass")));
    events.clear();
    EXPECT_EQ(world->DamageVoxel({3, 4, 3}, 100), DamageResult::Destroyed);
    // Two lines only: removing the grass on top raises no destroyed event of its own.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "under " + std::to_string(IndexOfCell({3, 5, 3})) + " above=air below=grass_block");
    EXPECT_EQ(events[1], "destroyed " + std::to_string(IndexOfCell({3, 4, 3})) + " grass_block in 0");
    // The cell above in another chunk: the event names that chunk.
    events.clear();
    // y = 15 is the top layer of its chunk, so the cell above is in the next one. With the wrong
    // chunk in the event, the listener would look up another cell and not find stone below.
    ASSERT_TRUE(world->SetVoxel({3, 15, 3}, Type(*world, "stone")));
    EXPECT_TRUE(world->DestroyVoxel({3, 15, 3}));
    EXPECT_EQ(events[0], "under " + std::to_string(IndexOfCell({3, 16, 3})) + " above=air below=stone");
}

TEST_F(EditFixture, FastDestroyTellsTheTreeRegistryOnlyOfLogsWhenAsked)
{
    std::vector<int> removed;
    world->RemoveLogs = [&](const ChunkCoord&, int index) { removed.push_back(index); };
    // A log, a leaf and a second log in one column. Only the first log is both a log and destroyed
    // with the flag set, so it alone is reported.
    const int log = IndexOfCell({2, 5, 2}), leaf = IndexOfCell({2, 6, 2}), log2 = IndexOfCell({2, 7, 2});
    world->SetVoxel({2, 5, 2}, Type(*world, "oak_log"));
    world->SetVoxel({2, 6, 2}, Type(*world, "oak_leaves"));
    world->SetVoxel({2, 7, 2}, Type(*world, "oak_log"));
    EXPECT_TRUE(world->FastDestroy({0, 0, 0}, leaf, true));
    EXPECT_TRUE(world->FastDestroy({0, 0, 0}, log2, false));
    EXPECT_TRUE(world->FastDestroy({0, 0, 0}, log, true));
    EXPECT_FALSE(world->FastDestroy({0, 0, 0}, log, true)); // already empty
    EXPECT_EQ(removed, std::vector<int>{log});
    // FastDestroy raises neither of the two events the fixture records.
    EXPECT_TRUE(events.empty());
}

TEST_F(EditFixture, PutTreeNumbersTreesAndRegistersEveryVoxel)
{
    struct Reg
    {
        int tree, model, index;
        bool isLog;
    };
    std::vector<Reg> regs;
    world->AddToTreeController = [&](int tree, int model, const ChunkCoord&, int index, bool isLog) {
        regs.push_back({tree, model, index, isLog});
    };
    // A fresh counter stands at -1 and PutTree raises it before use, so the first tree is number
    // 0.
    EXPECT_EQ(world->TreeCounter(), -1);
    EXPECT_EQ(world->PutTree({5, 4, 5}, 0), 0);
    EXPECT_EQ(world->PutTree({9, 4, 9}, 0), 1);
    // The oak model has 6 voxels, three logs and then three leaves, registered in that order:
    // entries 0 to 5 belong to the first tree and 6 to 11 to the second.
    ASSERT_EQ(regs.size(), 12u);
    EXPECT_EQ(regs[0].tree, 0);
    EXPECT_TRUE(regs[0].isLog);
    EXPECT_EQ(regs[0].index, IndexOfCell({5, 5, 5}));
    EXPECT_FALSE(regs[5].isLog);
    EXPECT_EQ(regs[6].tree, 1);
    // The model's last leaf has offset (0, 4, 0), which puts it at y = 4 + 4.
    EXPECT_EQ(world->GetVoxelAtCell({9, 8, 9}).type, Type(*world, "oak_leaves"));
}

TEST_F(EditFixture, QueriesAnswerForPointsAndColumns)
{
    // The height is the upper face of the top voxel: ground at y = 4 gives 5. Water at y = 5
    // raises it to 6 only when water is asked for, and the grass at y = 6 never counts.
    EXPECT_FLOAT_EQ(world->GetTerrainHeight(3.2f, 3.7f, false), 5.0f);
    world->SetVoxel({3, 5, 3}, Type(*world, "water"));
    world->SetVoxel({3, 6, 3}, Type(*world, "grass"));
    EXPECT_FLOAT_EQ(world->GetTerrainHeight(3.2f, 3.7f, false), 5.0f);
    EXPECT_FLOAT_EQ(world->GetTerrainHeight(3.2f, 3.7f, true), 6.0f);
    EXPECT_TRUE(world->IsCollision({3.5f, 4.9f, 3.5f}));
    EXPECT_FALSE(world->IsCollision({3.5f, 5.5f, 3.5f}));   // water
    EXPECT_FALSE(world->IsCollision({3.5f, 6.5f, 3.5f}));   // vegetation
    // Coordinates are rounded down, also below zero: -0.5 is in cell -1, which is x = 15 of chunk
    // -1, and 17.9 is z = 1 of chunk 1.
    EXPECT_EQ(World::GetVoxelIndex({-0.5f, 4.2f, 17.9f}), VoxelIndexOf(15, 4, 1));
    EXPECT_EQ(World::GetVoxelCenter({-1, 0, 1}, VoxelIndexOf(15, 4, 1)), glm::vec3(-0.5f, 4.5f, 17.5f));
    // x = 100 is in chunk 6, outside the view distance of 2. Without the flag the answer is null;
    // with it the chunk is made at once, ground included.
    EXPECT_EQ(world->GetChunk({100.0f, 0.0f, 100.0f}, false), nullptr);
    Chunk* made = world->GetChunk({100.0f, 0.0f, 100.0f}, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Coord(), ChunkCoord(6, 0, 6));
    EXPECT_EQ(world->GetVoxel({100.0f, 4.0f, 100.0f}).type, Type(*world, "grass_block"));
    EXPECT_EQ(world->GetVoxelDefinition({100.0f, 6.0f, 100.0f}), nullptr);
}

TEST_F(EditFixture, DynamicVoxelsKeepTheirCellButNeitherCollideNorStopRays)
{
    std::vector<bool> changes;
    world->onVoxelDynamicChanged.Add(Stage::Delegate<void(const ChunkCoord&, int, bool)>::Unique(
        [&](const ChunkCoord&, int, bool dynamic) { changes.push_back(dynamic); }));
    const int index = IndexOfCell({3, 4, 3});
    world->SetVoxelDynamic({0, 0, 0}, index);
    EXPECT_EQ(world->GetVoxelAtCell({3, 4, 3}).type, Type(*world, "grass_block"));
    EXPECT_FALSE(world->IsCollision({3.5f, 4.5f, 3.5f}));
    // The ray passes the dynamic voxel at y = 4 and stops at the stone below it.
    EXPECT_EQ(world->RayCast({3.5f, 10.0f, 3.5f}, {0, -1, 0}, 20).cell, glm::ivec3(3, 3, 3));
    world->VoxelCancelDynamic({0, 0, 0}, index);
    EXPECT_TRUE(world->IsCollision({3.5f, 4.5f, 3.5f}));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}
