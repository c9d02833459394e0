// The world save: writing and reading 1,000 modified chunks, and the bytes a
// saved chunk takes in a played world (surface chunks with a few dozen edits
// each: dug holes, placed blocks, a felled log).
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/WorkerPool.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldSave.h"

#include "bench/BenchContent.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace Voxel;
using World::BiomeMoreVoxels;
using World::TerrainGeneratorMoreVoxels;

namespace
{
using Bench::Content;

std::string SavePath()
{
    return (std::filesystem::temp_directory_path() / ("voxmire_bench_save_" + std::to_string(::getpid()) + ".db")).string();
}

// A host on the manual clock with a worker per core, as the game has.
Stage::HostOptions AllCores()
{
    return Stage::HostOptions{.manualClock = true, .workers = std::max(1u, std::thread::hardware_concurrency())};
}

void Remove(const std::string& path)
{
    for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path + s);
}

// A world with 1,000 played chunks: around the surface of a 32 x 32 chunk area (and the
// layer below it), each with edits of play in it.
std::unique_ptr<Voxel::World> PlayedWorld(Stage::WorkerPool& workers)
{
    auto world = std::make_unique<Voxel::World>(Content(), std::make_unique<TerrainGeneratorMoreVoxels>(), &workers);
    world->GenerateBox({-16, -3, -16}, {15, 5, 15});
    const auto& defs = world->Definitions();
    const VoxelType planks = defs.TypeOf("oak_planks"), cobble = defs.TypeOf("cobblestone"), torch = defs.TypeOf("torch");
    int modified = 0;
    for (int cz = -16; cz < 16 && modified < 1000; ++cz)
        for (int cx = -16; cx < 16 && modified < 1000; ++cx)
        {
            const int wx = cx * 16 + 8, wz = cz * 16 + 8;
            const int ground = static_cast<int>(world->GetTerrainHeight(static_cast<float>(wx), static_cast<float>(wz), false));
            // A 3 x 3 pit two deep, a little wall, a torch.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz)
                    for (int dy = 1; dy <= 2; ++dy) world->SetVoxel({wx + dx, ground - dy, wz + dz}, AirVoxel);
            for (int i = 0; i < 6; ++i) world->SetVoxel({wx + 3, ground + i % 3, wz - 2 + i / 3}, i % 2 ? planks : cobble);
            world->SetVoxel({wx - 3, ground, wz}, torch);
            modified = static_cast<int>(world->ModifiedChunks().size());
        }
    return world;
}

void BM_Save1000Chunks(benchmark::State& state)
{
    Stage::Host host(AllCores());
    auto world = PlayedWorld(host.Workers());
    const std::string path = SavePath();
    for (auto _ : state)
    {
        state.PauseTiming();
        Remove(path);
        state.ResumeTiming();
        if (!world->SaveGame(path)) state.SkipWithError("save failed");
    }
    const double chunks = static_cast<double>(world->ModifiedChunks().size());
    const auto bytes = static_cast<double>(std::filesystem::file_size(path) +
                                           (std::filesystem::exists(path + "-wal") ? std::filesystem::file_size(path + "-wal") : 0));
    state.counters["chunks"] = chunks;
    state.counters["file_bytes_per_chunk"] = bytes / chunks;
    Remove(path);
}
BENCHMARK(BM_Save1000Chunks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load1000Chunks(benchmark::State& state)
{
    Stage::Host host(AllCores());
    const std::string path = SavePath();
    Remove(path);
    double chunks = 0;
    {
        auto world = PlayedWorld(host.Workers());
        chunks = static_cast<double>(world->ModifiedChunks().size());
        if (!world->SaveGame(path)) state.SkipWithError("save failed");
    }
    for (auto _ : state)
    {
        Voxel::World world(Content(), std::make_unique<TerrainGeneratorMoreVoxels>(), nullptr);
        if (!world.LoadGame(path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(world.ChunkCount());
    }
    state.counters["chunks"] = chunks;
    Remove(path);
}
BENCHMARK(BM_Load1000Chunks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The compressed cell blob of a played chunk, alone (what a row holds besides its key).
void BM_EncodePlayedChunk(benchmark::State& state)
{
    Stage::Host host(AllCores());
    auto world = PlayedWorld(host.Workers());
    const auto chunks = world->ModifiedChunks();
    double total = 0;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const std::string blob = WorldSave::EncodeCells(*chunks[i % chunks.size()], world->Definitions());
        total += static_cast<double>(blob.size());
        ++i;
    }
    state.counters["blob_bytes"] = total / static_cast<double>(i);
}
BENCHMARK(BM_EncodePlayedChunk)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
