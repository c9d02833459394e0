// The save and the continue of a played world through the game, and its bytes
// on disk: a new game (seed 42) whose surface was dug and built on every 10
// cells over the whole start area (a dug cell and a placed cobblestone per
// column: several hundred modified chunks, the bags and the player data
// beside them). BM_SaveAll is what going to the background writes (the bags,
// the player data, then the world save, one save point); BM_Continue is a new
// process's start on that folder and its continue, until the world is
// playable. The files' sizes are the counters.
// VOXMIRE_PLAYED_WORLD=DIR measures a copy of a data folder a game was saved
// in instead (the automatic player's after its days: `voxmire sim --bot
// --days 10 --data-dir DIR`); the folder itself is not touched.
#include "game/Voxmire/GameApp.h"
#include "game/World/GameWorld.h"
#include "platform/stage/core/Log.h"
#include "platform/voxel/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;

Voxmire::GameOptions Options(const fs::path& dir)
{
    Voxmire::GameOptions options;
    options.dataDir = dir;
    return options;
}

// The played world, made once per process in its own folder.
const fs::path& PlayedWorld(int& modifiedChunks)
{
    static fs::path dir;
    static int modified = 0;
    if (dir.empty())
    {
        Stage::Log::SetEchoOff();
        dir = fs::temp_directory_path() /
              ("voxmire-played-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir);
        if (const char* played = std::getenv("VOXMIRE_PLAYED_WORLD"); played != nullptr && *played != '\0')
        {
            bool copied = true;
            for (const char* file : {"settings.db", "world.db"})
            {
                std::error_code ec;
                copied = fs::copy_file(fs::path(played) / file, dir / file, ec) && copied;
            }
            Voxmire::GameApp game(Options(dir));
            if (copied && game.Continue().ok)
                modified = static_cast<int>(game.Session().GetGameWorld()->GetWorld().ModifiedChunks().size());
            else
                copied = false;
            if (!copied)
            {
                std::error_code ignored;
                fs::remove_all(dir, ignored);
                dir.clear();
            }
            modifiedChunks = modified;
            return dir;
        }
        Voxmire::GameApp game(Options(dir));
        game.NewGame(42);
        auto& world = game.Session().GetGameWorld()->GetWorld();
        auto type = [&](const char* name) { return world.Definitions().FindByName(name)->index; };
        const auto cobblestone = type("cobblestone");
        for (int x = -120; x <= 120; x += 10)
            for (int z = -120; z <= 120; z += 10)
            {
                const int top = static_cast<int>(std::floor(world.GetTerrainHeight(x + 0.5f, z + 0.5f, false)));
                const glm::ivec3 ground(x, top - 1, z), above(x + 1, top, z);
                if (world.FindChunk(Voxel::ChunkOfCell(ground)) == nullptr) continue;
                world.SetVoxel(ground, Voxel::VoxelType{0}); // empty
                world.SetVoxel(above, cobblestone);
            }
        game.Advance(1.0);
        modified = static_cast<int>(world.ModifiedChunks().size());
        if (!game.SaveAll().ok) dir.clear();
    }
    modifiedChunks = modified;
    return dir;
}

double Bytes(const fs::path& file)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0.0 : static_cast<double>(size);
}

void BM_SaveAll(benchmark::State& state)
{
    int modified = 0;
    const fs::path& dir = PlayedWorld(modified);
    if (dir.empty())
    {
        state.SkipWithError("the played world could not be made");
        return;
    }
    Voxmire::GameApp game(Options(dir));
    if (!game.Continue().ok)
    {
        state.SkipWithError("no continue");
        return;
    }
    for (auto _ : state)
    {
        game.Advance(1.0 / 60); // each save its own moment
        if (!game.SaveAll().ok) state.SkipWithError("the save failed");
    }
    state.counters["modified_chunks"] = modified;
    state.counters["world_db_bytes"] = Bytes(dir / "world.db");
    state.counters["settings_db_bytes"] = Bytes(dir / "settings.db");
    state.counters["bytes_per_chunk"] = modified > 0 ? Bytes(dir / "world.db") / modified : 0.0;
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);

void BM_Continue(benchmark::State& state)
{
    int modified = 0;
    const fs::path& dir = PlayedWorld(modified);
    if (dir.empty())
    {
        state.SkipWithError("the played world could not be made");
        return;
    }
    for (auto _ : state)
    {
        auto game = std::make_unique<Voxmire::GameApp>(Options(dir));
        if (!game->Continue().ok) state.SkipWithError("no continue");
        state.PauseTiming(); // the game's teardown is not timed
        game.reset();
        state.ResumeTiming();
    }
    state.counters["modified_chunks"] = modified;
}
BENCHMARK(BM_Continue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    int modified = 0;
    const fs::path dir = PlayedWorld(modified);
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
    return 0;
}
