// One frame of creature logic with every cap of a night full (about 100
// creatures: fish, farm animals, young and the hostile kinds) on one core:
// each creature's movement decision (its ray casts and voxel queries), its
// physics-step move, breeding step, growth timer, animation and ambient step,
// then the registry's pass (culling, the night timer). The game runs on its
// manual clock in a throw-away data folder.
#include "game/Creatures/AnimalAnimation.h"
#include "game/Creatures/Animals.h"
#include "game/Creatures/EnemyAnimation.h"
#include "game/Creatures/Mob.h"
#include "game/Creatures/MobController.h"
#include "game/Creatures/MobMoving.h"
#include "game/Creatures/Moveable.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/IPlayer.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/voxel/World.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

namespace
{
// One frame of the creatures' logic: every creature's movement decision, its physics-step move,
// its breeding step and growth timer, its animation driver's step and its animation state machine's
// advance, and its ambient step; then the registry's pass (callgrind counts it per call).
[[gnu::noinline]] void CreatureLogicFrame(const std::vector<Creatures::Mob*>& all, Creatures::MobController& mobs)
{
    constexpr float Frame = 1.0f / 60.0f;
    for (auto* mob : all)
    {
        if (auto* mover = mob->GetComponent<Creatures::MobMoving>()) mover->Update();
        if (auto* moveable = mob->GetMoveable()) moveable->FixedUpdate();
        if (auto* couple = mob->GetComponent<Creatures::MakeCouple>()) couple->FixedUpdate();
        if (auto* growth = mob->GetComponent<Creatures::AnimalProcess>()) growth->Update();
        if (auto* enemy = mob->GetComponent<Creatures::EnemyAnimation>()) enemy->FixedUpdate();
        if (auto* animal = mob->GetComponent<Creatures::AnimalAnimation>()) animal->FixedUpdate();
        if (auto* animator = mob->GetComponent<Stage::Animator>()) animator->Advance(Frame);
        mob->LateUpdate();
    }
    mobs.LateUpdate();
}

void CreatureFrame(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("voxmire-bench-creatures-" + std::to_string(std::random_device{}()));
    {
        Voxmire::GameOptions options;
        options.dataDir = dir;
        options.workers = 1;
        Voxmire::GameApp app(options);
        app.NewGame(7);
        auto* mobs = Creatures::MobController::Find();
        auto* player = World::FindPart<World::IPlayer>();
        if (mobs == nullptr || player == nullptr)
        {
            state.SkipWithError("no game");
            return;
        }
        // Night, held: the hostile creatures live and the night timer runs.
        mobs->GetWorld()->Clock().SetDayCycleSpeed(0.0f);
        mobs->GetWorld()->Clock().SetTimeOfDay(22.0f);
        mobs->timeToSummonEnemies = 1e9f;
        mobs->timeProcess = 0.0f;
        const glm::vec3 centre = player->GetPosition();
        using World::ItemName;
        int i = 0;
        for (ItemName kind : {ItemName::Cod, ItemName::Chicken, ItemName::Sheep, ItemName::Pig, ItemName::Cow, ItemName::Zombie,
                              ItemName::Skeleton, ItemName::LittleChicken, ItemName::LittlePig})
            while (mobs->Summon(kind, centre + glm::vec3((i % 11) * 2.0f - 10.0f, 1.0f, (i / 11) * 2.0f - 10.0f), true) != nullptr)
                ++i;
        app.Advance(1.0 / 60); // the creatures start: their movers find their parts
        std::vector<Creatures::Mob*> all;
        for (auto& [kind, list] : mobs->mobs) all.insert(all.end(), list.begin(), list.end());
        for (auto _ : state) CreatureLogicFrame(all, *mobs);
        int alive = 0;
        for (auto* mob : all) alive += mob->IsAlive() && mob->GetGameObject().ActiveSelf() ? 1 : 0;
        state.counters["creatures"] = static_cast<double>(all.size());
        state.counters["alive"] = alive;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(CreatureFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
