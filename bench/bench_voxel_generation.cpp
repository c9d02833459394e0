// Generation throughput of the voxel world with the game's painter: one
// surface chunk and one sky chunk from nothing (columns, paint, trees,
// vegetation, sunlight), the start area at visible distance 8 and the
// 35 x 10 x 35-chunk volume the peer engine's emerge benchmark generates,
// each inline on one thread (workers:0) and on pools of 1, 2, 4 and 15
// workers. Pin with taskset to give the pools the cores they are named for.
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/WorkerPool.h"
#include "platform/voxel/ChunkGenerator.h"
#include "platform/voxel/World.h"

#include "bench/BenchContent.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>
#include <vector>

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

// The places chunks are made at: 64 columns spread over a few hundred cells each way, so each
// chunk is made from nothing but the worker's scratch, and every run makes the same chunks
// (callgrind's count per chunk is the same whatever the number of iterations).
constexpr int Places = 64;
std::pair<int, int> Place(int i) { return {(i * 7) % 257 - 128, (i * 13) % 263 - 131}; }

// A surface chunk: the layer holding the ground of the chunk's centre column, alone (its
// column's noise computed for it).
void BM_SurfaceChunk(benchmark::State& state)
{
    TerrainGeneratorMoreVoxels generator;
    generator.Init(Content());
    ChunkGenerator chunks(Content(), generator);
    std::vector<ChunkCoord> coords;
    for (int i = 0; i < Places; ++i) coords.push_back(SurfaceChunk(generator, Place(i).first, Place(i).second));
    for (auto _ : state)
        for (const auto& c : coords)
        {
            ChunkResult r = chunks.Generate(c);
            benchmark::DoNotOptimize(r.chunk.CellsIfAny());
        }
    state.SetItemsProcessed(state.iterations() * Places);
}
BENCHMARK(BM_SurfaceChunk)->Unit(benchmark::kMicrosecond);

// A chunk of the sky, alone: the world's top layer, all air wherever the ground stays below it.
void BM_SkyChunk(benchmark::State& state)
{
    TerrainGeneratorMoreVoxels generator;
    generator.Init(Content());
    ChunkGenerator chunks(Content(), generator);
    const int top = FloorDiv(Content().world.maxHeight, ChunkSize);
    std::size_t withCells = 0;
    for (auto _ : state)
        for (int i = 0; i < Places; ++i)
        {
            ChunkResult r = chunks.Generate({Place(i).first, top, Place(i).second});
            withCells += r.chunk.HasCells() ? 1 : 0;
            benchmark::DoNotOptimize(r.chunk.CellsIfAny());
        }
    state.SetItemsProcessed(state.iterations() * Places);
    state.counters["with_cells"] = static_cast<double>(withCells);
}
BENCHMARK(BM_SkyChunk)->Unit(benchmark::kMicrosecond);

// Whole columns of the world (every layer from the floor to the top, nine chunks), as the
// world asks for them: one job a column, the column's noise computed once.
void BM_Column(benchmark::State& state)
{
    TerrainGeneratorMoreVoxels generator;
    generator.Init(Content());
    ChunkGenerator chunks(Content(), generator);
    const int lo = FloorDiv(Content().world.minHeight, ChunkSize), hi = FloorDiv(Content().world.maxHeight, ChunkSize);
    std::vector<std::vector<ChunkCoord>> columns;
    for (int i = 0; i < Places; ++i)
    {
        columns.emplace_back();
        for (int y = lo; y <= hi; ++y) columns.back().push_back({Place(i).first, y, Place(i).second});
    }
    for (auto _ : state)
        for (const auto& column : columns)
        {
            std::vector<ChunkResult> r = chunks.GenerateColumn(column);
            benchmark::DoNotOptimize(r.data());
        }
    state.SetItemsProcessed(state.iterations() * Places * (hi - lo + 1));
    state.counters["chunks_per_column"] = hi - lo + 1;
}
BENCHMARK(BM_Column)->Unit(benchmark::kMicrosecond);

// The start area at visible distance 8 until the world says it is initialised. workers 0:
// strictly one thread, generation inline on the thread that swaps the chunks in; otherwise a
// host's pool of that many workers on the manual clock (the game's set-up). The host and its
// threads live across the runs, as the game's do for the whole game (a thread's first run
// fills its scratch and allocation arena, as the driving thread's did in the runs before).
// Timed: making the world (its painter's tables) and generating; not timed: copying the
// loaded content for it and tearing the world down.
void BM_StartArea(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    std::size_t chunks = 0;
    std::unique_ptr<Stage::Host> host = threads > 0 ? std::make_unique<Stage::Host>(Workers(threads)) : nullptr;
    for (auto _ : state)
    {
        state.PauseTiming();
        WorldContent content = Content();
        state.ResumeTiming();
        {
            Voxel::World world(std::move(content), std::make_unique<TerrainGeneratorMoreVoxels>(),
                               host ? &host->Workers() : nullptr);
            world.SetVisibleDistance(8);
            world.Start(Content().world.startPosition);
            double clock = 0.0;
            while (!world.IsInitialised())
            {
                world.Update(clock, Content().world.startPosition);
                clock += 1.0 / 60.0;
            }
            chunks = world.ChunkCount();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["chunks"] = static_cast<double>(chunks);
}
BENCHMARK(BM_StartArea)->ArgName("workers")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer's volume: chunks x, z in -17..17, y in -7..2 (world y -112..47). Our world is
// given a floor below it so every layer under the ground is painted solid. workers 0: every
// step inline on this one thread, swap-in and seams included. Timed as the start area is.
void BM_PeerVolume(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    std::unique_ptr<Stage::Host> host = threads > 0 ? std::make_unique<Stage::Host>(Workers(threads)) : nullptr;
    for (auto _ : state)
    {
        state.PauseTiming();
        WorldContent content = Content();
        content.world.minHeight = -112;
        state.ResumeTiming();
        {
            Voxel::World world(std::move(content), std::make_unique<TerrainGeneratorMoreVoxels>(),
                               host ? &host->Workers() : nullptr);
            world.GenerateBox({-17, -7, -17}, {17, 2, 17});
            benchmark::DoNotOptimize(world.ChunkCount());
            state.counters["chunks"] = static_cast<double>(world.ChunkCount());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["chunks_per_s"] =
        benchmark::Counter(35.0 * 10.0 * 35.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeerVolume)->ArgName("workers")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
