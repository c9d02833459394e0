#include "app/Sim.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Voxmire/GameApp.h"
#include "game/Engine/Manager/ManagerCraft.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameWorld.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemName.h"
#include "game/World/PlayerInventory.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/World.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Voxmire
{
using Engine::Manager::ServiceLocator;

namespace
{
// A bad command: reported on its result line, the runner goes on.
struct CommandError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

const Stage::Json& Field(const Stage::Json& command, const char* name)
{
    auto it = command.find(name);
    if (it == command.end()) throw CommandError(std::string("missing field \"") + name + "\"");
    return *it;
}

double NumberField(const Stage::Json& command, const char* name, double fallback, bool required)
{
    auto it = command.find(name);
    if (it == command.end())
    {
        if (required) throw CommandError(std::string("missing field \"") + name + "\"");
        return fallback;
    }
    if (!it->is_number()) throw CommandError(std::string("field \"") + name + "\" must be a number");
    const double v = it->get<double>();
    if (!std::isfinite(v)) throw CommandError(std::string("field \"") + name + "\" must be finite");
    return v;
}

bool BoolField(const Stage::Json& command, const char* name)
{
    const auto& v = Field(command, name);
    if (!v.is_boolean()) throw CommandError(std::string("field \"") + name + "\" must be true or false");
    return v.get<bool>();
}

Stage::Json Ok() { return Stage::Json{{"ok", true}}; }

// A save or a continue that did not happen answers ok:false with the game's reason.
Stage::Json Outcome(const GameResult& result)
{
    if (!result.ok) throw CommandError(result.error);
    return Ok();
}

glm::vec3 PointField(const Stage::Json& command, const char* name)
{
    const auto& v = Field(command, name);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw CommandError(std::string("field \"") + name + "\" must be [x, y, z]");
    glm::vec3 p(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || std::abs(p.x) > 1e6f ||
        std::abs(p.y) > 1e6f || std::abs(p.z) > 1e6f)
        throw CommandError(std::string("field \"") + name + "\" is out of range");
    return p;
}

glm::ivec3 CellOf(const glm::vec3& p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

std::string StringField(const Stage::Json& command, const char* name)
{
    const auto& v = Field(command, name);
    if (!v.is_string()) throw CommandError(std::string("field \"") + name + "\" must be a string");
    return v.get<std::string>();
}

World::ItemName ItemField(const Stage::Json& command, const char* name)
{
    const auto& v = Field(command, name);
    std::optional<World::ItemName> item;
    if (v.is_string()) item = World::ParseItemName(v.get<std::string>());
    else if (v.is_number_integer() && World::IsDefined(static_cast<World::ItemName>(v.get<int>())))
        item = static_cast<World::ItemName>(v.get<int>());
    if (!item) throw CommandError("unknown item " + v.dump());
    return *item;
}

Engine::Manager::ManagerInventory& Bags() { return *ServiceLocator::GetService<Engine::Manager::ManagerInventory>(); }

World::GameWorld& RequireWorld()
{
    auto* world = World::GameWorld::Instance();
    if (world == nullptr) throw CommandError("there is no world yet: start or continue a game first");
    return *world;
}

World::GamePlayer& RequirePlayer()
{
    auto* player = World::GamePlayer::Instance();
    if (player == nullptr) throw CommandError("there is no player yet: start or continue a game first");
    return *player;
}

Voxel::InputController& Input()
{
    auto* input = Voxel::InputController::Of(Stage::Host::Current());
    if (input == nullptr) throw CommandError("there is no input controller");
    return *input;
}


Stage::Json BagJson(const Engine::Manager::Inventory& bag)
{
    Stage::Json slots = Stage::Json::array();
    for (const auto& slot : bag.Items())
        slots.push_back({{"itemName", World::ToString(slot.itemName)}, {"quantity", slot.quantity},
                         {"durability", slot.durability}});
    return slots;
}
} // namespace

Sim::Sim(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) { Start(); }

Sim::~Sim() = default;

void Sim::Start()
{
    GameOptions options;
    options.dataDir = _dataDir;
    _game = std::make_unique<GameApp>(options);
}

Stage::Json Sim::Execute(const std::string& line)
{
    auto parsed = Stage::Json::parse(line, nullptr, false);
    if (parsed.is_discarded()) return {{"ok", false}, {"error", "not a JSON line"}};
    if (!parsed.is_object()) return {{"ok", false}, {"error", "a command is a JSON object"}};
    try
    {
        return Dispatch(parsed);
    }
    catch (const CommandError& e)
    {
        return {{"ok", false}, {"error", e.what()}};
    }
    catch (const std::exception& e)
    {
        Stage::Log::Exception(std::string("command failed: ") + e.what());
        return {{"ok", false}, {"error", std::string("command failed: ") + e.what()}};
    }
}

Stage::Json Sim::Dispatch(const Stage::Json& command)
{
    const auto& cmdField = Field(command, "cmd");
    if (!cmdField.is_string()) throw CommandError("field \"cmd\" must be a string");
    const std::string cmd = cmdField.get<std::string>();

    if (cmd == "new_game")
    {
        const double seed = NumberField(command, "seed", 1, false);
        if (seed < 0) throw CommandError("field \"seed\" must not be negative");
        _game->NewGame(static_cast<std::uint64_t>(seed));
        return Ok();
    }
    if (cmd == "continue") return Outcome(_game->Continue());
    if (cmd == "advance")
    {
        const double seconds = NumberField(command, "seconds", 0, true);
        const double fps = NumberField(command, "fps", 60, false);
        if (seconds < 0 || seconds > 24 * 3600) throw CommandError("field \"seconds\" must be between 0 and 86400");
        if (fps < 1 || fps > 1000) throw CommandError("field \"fps\" must be between 1 and 1000");
        _game->Advance(seconds, static_cast<int>(fps));
        return Ok();
    }
    if (cmd == "state")
    {
        Stage::Json result = Ok();
        const Stage::Json state = _game->State();
        for (auto it = state.begin(); it != state.end(); ++it) result[it.key()] = it.value();
        return result;
    }
    if (cmd == "pause") return Outcome(_game->Pause(BoolField(command, "value")));
    if (cmd == "focus") return Outcome(_game->Focus(BoolField(command, "value")));
    if (cmd == "quit") return Outcome(_game->Quit());
    if (cmd == "save") return Outcome(_game->SaveAll());
    if (cmd == "restart")
    {
        // As a killed process: nothing is saved; the new game state comes from what was stored.
        _game.reset();
        Start();
        return Ok();
    }
    if (cmd == "log")
    {
        Stage::Json lines = Stage::Json::array();
        for (const auto& l : Stage::Log::Take())
            lines.push_back({{"level", Stage::LogLevelName(l.level)}, {"text", l.text}});
        Stage::Json result = Ok();
        result["lines"] = lines;
        return result;
    }
    if (cmd == "raise")
    {
        const auto& ev = Field(command, "event");
        std::optional<Engine::Manager::MyEventID> id;
        if (ev.is_string()) id = Engine::Manager::MyEventIDFromName(ev.get<std::string>());
        else if (ev.is_number_integer() && ev.get<int>() >= 0 && ev.get<int>() < Engine::Manager::MyEventIDCount)
            id = static_cast<Engine::Manager::MyEventID>(ev.get<int>());
        if (!id) throw CommandError("unknown event " + ev.dump());
        ServiceLocator::GetService<Engine::Manager::ManagerEvent>()->DispatcherListener(*id);
        return Ok();
    }
    if (auto result = DispatchPlay(cmd, command)) return *result;
    throw CommandError("unknown command \"" + cmd + "\"");
}

std::optional<Stage::Json> Sim::DispatchPlay(const std::string& cmd, const Stage::Json& command)
{
    using namespace Engine::Manager;
    if (cmd == "give")
    {
        const auto item = ItemField(command, "item");
        const double count = NumberField(command, "count", 1, false);
        if (count <= 0 || count > 100000) throw CommandError("field \"count\" must be between 1 and 100000");
        const auto* definition = World::GetItemDefinitionFromAllItem(item);
        if (definition == nullptr) throw CommandError("the world does not know item " + World::ToString(item));
        World::PlayerInventory::PickUpItem(definition, static_cast<float>(count));
        return Ok();
    }
    if (cmd == "tap")
    {
        const std::string bagName = StringField(command, "bag");
        const double slot = NumberField(command, "slot", 0, true);
        auto* bag = Bags().GetInventory(bagName);
        if (bag == nullptr) throw CommandError("no bag \"" + bagName + "\"");
        // Range first: a slot number beyond int would not convert.
        const bool whole = slot >= -1 && slot <= bag->SlotCount() && slot == std::floor(slot);
        const int index = whole ? static_cast<int>(slot) : -1;
        if (!whole || bag->WrongIndex(index)) throw CommandError("no slot " + std::to_string(slot) + " in " + bagName);
        auto& bags = Bags();
        bags.SelectSlot(bagName, index);
        if (ManagerInventory::IsCraftBag(bagName)) ServiceLocator::GetService<ManagerCraft>()->ShowPreview(*bag);
        Stage::Json result = Ok();
        result["swapping"] = bags.HaveItemSwapping();
        return result;
    }
    if (cmd == "craft")
    {
        const std::string bagName = StringField(command, "bag");
        auto* bag = Bags().GetInventory(bagName);
        if (bag == nullptr || !ManagerInventory::IsCraftBag(bagName)) throw CommandError("no crafting grid \"" + bagName + "\"");
        Stage::Json result = Ok();
        result["crafted"] = ServiceLocator::GetService<ManagerCraft>()->OnButtonCraftPressed(*bag);
        return result;
    }
    if (cmd == "quick_preview")
    {
        const auto item = ItemField(command, "item");
        auto* quick = ServiceLocator::GetService<ManagerCraftQuick>();
        quick->PrepareForCraftMenu();
        quick->Preview(item);
        Stage::Json result = Ok();
        result["target"] = World::ToString(quick->Target());
        result["canCraft"] = quick->CanCraft(item);
        if (quick->TmpInventory() != nullptr) result["grid"] = BagJson(*quick->TmpInventory());
        return result;
    }
    if (cmd == "quick_craft")
    {
        Stage::Json result = Ok();
        result["crafted"] = ServiceLocator::GetService<ManagerCraftQuick>()->Craft();
        return result;
    }
    if (cmd == "voxel")
    {
        const auto cell = CellOf(PointField(command, "at"));
        auto& world = RequireWorld().GetWorld();
        const auto v = world.GetVoxelAtCell(cell);
        Stage::Json result = Ok();
        result["type"] = v.IsEmpty() ? Stage::Json(nullptr) : Stage::Json(world.Definitions().Get(v.type).name);
        result["light"] = {{"sun", v.Sun()}, {"point", v.Point()}};
        return result;
    }
    if (cmd == "set_voxel")
    {
        const auto cell = CellOf(PointField(command, "at"));
        auto& world = RequireWorld().GetWorld();
        const auto& t = Field(command, "type");
        Voxel::VoxelType type = Voxel::AirVoxel;
        if (t.is_string())
        {
            const auto* d = world.FindVoxelDefinition(t.get<std::string>());
            if (d == nullptr) throw CommandError("unknown voxel type " + t.dump());
            type = world.Definitions().TypeOf(d->name);
        }
        else if (t.is_number_integer() && t.get<int>() >= 0 &&
                 t.get<int>() < static_cast<int>(world.Definitions().Count()))
            type = static_cast<Voxel::VoxelType>(t.get<int>());
        else if (!t.is_null())
            throw CommandError("unknown voxel type " + t.dump());
        Stage::Json result = Ok();
        result["changed"] = world.SetVoxel(cell, type);
        return result;
    }
    if (cmd == "height")
    {
        const auto& at = Field(command, "at");
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
            throw CommandError("field \"at\" must be [x, z]");
        const bool water = command.contains("water") && command["water"].is_boolean() && command["water"].get<bool>();
        Stage::Json result = Ok();
        result["height"] = RequireWorld().GetWorld().GetTerrainHeight(at[0].get<float>(), at[1].get<float>(), water);
        return result;
    }
    if (cmd == "time")
    {
        const double hours = NumberField(command, "hours", 0, true);
        if (hours < 0 || hours >= 24) throw CommandError("field \"hours\" must be from 0 to below 24");
        RequireWorld().GetWorld().Clock().SetTimeOfDay(static_cast<float>(hours));
        return Ok();
    }
    if (cmd == "teleport")
    {
        const auto at = PointField(command, "at");
        RequirePlayer().Controller().MoveTo(at + glm::vec3(0.0f, 0.9f, 0.0f));
        return Ok();
    }
    if (cmd == "look_at")
    {
        RequirePlayer().Controller().LookAt(PointField(command, "at"));
        return Ok();
    }
    if (cmd == "select")
    {
        const double slot = NumberField(command, "slot", 0, true);
        if (slot < -1 || slot > 7 || slot != static_cast<int>(slot)) throw CommandError("field \"slot\" must be -1 to 7");
        RequirePlayer().SetSelectedItemIndex(static_cast<int>(slot));
        return Ok();
    }
    if (cmd == "button")
    {
        const std::string name = StringField(command, "name");
        static const char* known[] = {Voxel::Buttons::Hit, Voxel::Buttons::Use, Voxel::Buttons::Jump,
                                      Voxel::Buttons::Run, Voxel::Buttons::Crouch, Voxel::Buttons::Fly,
                                      Voxel::Buttons::Build, Voxel::Buttons::LeftControl, Voxel::Buttons::LeftShift,
                                      Voxel::Buttons::LeftAlt};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return name == k; }))
            throw CommandError("unknown button \"" + name + "\"");
        if (BoolField(command, "down"))
            Input().Press(name);
        else
            Input().Release(name);
        return Ok();
    }
    if (cmd == "move")
    {
        // The movement pad: x to the right, z forward, each -1..1; held for the given seconds, then let go.
        const double x = NumberField(command, "x", 0, false);
        const double z = NumberField(command, "z", 0, false);
        const double seconds = NumberField(command, "seconds", 0, true);
        if (std::abs(x) > 1 || std::abs(z) > 1) throw CommandError("fields \"x\" and \"z\" must be from -1 to 1");
        if (seconds < 0 || seconds > 3600) throw CommandError("field \"seconds\" must be between 0 and 3600");
        RequirePlayer();
        Input().SetAxis(Voxel::Axes::Horizontal, static_cast<float>(x), 7);
        Input().SetAxis(Voxel::Axes::Vertical, static_cast<float>(z), 7);
        _game->Advance(seconds);
        Input().SetAxis(Voxel::Axes::Horizontal, 0, 7);
        Input().SetAxis(Voxel::Axes::Vertical, 0, 7);
        return Ok();
    }
    if (cmd == "hit")
    {
        const double seconds = NumberField(command, "seconds", 0.1, false);
        if (seconds < 0 || seconds > 3600) throw CommandError("field \"seconds\" must be between 0 and 3600");
        RequirePlayer();
        Input().Press(Voxel::Buttons::Hit);
        _game->Advance(seconds);
        Input().Release(Voxel::Buttons::Hit);
        _game->Advance(1.0 / 60);
        return Ok();
    }
    if (cmd == "use")
    {
        RequirePlayer();
        Input().Press(Voxel::Buttons::Use);
        _game->Advance(1.0 / 60);
        Input().Release(Voxel::Buttons::Use);
        _game->Advance(1.0 / 60);
        return Ok();
    }
    return std::nullopt;
}

int Sim::Run(std::istream& in, std::ostream& out)
{
    std::string line;
    while (std::getline(in, line))
    {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Execute(line).dump() << "\n";
        out.flush();
    }
    return 0;
}

} // namespace Voxmire
