// Generation throughput of the voxel world with the game's painter: one
// surface chunk from nothing (columns, paint, trees, vegetation, sunlight),
// the start area at visible distance 8 on one worker and on all cores, and the
// 35 x 10 x 35-chunk volume the peer engine's emerge benchmark generates.
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/WorkerPool.h"
#include "platform/voxel/ChunkGenerator.h"
#include "platform/voxel/World.h"

#include "bench/BenchContent.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

using namespace Voxel;
using World::BiomeMoreVoxels;
using World::TerrainGeneratorMoreVoxels;

namespace
{
using Bench::Content;

// A host on the manual clock whose pool has this many workers (the game's set-up).
Stage::HostOptions Workers(int threads)
{
    return Stage::HostOptions{.manualClock = true, .workers = static_cast<unsigned>(threads)};
}

// Surface chunks: the layer holding the ground of the chunk's centre column.
ChunkCoord SurfaceChunk(const TerrainGenerator& g, int cx, int cz)
{
    const ColumnInfo col = g.Column(cx * 16 + 8, cz * 16 + 8);
    return {cx, FloorDiv(col.groundLevel, ChunkSize), cz};
}

void BM_SurfaceChunk(benchmark::State& state)
{
    TerrainGeneratorMoreVoxels generator;
    generator.Init(Content());
    ChunkGenerator chunks(Content(), generator);
    int i = 0;
    for (auto _ : state)
    {
        // A new place every time: nothing is reused between chunks but the worker's scratch.
        const ChunkCoord c = SurfaceChunk(generator, (i * 7) % 257 - 128, (i * 13) % 263 - 131);
        ++i;
        ChunkResult r = chunks.Generate(c);
        benchmark::DoNotOptimize(r.chunk.CellsIfAny());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SurfaceChunk)->Unit(benchmark::kMicrosecond);

void StartArea(benchmark::State& state, int threads)
{
    std::size_t chunks = 0;
    for (auto _ : state)
    {
        Stage::Host host(Workers(threads));
        Voxel::World world(Content(), std::make_unique<TerrainGeneratorMoreVoxels>(), &host.Workers());
        world.SetVisibleDistance(8);
        world.Start(Content().world.startPosition);
        double clock = 0.0;
        while (!world.IsInitialised())
        {
            world.Update(clock, Content().world.startPosition);
            clock += 1.0 / 60.0;
        }
        chunks = world.ChunkCount();
    }
    state.counters["chunks"] = static_cast<double>(chunks);
    state.counters["threads"] = threads;
}
void BM_StartArea_OneCore(benchmark::State& state) { StartArea(state, 1); }
// Strictly one thread: generation runs inline on the thread that swaps the chunks in.
void BM_StartArea_Inline(benchmark::State& state)
{
    for (auto _ : state)
    {
        Voxel::World world(Content(), std::make_unique<TerrainGeneratorMoreVoxels>(), nullptr);
        world.SetVisibleDistance(8);
        world.Start(Content().world.startPosition);
        double clock = 0.0;
        while (!world.IsInitialised())
        {
            world.Update(clock, Content().world.startPosition);
            clock += 1.0 / 60.0;
        }
        state.counters["chunks"] = static_cast<double>(world.ChunkCount());
    }
}
BENCHMARK(BM_StartArea_Inline)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_StartArea_TwoCores(benchmark::State& state) { StartArea(state, 2); }
void BM_StartArea_AllCores(benchmark::State& state)
{
    StartArea(state, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_StartArea_OneCore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartArea_TwoCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartArea_AllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer's volume: chunks x, z in -17..17, y in -7..2 (world y -112..47). Our world is
// given a floor below it so every layer under the ground is painted solid.
void Volume(benchmark::State& state, int threads)
{
    WorldContent content = Content();
    content.world.minHeight = -112;
    for (auto _ : state)
    {
        // threads 0: everything inline on this one thread, swap-in and seams included.
        std::unique_ptr<Stage::Host> host = threads > 0 ? std::make_unique<Stage::Host>(Workers(threads)) : nullptr;
        Voxel::World world(content, std::make_unique<TerrainGeneratorMoreVoxels>(), host ? &host->Workers() : nullptr);
        world.GenerateBox({-17, -7, -17}, {17, 2, 17});
        benchmark::DoNotOptimize(world.ChunkCount());
        state.counters["chunks"] = static_cast<double>(world.ChunkCount());
    }
    state.counters["chunks_per_s"] =
        benchmark::Counter(35.0 * 10.0 * 35.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_PeerVolume_Inline(benchmark::State& state) { Volume(state, 0); }
void BM_PeerVolume_OneThread(benchmark::State& state) { Volume(state, 1); }
void BM_PeerVolume_AllCores(benchmark::State& state)
{
    Volume(state, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_PeerVolume_Inline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PeerVolume_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PeerVolume_AllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
