#include "VoxelFixtures.h"

#include "platform/voxel/WorkerThreads.h"

#include <cstring>

using namespace Voxel;
using namespace VoxelTest;

namespace
{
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
    WorkerThreads workers(3);
    auto world = FlatWorldInstance(2, &workers);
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

TEST(WorldStreaming, WorkersAndInlineGiveTheSameWorld)
{
    WorkerThreads workers(4);
    auto threaded = FlatWorldInstance(2, &workers);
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

TEST(WorldStreaming, FarUnmodifiedChunksGoAndComeBackTheSameModifiedOnesStay)
{
    WorkerThreads workers(2);
    auto world = FlatWorldInstance(2, &workers);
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
