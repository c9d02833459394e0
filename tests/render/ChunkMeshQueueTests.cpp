// Remeshing through the worker pool: merged requests, the neighbours an edit
// touches, and a mesh that shows the edit in the same frame.
#include "platform/render/ChunkMeshQueue.h"

#include "../voxel/VoxelFixtures.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/WorldChunkSource.h"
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
    // Voxel types by world cell. A cell that is not in the map is air, so erasing an entry breaks
    // the voxel.
    std::map<std::array<int, 3>, std::uint16_t> cells;
    std::set<ChunkCoord> ready;
    // Mutable because Snapshot is const. The count shows how often the queue really read a chunk.
    mutable int snapshots = 0;

    bool IsReady(const ChunkCoord& c) const override { return ready.count(c) > 0; }
    void Snapshot(const ChunkCoord& c, ChunkSnapshot& out) const override
    {
        ++snapshots;
        out.Fill(0);
        for (const auto& [at, type] : cells)
        {
            // World to chunk-local coordinates. The range reaches past 0 to 15 into the
            // neighbours' border: world x 16 is local 0 in chunk 1 and local 16 in chunk 0, where
            // it hides the face of a voxel at x 15.
            const int lx = at[0] - c.x * 16, ly = at[1] - c.y * 16, lz = at[2] - c.z * 16;
            if (ChunkSnapshot::InRange(lx, ly, lz)) out.Set(lx, ly, lz, type);
        }
    }
};

// The declaration order matters: the queue is built from looks and the host's workers, so both
// must come before it. Members are destroyed in reverse, so the queue also goes before them.
struct Fixture
{
    Stage::Host host;
    VoxelLookTable looks;
    CellWorld world;
    ChunkMeshQueue queue{looks, host.Workers()};

    Fixture()
    {
        // The order of adding gives the type numbers: air becomes 0, which Snapshot fills with,
        // and stone becomes 1, which the tests store in cells.
        looks.Add({"air", VoxelShape::None});
        looks.Add({"stone", VoxelShape::Solid, 1, 1, 1});
    }
    std::map<ChunkCoord, std::size_t> Frame()
    {
        // One whole frame: send the ready requests, step the host, then collect the finished
        // meshes. A chunk without faces still appears in the result with 0 quads, while a chunk
        // that was not meshed is absent.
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
    // A cell on the first or last layer of an axis also lies in the border of the neighbour there,
    // and the axes multiply: (15, 5, 0) is on an edge in x and z, which gives 2 * 2 chunks. Cell
    // -1 belongs to chunk -1 as its last layer, so the division must round down. The comparison
    // also fixes the order of the list.
    for (const auto& c : cases)
        EXPECT_EQ(ChunkMeshQueue::ChunksHolding(c.cell[0], c.cell[1], c.cell[2]), c.expected)
            << c.cell[0] << "," << c.cell[1] << "," << c.cell[2];
    // On the last layer of all three axes: 2 * 2 * 2 chunks.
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
    // Seven calls leave three entries, one for each chunk.
    EXPECT_EQ(f.queue.PendingRequests(), 3u);
    const auto meshed = f.Frame();
    // The chunk that is not ready is not read at all; its request stays pending instead of being
    // dropped.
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
    // Each stone loses the face towards the other, although the two are in different chunks: 6 - 1
    // = 5.
    EXPECT_EQ(f.Frame(), (std::map<ChunkCoord, std::size_t>{{{0, 0, 0}, 5}, {{1, 0, 0}, 5}}));

    f.world.cells.erase({16, 4, 4}); // broken
    // Cell 16 is the first layer of chunk 1 and lies in the border of chunk 0, so both are
    // requested. Remeshing chunk 1 alone would leave a hole in chunk 0's stone.
    f.queue.RequestAroundCell(16, 4, 4);
    f.queue.Dispatch(f.world, f.host.Clock().Now());
    std::map<ChunkCoord, std::size_t> quads; // collected without stepping the clock: urgent work is waited for
    for (auto& m : f.queue.Collect()) quads[m->coord] = m->QuadCount();
    // Chunk 0 gets back the face it had hidden, 5 + 1 = 6. Chunk 1 is now empty but still delivers
    // a mesh, which is what can replace its old one.
    EXPECT_EQ(quads, (std::map<ChunkCoord, std::size_t>{{{0, 0, 0}, 6}, {{1, 0, 0}, 0}}));
}

TEST(ChunkMeshQueue, ABudgetOfNothingSendsOnlyTheUrgentRequests)
{
    Fixture f;
    f.world.ready = {{0, 0, 0}, {1, 0, 0}};
    f.world.cells[{3, 3, 3}] = 1;
    f.queue.Request({0, 0, 0});
    f.queue.Request({1, 0, 0}, true);
    // The last argument is the budget. At 0 the ordinary request for chunk 0 stays pending, while
    // the urgent one for chunk 1 goes out.
    f.queue.Dispatch(f.world, f.host.Clock().Now(), 0);
    std::map<ChunkCoord, std::size_t> quads;
    for (auto& m : f.queue.Collect()) quads[m->coord] = m->QuadCount();
    EXPECT_EQ(quads, (std::map<ChunkCoord, std::size_t>{{{1, 0, 0}, 0}}));
    EXPECT_EQ(f.queue.PendingRequests(), 1u);
    EXPECT_EQ(f.Frame(), (std::map<ChunkCoord, std::size_t>{{{0, 0, 0}, 6}}));
}

TEST(ChunkMeshQueue, AMeshShowsTheWorldAsItWasWhenItWasSentWhateverChangesAfter)
{
    // The queue captures the world's cells when it sends a chunk; workers build the snapshot
    // later, while the world goes on changing.
    Stage::Host host(Stage::HostOptions{.manualClock = true, .workers = 2});
    auto world = VoxelTest::FlatWorldInstance(1);
    world->GenerateBox({-1, -1, -1}, {1, 1, 1});
    TextureAtlas atlas;
    VoxelLookTable looks;
    WorldChunkSource::BuildLooks(world->Definitions(), atlas, looks);
    WorldChunkSource source(*world);
    // Meshes the chunk directly, without the queue, to give the expected quad count for the world
    // as it is at the moment of the call.
    const auto meshNow = [&] {
        ChunkSnapshot snapshot;
        source.Snapshot({0, 0, 0}, snapshot);
        ChunkMesh mesh;
        ChunkMesher(looks).Mesh(snapshot, mesh);
        return mesh.QuadCount();
    };
    const std::size_t before = meshNow();
    ChunkMeshQueue queue{looks, host.Workers()};
    queue.Request({0, 0, 0});
    queue.Dispatch(source, host.Clock().Now());
    // Both edits fall between Dispatch and Collect. A snapshot that read the live world late would
    // include them and give the count of after.
    ASSERT_TRUE(world->SetVoxel({5, 5, 5}, VoxelTest::Type(*world, "stone")));
    ASSERT_TRUE(world->SetVoxel({9, 5, 9}, VoxelTest::Type(*world, "glass")));
    const std::size_t after = meshNow();
    // If the edits left the quad count unchanged, the checks below could not tell the old world
    // from the new.
    ASSERT_NE(before, after);
    host.Step(1.0 / 60);
    auto sent = queue.Collect();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->QuadCount(), before);
    // A new request captures the edited world; the edits alone had not queued one here.
    queue.Request({0, 0, 0});
    queue.Dispatch(source, host.Clock().Now());
    host.Step(1.0 / 60);
    auto again = queue.Collect();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->QuadCount(), after);
}
