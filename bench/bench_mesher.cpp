// Chunk meshing on the game's own world (its content and terrain painter):
// one surface chunk (snapshot and mesh, as the mesh queue does it; and the
// mesher alone), every chunk of the start area at visible distance 8 one by
// one on one thread, and the whole start area through the queue on pools of
// 1, 2, 4 and 14 workers (pin with taskset to give them their cores).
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

// Every chunk of the start area's 17 x 17 columns, one after another on this one thread:
// the snapshot and the mesh of each, as varied as the area is (sky, surface, underground).
static void BM_MeshStartAreaChunks(benchmark::State& state)
{
    Area area(8);
    if (!area.world) return state.SkipWithError("no world content");
    ChunkMesher mesher(area.looks);
    ChunkSnapshot snapshot;
    ChunkMesh mesh;
    std::size_t quads = 0;
    for (auto _ : state)
    {
        quads = 0;
        for (const auto& c : area.chunks)
        {
            area.source->Snapshot(c, snapshot);
            mesher.Mesh(snapshot, mesh);
            quads += mesh.QuadCount();
            benchmark::DoNotOptimize(mesh.opaque.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(area.chunks.size()));
    state.counters["chunks"] = static_cast<double>(area.chunks.size());
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_MeshStartAreaChunks)->Unit(benchmark::kMillisecond);

// The same chunks through the queue on a pool of that many workers (the main thread takes
// what the queue needs of the world and collects).
static void BM_MeshStartArea(benchmark::State& state)
{
    Area area(8);
    if (!area.world) return state.SkipWithError("no world content");
    Stage::Host host(Stage::HostOptions{.manualClock = true, .workers = static_cast<unsigned>(state.range(0))});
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
}
BENCHMARK(BM_MeshStartArea)->ArgName("workers")->Arg(1)->Arg(2)->Arg(4)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
