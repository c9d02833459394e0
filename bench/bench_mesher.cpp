// Chunk meshing: one surface chunk of the preview world (snapshot and mesh,
// as the mesh queue does it; and the mesher alone), and the whole start area
// at visible distance 8 through the queue on the worker pool.
#include "platform/render/ChunkMeshQueue.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/PreviewWorld.h"
#include "platform/stage/Host.h"
#include "platform/stage/WorkerPool.h"

#include <benchmark/benchmark.h>

using namespace Render;

namespace
{
struct Area
{
    VoxelLookTable looks;
    TextureAtlas atlas;
    PreviewWorld world{1234, looks, atlas};
    ChunkCoord surface;

    explicit Area(int radius)
    {
        world.EnsureAround(0, 0, radius);
        world.Relight();
        surface = {0, world.SurfaceY(8, 8) / 16, 0};
    }
};
} // namespace

static void BM_SnapshotAndMeshSurfaceChunk(benchmark::State& state)
{
    Area area(1);
    ChunkMesher mesher(area.looks);
    ChunkSnapshot snapshot;
    ChunkMesh mesh;
    for (auto _ : state)
    {
        area.world.Snapshot(area.surface, snapshot);
        mesher.Mesh(snapshot, mesh);
        benchmark::DoNotOptimize(mesh.opaque.data());
    }
    state.counters["quads"] = static_cast<double>(mesh.QuadCount());
}
BENCHMARK(BM_SnapshotAndMeshSurfaceChunk)->Unit(benchmark::kMicrosecond);

static void BM_MeshSurfaceChunk(benchmark::State& state)
{
    Area area(1);
    ChunkMesher mesher(area.looks);
    ChunkSnapshot snapshot;
    area.world.Snapshot(area.surface, snapshot);
    ChunkMesh mesh;
    for (auto _ : state)
    {
        mesher.Mesh(snapshot, mesh);
        benchmark::DoNotOptimize(mesh.opaque.data());
    }
    state.counters["quads"] = static_cast<double>(mesh.QuadCount());
}
BENCHMARK(BM_MeshSurfaceChunk)->Unit(benchmark::kMicrosecond);

// Every chunk of a 17 x 17 column area (visible distance 8), through the queue and the workers.
static void BM_MeshStartArea(benchmark::State& state)
{
    Area area(8);
    const auto chunks = area.world.Chunks();
    Stage::Host host;
    std::size_t quads = 0;
    for (auto _ : state)
    {
        ChunkMeshQueue queue(area.looks, host.Workers());
        for (const auto& c : chunks) queue.Request(c);
        quads = 0;
        while (queue.PendingRequests() > 0 || queue.InFlight() > 0)
        {
            queue.Dispatch(area.world, host.Clock().Now(), 1 << 20);
            host.Workers().WaitIdle();
            for (auto& m : queue.Collect()) quads += m->QuadCount();
        }
    }
    state.counters["chunks"] = static_cast<double>(chunks.size());
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["workers"] = static_cast<double>(host.Workers().ThreadCount());
}
BENCHMARK(BM_MeshStartArea)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
