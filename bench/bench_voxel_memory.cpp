// Resident bytes per loaded chunk, bookkeeping and map entry included, as the
// heap sees them (mallinfo2) with the cell pool's blocks in use (the cell arrays do
// not come from the heap): solid chunks underground, all-air chunks of the sky, and
// the mix of a streamed start area.
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "platform/voxel/CellPool.h"
#include "platform/voxel/World.h"

#include "bench/BenchContent.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace Voxel;
using World::BiomeMoreVoxels;
using World::TerrainGeneratorMoreVoxels;

namespace
{
using Bench::Content;

std::size_t HeapInUse()
{
    return mallinfo2().uordblks + CellPool::Current().blocksUsed * CellPool::BlockSize;
}

// Bytes one more loaded chunk costs, over a box of chunks generated into a world.
void PerChunk(benchmark::State& state, const ChunkCoord& min, const ChunkCoord& max, bool expectCells)
{
    for (auto _ : state)
    {
        Voxel::World world(Content(), std::make_unique<TerrainGeneratorMoreVoxels>(), nullptr);
        // Grow the map first so its buckets are counted once for everything below.
        world.GenerateBox({0, 20, 0}, {0, 20, 0});
        const std::size_t before = HeapInUse();
        const std::size_t chunksBefore = world.ChunkCount();
        world.GenerateBox(min, max);
        const std::size_t after = HeapInUse();
        const double n = static_cast<double>(world.ChunkCount() - chunksBefore);
        std::size_t withCells = 0;
        for (int y = min.y; y <= max.y; ++y)
            for (int z = min.z; z <= max.z; ++z)
                for (int x = min.x; x <= max.x; ++x) withCells += world.FindChunk({x, y, z})->HasCells();
        if ((withCells == world.ChunkCount() - chunksBefore) != expectCells) state.SkipWithError("unexpected chunk kind");
        state.counters["bytes_per_chunk"] = static_cast<double>(after - before) / n;
        state.counters["bytes_per_cell"] = static_cast<double>(sizeof(VoxelCell));
        state.counters["chunks"] = n;
    }
}

void BM_SolidChunkBytes(benchmark::State& state) { PerChunk(state, {-8, -3, -8}, {7, -2, 7}, true); }
void BM_AirChunkBytes(benchmark::State& state) { PerChunk(state, {-16, 8, -16}, {15, 9, 15}, false); }
BENCHMARK(BM_SolidChunkBytes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AirChunkBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartAreaBytes(benchmark::State& state)
{
    for (auto _ : state)
    {
        const std::size_t before = HeapInUse();
        Voxel::World world(Content(), std::make_unique<TerrainGeneratorMoreVoxels>(), nullptr);
        world.SetVisibleDistance(8);
        world.Start(Content().world.startPosition);
        for (double clock = 0.0; !world.IsInitialised(); clock += 1.0 / 60.0) world.Update(clock, Content().world.startPosition);
        const std::size_t after = HeapInUse();
        state.counters["chunks"] = static_cast<double>(world.ChunkCount());
        state.counters["air_chunks"] = static_cast<double>(world.EmptyChunkCount());
        state.counters["total_MiB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_StartAreaBytes)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
