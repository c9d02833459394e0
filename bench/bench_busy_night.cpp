// One frame of the whole game's logic on a busy night, on one core: the
// headless game (as `voxmire sim` runs it) at 22:00 with
// every creature cap full, 50 items lying in the world and 100 saplings
// growing, each planted by the player's own use action; one `Host::Step` of
// 1/60 s a frame (input, physics steps, every component's hooks, the world's
// update, the creatures' decisions and moves, growth timers, the sun, the
// services' dispatcher). The player cannot be hurt, so the night goes on
// rather than ending in the death popup's paused game.
#include "app/sim/Sim.h"
#include "game/Creatures/MobController.h"
#include "game/Engine/Components/Health.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GameWorld.h"
#include "game/World/GrowProcess.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemName.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItems.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace
{
using Engine::Manager::ServiceLocator;
namespace fs = std::filesystem;

fs::path FreshDir()
{
    const auto dir = fs::temp_directory_path() /
                     ("voxmire-busy-night-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    return dir;
}

bool Ok(Voxmire::Sim& sim, const Stage::Json& command)
{
    return sim.Execute(command.dump()).value("ok", false);
}

int GrowingPlants(Stage::Scene& scene)
{
    int n = 0;
    for (auto* o : scene.RootObjects())
        if (o->ActiveSelf() && o->GetComponent<World::GrowProcess>() != nullptr) ++n;
    return n;
}

void BusyNightFrame(benchmark::State& state)
{
    Stage::Log::SetEchoOff();
    const auto dir = FreshDir();
    {
        // The runner's game (its worker pool too); pinned to one core (docs/performance.md) it is one core's frame.
        Voxmire::Sim sim(dir);
        if (!Ok(sim, {{"cmd", "new_game"}, {"seed", 42}}))
        {
            state.SkipWithError("no game");
            return;
        }
        // 100 saplings on grass two cells apart, planted from the hot bar by the use action.
        Ok(sim, {{"cmd", "give"}, {"item", "oak_sapling"}, {"count", 96}});
        auto heightAt = [&](int x, int z) {
            return static_cast<int>(sim.Execute(Stage::Json{{"cmd", "height"}, {"at", {x, z}}}.dump()).value("height", 4.0));
        };
        auto typeAt = [&](int x, int y, int z) {
            return sim.Execute(Stage::Json{{"cmd", "voxel"}, {"at", {x, y, z}}}.dump()).value("type", Stage::Json());
        };
        int planted = 0;
        for (int i = 0; i < 400 && planted < 100; ++i)
        {
            const int x = -20 + (i % 20) * 2, z = -20 + (i / 20) * 2;
            const int top = heightAt(x, z); // the first empty cell above the ground
            if (typeAt(x, top - 1, z) != "grass_block" || !typeAt(x, top, z).is_null()) continue;
            const auto state = sim.Execute(R"({"cmd":"state"})");
            int slot = -1;
            for (std::size_t s = 0; s < state["bags"]["bag8"].size(); ++s)
                if (state["bags"]["bag8"][s]["itemName"] == "oak_sapling") slot = static_cast<int>(s);
            if (slot < 0)
            {
                Ok(sim, {{"cmd", "give"}, {"item", "oak_sapling"}, {"count", 8}});
                --i;
                continue;
            }
            Ok(sim, {{"cmd", "select"}, {"slot", slot}});
            Ok(sim, {{"cmd", "teleport"}, {"at", {x + 0.5, heightAt(x, z - 2), z - 1.5}}});
            Ok(sim, {{"cmd", "aim"}, {"cell", {x, top - 1, z}}, {"face", {0, 1, 0}}});
            Ok(sim, {{"cmd", "use"}});
            if (typeAt(x, top, z) == "oak_sapling") ++planted;
        }
        Ok(sim, {{"cmd", "teleport"}, {"at", {0.5, 4, 20.5}}});
        Ok(sim, {{"cmd", "select"}, {"slot", -1}});
        Ok(sim, {{"cmd", "time"}, {"hours", 22}});
        Ok(sim, {{"cmd", "advance"}, {"seconds", 1}});

        Voxmire::GameApp& game = sim.Game();
        auto* mobs = Creatures::MobController::Find();
        auto* operations = ServiceLocator::ServiceAvailable<World::WorldOperations>()
                               ? ServiceLocator::GetService<World::WorldOperations>()
                               : nullptr;
        if (mobs == nullptr || operations == nullptr)
        {
            state.SkipWithError("the game scene is not complete");
            return;
        }
        // Every cap full, the creatures around the player; the night timer does not end the night.
        mobs->timeToSummonEnemies = 1e9f;
        const glm::vec3 centre(0.5f, 4.0f, 20.5f);
        int i = 0;
        using World::ItemName;
        for (ItemName kind : {ItemName::Cod, ItemName::Chicken, ItemName::Sheep, ItemName::Pig, ItemName::Cow,
                              ItemName::Zombie, ItemName::Skeleton, ItemName::LittleChicken, ItemName::LittlePig})
            while (mobs->Summon(kind, centre + glm::vec3((i % 11) * 2.0f - 10.0f, 1.0f, (i / 11) * 2.0f - 10.0f),
                                true) != nullptr)
                ++i;
        // 50 items lying in the world, out of the player's reach so that none is picked up.
        const auto* cobblestone = World::GetItemDefinitionFromAllItem(ItemName::cobblestone);
        auto& world = game.Session().GetGameWorld()->GetWorld();
        for (int k = 0; k < 50 && cobblestone != nullptr; ++k)
        {
            const float x = -20.0f + static_cast<float>(k % 10) * 4.0f, z = 40.0f + static_cast<float>(k / 10) * 4.0f;
            const float y = world.GetTerrainHeight(x, z, false) + 1.5f;
            operations->ItemPut({x, y, z}, *cobblestone, false);
        }
        // The player cannot be hurt: the night goes on.
        if (ServiceLocator::ServiceAvailable<Engine::Components::Health>())
            ServiceLocator::GetService<Engine::Components::Health>()->Immortal = true;
        game.Advance(1.0); // the new objects start and settle
        Stage::Scene& scene = game.Host().Scenes().ActiveScene();
        const int plants = GrowingPlants(scene);
        int creatures = 0;
        for (auto& [kind, list] : mobs->mobs) creatures += static_cast<int>(list.size());
        const int items = static_cast<int>(operations->Items().Items().size());

        for (auto _ : state) game.Host().Step(1.0 / 60.0);

        state.counters["creatures"] = creatures;
        state.counters["world_items"] = items;
        state.counters["planted"] = planted;
        state.counters["growing_plants"] = plants;
        state.counters["growing_at_end"] = GrowingPlants(scene);
        state.counters["chunks"] = static_cast<double>(world.ChunkCount());
        state.counters["night"] = world.Clock().IsDay() ? 0 : 1;
        // 1 when the game ran all along (no popup or ad stopped it).
        state.counters["time_scale"] = game.Host().GetTime().timeScale;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BusyNightFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5);
} // namespace

BENCHMARK_MAIN();
