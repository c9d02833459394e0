// Light on its own: a freshly generated chunk letting light across its faces
// into and from its six loaded neighbours, and the local relight after an
// edit (a torch placed at a chunk corner, then removed).
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "platform/voxel/ChunkGenerator.h"
#include "platform/voxel/LightEngine.h"
#include "platform/voxel/World.h"

#include "bench/BenchContent.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace Voxel;
using World::BiomeMoreVoxels;
using World::TerrainGeneratorMoreVoxels;

namespace
{
using Bench::Content;

void BM_SeamAcrossBorders(benchmark::State& state)
{
    TerrainGeneratorMoreVoxels generator;
    generator.Init(Content());
    ChunkGenerator chunks(Content(), generator);
    LightEngine light(Content().voxels);
    // A surface chunk under a tree-covered area with all six neighbours generated.
    const ColumnInfo col = generator.Column(8, 8);
    const ChunkCoord centre{0, FloorDiv(col.groundLevel, ChunkSize), 0};
    std::map<std::uint64_t, Chunk> around;
    const glm::ivec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& d : dirs) around.emplace(ChunkKey(centre + d), chunks.Generate(centre + d).chunk);
    const Chunk fresh = [&] {
        ChunkResult r = chunks.Generate(centre);
        return std::move(r.chunk);
    }();
    auto copyOf = [](const Chunk& c) {
        Chunk out(c.Coord());
        if (c.CellsIfAny())
        {
            out.Cells();
            *out.Storage() = *const_cast<Chunk&>(c).Storage();
        }
        else
            out.SetUniformLight(c.UniformLight());
        return out;
    };
    for (auto _ : state)
    {
        state.PauseTiming();
        Chunk chunk = copyOf(fresh);
        std::map<std::uint64_t, Chunk> neighbours;
        for (const auto& [k, c] : around) neighbours.emplace(k, copyOf(c));
        state.ResumeTiming();
        light.Seam(chunk, [&](const ChunkCoord& c) -> Chunk* {
            auto it = neighbours.find(ChunkKey(c));
            return it == neighbours.end() ? nullptr : &it->second;
        });
        benchmark::DoNotOptimize(chunk.CellsIfAny());
    }
}
BENCHMARK(BM_SeamAcrossBorders)->Unit(benchmark::kMicrosecond);

void BM_TorchAtACornerPlacedAndRemoved(benchmark::State& state)
{
    Voxel::World world(Content(), std::make_unique<TerrainGeneratorMoreVoxels>(), nullptr);
    world.SetVisibleDistance(3);
    const glm::vec3 start = Content().world.startPosition;
    world.Start(start);
    for (double clock = 0.0; !world.IsInitialised(); clock += 1.0 / 60.0) world.Update(clock, start);
    const int ground = static_cast<int>(world.GetTerrainHeight(16.0f, 16.0f, true));
    const glm::ivec3 corner{16, ground + 1, 16}; // a corner shared by four chunk columns
    const VoxelType torch = world.Definitions().TypeOf("torch");
    for (auto _ : state)
    {
        world.SetVoxel(corner, torch);
        world.SetVoxel(corner, AirVoxel);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_TorchAtACornerPlacedAndRemoved)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
