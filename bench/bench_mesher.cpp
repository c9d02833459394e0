// Chunk meshing on the game's own world (its content and terrain painter):
// one surface chunk (snapshot and mesh, as the mesh queue does it; and the
// mesher alone), and the whole start area at visible distance 8 through the
// queue on the worker pool.
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "platform/render/ChunkMeshQueue.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/WorldChunkSource.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/WorkerPool.h"
#include "platform/voxel/World.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Render;

namespace
{
struct Area
{
    std::unique_ptr<Voxel::World> world;
    TextureAtlas atlas;
    VoxelLookTable looks;
    std::unique_ptr<WorldChunkSource> source;
    ChunkCoord surface;
    std::vector<ChunkCoord> chunks;

    explicit Area(int radius)
    {
        auto content = Voxel::WorldContent::Load();
        if (!content) return;
        content->world.seed = 1234;
        const int lo = Voxel::FloorDiv(content->world.minHeight, Voxel::ChunkSize),
                  hi = Voxel::FloorDiv(content->world.maxHeight - 1, Voxel::ChunkSize);
        world = std::make_unique<Voxel::World>(std::move(*content), std::make_unique<World::TerrainGeneratorMoreVoxels>());
        world->GenerateBox({-radius, lo, -radius}, {radius, hi, radius});
        WorldChunkSource::BuildLooks(world->Definitions(), atlas, looks);
        source = std::make_unique<WorldChunkSource>(*world);
        const int top = static_cast<int>(world->GetTerrainHeight(8.5f, 8.5f, true)) - 1;
        surface = {0, Voxel::FloorDiv(top, Voxel::ChunkSize), 0};
        for (int y = lo; y <= hi; ++y)
            for (int z = -radius; z <= radius; ++z)
                for (int x = -radius; x <= radius; ++x)
                    if (world->FindChunk({x, y, z})) chunks.push_back({x, y, z});
    }
};
} // namespace

static void BM_SnapshotAndMeshSurfaceChunk(benchmark::State& state)
{
    Area area(1);
    if (!area.world) return state.SkipWithError("no world content");
    ChunkMesher mesher(area.looks);
    ChunkSnapshot snapshot;
    ChunkMesh mesh;
    for (auto _ : state)
    {
        area.source->Snapshot(area.surface, snapshot);
        mesher.Mesh(snapshot, mesh);
        benchmark::DoNotOptimize(mesh.opaque.data());
    }
    state.counters["quads"] = static_cast<double>(mesh.QuadCount());
}
BENCHMARK(BM_SnapshotAndMeshSurfaceChunk)->Unit(benchmark::kMicrosecond);

static void BM_MeshSurfaceChunk(benchmark::State& state)
{
    Area area(1);
    if (!area.world) return state.SkipWithError("no world content");
    ChunkMesher mesher(area.looks);
    ChunkSnapshot snapshot;
    area.source->Snapshot(area.surface, snapshot);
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
    if (!area.world) return state.SkipWithError("no world content");
    Stage::Host host;
    std::size_t quads = 0;
    for (auto _ : state)
    {
        ChunkMeshQueue queue(area.looks, host.Workers());
        for (const auto& c : area.chunks) queue.Request(c);
        quads = 0;
        while (queue.PendingRequests() > 0 || queue.InFlight() > 0)
        {
            queue.Dispatch(*area.source, host.Clock().Now(), 1 << 20);
            host.Workers().WaitIdle();
            for (auto& m : queue.Collect()) quads += m->QuadCount();
        }
    }
    state.counters["chunks"] = static_cast<double>(area.chunks.size());
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["workers"] = static_cast<double>(host.Workers().ThreadCount());
}
BENCHMARK(BM_MeshStartArea)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
