#include "VoxelFixtures.h"

#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/WorkerPool.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Voxel;
using namespace VoxelTest;

namespace
{
// A host on the manual clock whose pool has this many workers.
Stage::HostOptions Workers(unsigned threads) { return Stage::HostOptions{.manualClock = true, .workers = threads}; }

// Steps a world at 60 frames per second of the manual clock until it is initialised.
double RunUntilInitialised(World& world, const glm::vec3& at, double clock = 0.0)
{
    for (int frame = 0; frame < 600 && !world.IsInitialised(); ++frame, clock += 1.0 / 60.0) world.Update(clock, at);
    return clock;
}

bool SameCells(const Chunk& a, const Chunk& b)
{
    for (int i = 0; i < ChunkVoxels; ++i)
    {
        const VoxelCell x = a.Get(i), y = b.Get(i);
        if (x.type != y.type || x.light != y.light || x.content != y.content || x.opacity != y.opacity) return false;
    }
    return true;
}
} // namespace

TEST(WorldStreaming, StartAreaOnWorkersFiresInitialisedOnce)
{
    Stage::Host host(Workers(3));
    auto world = FlatWorldInstance(2, &host.Workers());
    int initialised = 0;
    world->onInitialised.Add(Stage::Delegate<void()>::Unique([&] { ++initialised; }));
    world->Start({8.0f, 5.0f, 8.0f});
    const double clock = RunUntilInitialised(*world, {8.0f, 5.0f, 8.0f});
    ASSERT_TRUE(world->IsInitialised());
    // 13 columns within 2 chunks of the start, 4 layers from y -32 to 31.
    EXPECT_EQ(world->ChunkCount(), 13u * 4u);
    for (int i = 0; i < 5; ++i) world->Update(clock + i, {8.0f, 5.0f, 8.0f});
    EXPECT_EQ(initialised, 1);
    // The sky layers hold no cells.
    EXPECT_FALSE(world->FindChunk({0, 1, 0})->HasCells());
    EXPECT_TRUE(world->FindChunk({0, 0, 0})->HasCells());
}

TEST(WorldStreaming, OnTheHostsClockTheStartAreaArrivesOnTheSameFrameWhateverTheWorkers)
{
    // As the game drives it: one world update per host frame, at the host's manual clock.
    for (const unsigned threads : {1u, 2u, 5u})
    {
        Stage::Host host(Workers(threads));
        auto world = FlatWorldInstance(2, &host.Workers());
        const glm::vec3 home{8.0f, 5.0f, 8.0f};
        world->Start(home);
        int frames = 0;
        for (; frames < 10 && !world->IsInitialised(); ++frames)
        {
            world->Update(host.Clock().Now(), home);
            host.Step(1.0 / 60.0);
        }
        // Asked for in the first frame, swapped in by the second.
        EXPECT_EQ(frames, 2) << threads << " workers";
        EXPECT_EQ(world->ChunkCount(), 13u * 4u) << threads << " workers";
        EXPECT_EQ(world->PendingChunkCount(), 0u) << threads << " workers";
    }
}

TEST(WorldStreaming, WorkersAndInlineGiveTheSameWorld)
{
    Stage::Host host(Workers(4));
    auto threaded = FlatWorldInstance(2, &host.Workers());
    auto inlined = FlatWorldInstance(2);
    for (World* w : {threaded.get(), inlined.get()})
    {
        w->Start({8.0f, 5.0f, 8.0f});
        RunUntilInitialised(*w, {8.0f, 5.0f, 8.0f});
    }
    ASSERT_EQ(threaded->ChunkCount(), inlined->ChunkCount());
    for (int y = -2; y <= 1; ++y)
        for (int z = -2; z <= 2; ++z)
            for (int x = -2; x <= 2; ++x)
            {
                const Chunk* a = threaded->FindChunk({x, y, z});
                const Chunk* b = inlined->FindChunk({x, y, z});
                ASSERT_EQ(a == nullptr, b == nullptr);
                if (a)
                {
                    EXPECT_TRUE(SameCells(*a, *b)) << x << "," << y << "," << z;
                }
            }
}

TEST(WorldStreaming, ChunksArriveInCoordinateOrderWhateverTheWorkers)
{
    // Chunks are swapped in while the workers still make others; the order stays the same.
    std::vector<std::vector<ChunkCoord>> orders;
    for (const unsigned threads : {0u, 1u, 3u})
    {
        Stage::Host host(Workers(threads == 0 ? 1 : threads));
        auto world = FlatWorldInstance(2, threads == 0 ? nullptr : &host.Workers());
        std::vector<ChunkCoord> loaded;
        world->onChunkLoaded.Add(Stage::Delegate<void(const ChunkCoord&)>::Unique([&](const ChunkCoord& c) {
            loaded.push_back(c);
        }));
        world->Start({8.0f, 5.0f, 8.0f});
        RunUntilInitialised(*world, {8.0f, 5.0f, 8.0f});
        EXPECT_EQ(loaded.size(), 13u * 4u) << threads << " workers";
        EXPECT_TRUE(std::is_sorted(loaded.begin(), loaded.end(), ChunkLess)) << threads << " workers";
        orders.push_back(std::move(loaded));
    }
    EXPECT_EQ(orders[1], orders[0]);
    EXPECT_EQ(orders[2], orders[0]);
}

TEST(WorldStreaming, FarUnmodifiedChunksGoAndComeBackTheSameModifiedOnesStay)
{
    Stage::Host host(Workers(2));
    auto world = FlatWorldInstance(2, &host.Workers());
    const glm::vec3 home{8.0f, 5.0f, 8.0f};
    world->Start(home);
    double clock = RunUntilInitialised(*world, home);
    Chunk snapshot(ChunkCoord{1, 0, 0});
    std::copy(world->FindChunk({1, 0, 0})->CellsIfAny(), world->FindChunk({1, 0, 0})->CellsIfAny() + ChunkVoxels,
              snapshot.Cells());
    ASSERT_TRUE(world->SetVoxel({3, 5, 3}, Type(*world, "stone")));

    std::vector<ChunkCoord> dropped;
    world->onChunkDropped.Add(Stage::Delegate<void(const ChunkCoord&)>::Unique([&](const ChunkCoord& c) { dropped.push_back(c); }));
    const glm::vec3 away{8.0f + 16.0f * 12, 5.0f, 8.0f};
    for (int i = 0; i < 3; ++i, clock += 1.0 / 60.0) world->Update(clock, away);
    EXPECT_EQ(world->FindChunk({1, 0, 0}), nullptr);
    EXPECT_NE(std::find(dropped.begin(), dropped.end(), ChunkCoord{1, 0, 0}), dropped.end());
    ASSERT_NE(world->FindChunk({0, 0, 0}), nullptr); // modified: kept
    EXPECT_EQ(world->GetVoxelAtCell({3, 5, 3}).type, Type(*world, "stone"));

    for (int i = 0; i < 3; ++i, clock += 1.0 / 60.0) world->Update(clock, home);
    const Chunk* back = world->FindChunk({1, 0, 0});
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SameCells(*back, snapshot));
}

TEST(WorldStreaming, FarChunksGoWhereverThePlayerGoes)
{
    // Journeys to the far corners of the reachable world and across it: each time only the
    // area around the player stays (13 columns within 2 chunks, 4 layers).
    auto world = FlatWorldInstance(2);
    const glm::vec3 home{8.0f, 5.0f, 8.0f};
    world->Start(home);
    double clock = RunUntilInitialised(*world, home);
    const glm::vec3 journey[] = {
        {1e6f, 10.0f, 1e6f}, {-1e6f, 10.0f, -1e6f}, {1e6f, 10.0f, -1e6f}, {-1e6f, 10.0f, 1e6f}, home};
    for (const glm::vec3 at : journey)
    {
        for (int i = 0; i < 4; ++i, clock += 1.0 / 60.0) world->Update(clock, at);
        EXPECT_EQ(world->ChunkCount(), 13u * 4u) << at.x << "," << at.z;
        const ChunkCoord centre = ChunkOfCell(WorldCell(at));
        EXPECT_NE(world->FindChunk({centre.x, 0, centre.z}), nullptr) << at.x << "," << at.z;
    }
}

TEST(WorldStreaming, ChunksMadeFarFromThePlayerGoWithTheNextUpdate)
{
    // A frame without a move looks only at what arrived; chunks made some other way far away
    // (a box generated, a chunk made for a query) are looked at too.
    Stage::Host host(Workers(2));
    auto world = FlatWorldInstance(2, &host.Workers());
    const glm::vec3 home{8.0f, 5.0f, 8.0f};
    world->Start(home);
    double clock = RunUntilInitialised(*world, home);
    const std::size_t area = world->ChunkCount();
    world->GenerateBox({40, -1, 40}, {41, 0, 41});
    EXPECT_EQ(world->ChunkCount(), area + 8);
    world->Update(clock += 1.0 / 60.0, home);
    EXPECT_EQ(world->ChunkCount(), area);
    ASSERT_NE(world->GetChunk({-30 * 16.0f, 0.0f, 0.0f}, true), nullptr);
    world->Update(clock += 1.0 / 60.0, home);
    EXPECT_EQ(world->ChunkCount(), area);
    EXPECT_EQ(world->FindChunk({-30, 0, 0}), nullptr);
}
