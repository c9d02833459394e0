// Farming and fishing: the growing plants and their stages, and waiting for
// the fishing rod's hook to reach a stage of its cast (it lands, a fish
// comes, bites, leaves). Casting and reeling in are the use button.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/Engine/Components/FishAble.h"
#include "game/Engine/Components/HasToolOnHand.h"
#include "game/Engine/Components/HookMoving.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GamePlayer.h"
#include "game/World/GrowProcess.h"
#include "game/World/PlayFirstPersonController.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Transform.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/World.h"

#include <cmath>

namespace Voxmire
{
namespace
{
using Engine::Manager::ServiceLocator;

Stage::Json ToJson(const glm::vec3& v) { return Stage::Json::array({v.x, v.y, v.z}); }

// Every plant kept in the world save: its kind (the template it grows from), where it stands and
// how far it has grown; a stage that grows no further has no time to grow.
Stage::Json Plants(Sim&, const Fields& in)
{
    if (!ServiceLocator::ServiceAvailable<Voxel::World>())
        throw CommandError("there is no world yet: start or continue a game first");
    const std::string kind = in.Has("kind") ? in.String("kind") : std::string();
    Stage::Json list = Stage::Json::array();
    for (Voxel::ISaveGameObject* object : ServiceLocator::GetService<Voxel::World>()->SavedObjects())
    {
        const auto* plant = dynamic_cast<const World::GrowProcess*>(object);
        if (plant == nullptr || (!kind.empty() && plant->saveKind.rfind(kind, 0) != 0)) continue;
        const bool grows = plant->timeToGrow < 1e30f;
        list.push_back({{"kind", plant->saveKind},
                        {"position", ToJson(plant->SavePosition())},
                        {"timeProcess", plant->timeProcess},
                        {"timeToGrow", grows ? Stage::Json(plant->timeToGrow) : Stage::Json(nullptr)},
                        {"next", plant->nextStage ? Stage::Json(plant->nextStage->prefab) : Stage::Json(nullptr)}});
    }
    Stage::Json result = Ok();
    result["plants"] = std::move(list);
    return result;
}

// The hook of the rod in the current view's hand, or none.
const Engine::Components::HookMoving* ViewHook(World::PlayFirstPersonController& c, bool& rod, bool& out)
{
    const auto* hand = c.isThirdPerson ? c.thirdToolOnHand : c.firstToolOnHand;
    const auto* tool = hand ? hand->CurrentTool.Get() : nullptr;
    const auto* fishing = tool ? tool->GetComponent<Engine::Components::FishAble>() : nullptr;
    rod = fishing != nullptr;
    const Stage::GameObject* hook = fishing ? fishing->ItemHook.Get() : nullptr;
    out = hook != nullptr;
    return hook ? hook->GetComponent<Engine::Components::HookMoving>() : nullptr;
}

std::string StateOf(World::PlayFirstPersonController& c)
{
    bool rod = false, out = false;
    const auto* hook = ViewHook(c, rod, out);
    if (!rod) return "noRod";
    if (!out) return "none";
    return hook ? std::string(hook->State()) : "none";
}

// Steps frames until the cast reaches the stage asked for (or the time runs out, which is refused).
Stage::Json Fish(Sim& sim, const Fields& in)
{
    const std::string until = in.Choice("until", {"flying", "onLand", "waiting", "approach", "bite", "none"});
    const double seconds = in.Number("seconds", {0, 600}, 30);
    auto* player = sim.Game().Session().GetGamePlayer();
    if (player == nullptr) throw CommandError("there is no player yet: start or continue a game first");
    auto& controller = player->PlayerController();
    if (StateOf(controller) == "noRod") throw CommandError("the player holds no fishing rod");
    const int frames = static_cast<int>(std::lround(seconds * 60));
    int frame = 0;
    for (; frame < frames && StateOf(controller) != until; ++frame)
        sim.Game().Advance(1.0 / 60);
    const std::string state = StateOf(controller);
    if (state != until)
        throw CommandError("the cast is \"" + state + "\", not \"" + until + "\", after " + std::to_string(seconds) + " s");
    Stage::Json result = Ok();
    result["state"] = state;
    result["seconds"] = frame / 60.0;
    return result;
}
} // namespace

std::span<const Command> FarmCommands()
{
    static const std::vector<Command> commands{
        {"plants", {"kind"}, Plants},
        {"fish", {"until", "seconds"}, Fish},
    };
    return commands;
}

} // namespace Voxmire
