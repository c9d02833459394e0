// Remeshing through the worker pool: merged requests, the neighbours an edit
// touches, and a mesh that shows the edit in the same frame.
#include "platform/render/ChunkMeshQueue.h"

#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/WorkerPool.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Render;

namespace
{
// A world of single cells, enough to hand the queue real snapshots.
struct CellWorld : IChunkSource
{
    std::map<std::array<int, 3>, std::uint16_t> cells;
    std::set<ChunkCoord> ready;
    mutable int snapshots = 0;

    bool IsReady(const ChunkCoord& c) const override { return ready.count(c) > 0; }
    void Snapshot(const ChunkCoord& c, ChunkSnapshot& out) const override
    {
        ++snapshots;
        out.Fill(0);
        for (const auto& [at, type] : cells)
        {
            const int lx = at[0] - c.x * 16, ly = at[1] - c.y * 16, lz = at[2] - c.z * 16;
            if (ChunkSnapshot::InRange(lx, ly, lz)) out.Set(lx, ly, lz, type);
        }
    }
};

struct Fixture
{
    Stage::Host host;
    VoxelLookTable looks;
    CellWorld world;
    ChunkMeshQueue queue{looks, host.Workers()};

    Fixture()
    {
        looks.Add({"air", VoxelShape::None});
        looks.Add({"stone", VoxelShape::Solid, 1, 1, 1});
    }
    std::map<ChunkCoord, std::size_t> Frame()
    {
        queue.Dispatch(world, host.Clock().Now());
        host.Step(1.0 / 60);
        std::map<ChunkCoord, std::size_t> quads;
        for (auto& m : queue.Collect()) quads[m->coord] = m->QuadCount();
        return quads;
    }
};
} // namespace

TEST(ChunkMeshQueue, TheChunksHoldingACellIncludeEveryNeighbourWhoseBorderHasIt)
{
    struct Case
    {
        std::array<int, 3> cell;
        std::vector<ChunkCoord> expected;
    } cases[] = {
        {{5, 5, 5}, {{0, 0, 0}}},
        {{0, 5, 5}, {{-1, 0, 0}, {0, 0, 0}}},
        {{15, 5, 0}, {{0, 0, -1}, {0, 0, 0}, {1, 0, -1}, {1, 0, 0}}},
        {{-1, 16, 5}, {{-1, 0, 0}, {-1, 1, 0}, {0, 0, 0}, {0, 1, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChunkMeshQueue::ChunksHolding(c.cell[0], c.cell[1], c.cell[2]), c.expected)
            << c.cell[0] << "," << c.cell[1] << "," << c.cell[2];
    EXPECT_EQ(ChunkMeshQueue::ChunksHolding(15, 15, 15).size(), 8u);
}

TEST(ChunkMeshQueue, RequestsForOneChunkInAFrameAreMeshedOnce)
{
    Fixture f;
    f.world.ready = {{0, 0, 0}, {1, 0, 0}};
    f.world.cells[{3, 3, 3}] = 1;
    for (int i = 0; i < 5; ++i) f.queue.Request({0, 0, 0});
    f.queue.Request({1, 0, 0});
    f.queue.Request({2, 0, 0}); // not generated yet: waits
    EXPECT_EQ(f.queue.PendingRequests(), 3u);
    const auto meshed = f.Frame();
    EXPECT_EQ(f.world.snapshots, 2);
    EXPECT_EQ(meshed, (std::map<ChunkCoord, std::size_t>{{{0, 0, 0}, 6}, {{1, 0, 0}, 0}}));
    EXPECT_EQ(f.queue.PendingRequests(), 1u);

    f.world.ready.insert({2, 0, 0});
    EXPECT_EQ(f.Frame().count({2, 0, 0}), 1u);
    EXPECT_TRUE(f.Frame().empty());
}

TEST(ChunkMeshQueue, AnEditOnAChunkBorderRemeshesBothSidesInTheSameFrame)
{
    Fixture f;
    f.world.ready = {{0, 0, 0}, {1, 0, 0}};
    f.world.cells[{15, 4, 4}] = 1;
    f.world.cells[{16, 4, 4}] = 1;
    f.queue.Request({0, 0, 0});
    f.queue.Request({1, 0, 0});
    EXPECT_EQ(f.Frame(), (std::map<ChunkCoord, std::size_t>{{{0, 0, 0}, 5}, {{1, 0, 0}, 5}}));

    f.world.cells.erase({16, 4, 4}); // broken
    f.queue.RequestAroundCell(16, 4, 4);
    f.queue.Dispatch(f.world, f.host.Clock().Now());
    std::map<ChunkCoord, std::size_t> quads; // collected without stepping the clock: urgent work is waited for
    for (auto& m : f.queue.Collect()) quads[m->coord] = m->QuadCount();
    EXPECT_EQ(quads, (std::map<ChunkCoord, std::size_t>{{{0, 0, 0}, 6}, {{1, 0, 0}, 0}}));
}

TEST(ChunkMeshQueue, ABudgetOfNothingSendsOnlyTheUrgentRequests)
{
    Fixture f;
    f.world.ready = {{0, 0, 0}, {1, 0, 0}};
    f.world.cells[{3, 3, 3}] = 1;
    f.queue.Request({0, 0, 0});
    f.queue.Request({1, 0, 0}, true);
    f.queue.Dispatch(f.world, f.host.Clock().Now(), 0);
    std::map<ChunkCoord, std::size_t> quads;
    for (auto& m : f.queue.Collect()) quads[m->coord] = m->QuadCount();
    EXPECT_EQ(quads, (std::map<ChunkCoord, std::size_t>{{{1, 0, 0}, 0}}));
    EXPECT_EQ(f.queue.PendingRequests(), 1u);
    EXPECT_EQ(f.Frame(), (std::map<ChunkCoord, std::size_t>{{{0, 0, 0}, 6}}));
}
