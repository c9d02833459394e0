// Placed blocks and trees: the block items of the scene by kind (with each
// one's state), opening and closing one as the use button and a closing
// screen do, and reading a tree's registration. A block is named by its
// number in the list `blocks` (and `state`'s "blocks") gives, or by a cell it
// stands in.
#include "app/sim/Command.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "app/sim/Sim.h"
#include "game/Engine/Components/CmpOpenBag.h"
#include "game/Engine/Components/ItemAnimation.h"
#include "game/Engine/Entities/BlockItem.h"
#include "game/Engine/Entities/Fence.h"
#include "game/Engine/Entities/Torch.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/BlockItems.h"
#include "game/World/DebugPosition.h"
#include "game/World/GamePlayer.h"
#include "game/World/ItemData.h"
#include "game/World/ItemName.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/PlayFirstPersonController.h"
#include "game/World/TreeController.h"
#include "game/World/VoxelPlaceholder.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Material.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"

#include <algorithm>
#include <cmath>

namespace Voxmire
{
namespace
{
using Engine::Manager::ServiceLocator;

// Looks a service up by its type and refuses the command when it is not registered, so the
// dereference below never meets a missing service. The text passed as what goes into the refusal:
// "world" gives "there is no world yet: start or continue a game first".
template <class T> T& Require(const char* what)
{
    if (!ServiceLocator::ServiceAvailable<T>())
        throw CommandError(std::string("there is no ") + what + " yet: start or continue a game first");
    return *ServiceLocator::GetService<T>();
}

// The first tree (by index) holding the cell as a log, else as a leaf; -1 for none.
int TreeAt(const World::TreeController& trees, const Voxel::ChunkCoord& chunk, int voxelIndex)
{
    const World::TreeController::VoxelRef ref{chunk, voxelIndex};
    // Logs of every tree are searched before any leaves. A cell that is a leaf of tree 3 and a log
    // of tree 7 therefore answers 7, although 3 has the lower index.
    for (const bool logs : {true, false})
        for (const int index : trees.TreeIndices())
        {
            // The registry hands back a pointer that may be null; such a tree counts as not
            // holding the cell.
            const auto* list = logs ? trees.Logs(index) : trees.Leaves(index);
            if (list && std::find(list->begin(), list->end(), ref) != list->end()) return index;
        }
    return -1;
}

// Turns the point into a cell, the cell into a chunk and an index within it, and looks that pair
// up in the tree registry. A cell without a tree is a normal answer, success with "tree" null, not
// a refusal.
Stage::Json Tree(Sim&, const Fields& in)
{
    const glm::vec3 p = in.Point("at");
    // Floor, not a plain cast, because a cast rounds toward zero: x = -0.5 belongs to cell -1,
    // while a cast would give 0.
    const glm::ivec3 cell{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                          static_cast<int>(std::floor(p.z))};
    auto& world = Require<Voxel::World>("world");
    const auto& trees = Require<World::TreeController>("tree registry");
    const int index = TreeAt(trees, Voxel::ChunkOfCell(cell), Voxel::IndexOfCell(cell));
    Stage::Json result = Ok();
    if (index < 0)
    {
        result["tree"] = nullptr;
        return result;
    }
    result["tree"] = index;
    const int model = trees.Model(index);
    const auto& models = world.Content().trees;
    // The model number indexes the world's tree list, so it is checked at both ends first; a
    // number outside the list is reported as a null name.
    result["model"] = model >= 0 && model < static_cast<int>(models.size())
                          ? Stage::Json(models[static_cast<std::size_t>(model)].name)
                          : Stage::Json(nullptr);
    const auto* logs = trees.Logs(index);
    const auto* leaves = trees.Leaves(index);
    result["logs"] = logs ? logs->size() : 0;
    result["leaves"] = leaves ? leaves->size() : 0;
    result["falling"] = trees.IsFalling(index);
    return result;
}

// One listed object: a block item or a torch, with the kind it is listed under.
struct Listed
{
    // Borrowed from the scene, not owned. The list is rebuilt for each command, so the pointer is
    // not kept from one command to the next.
    Stage::GameObject* object = nullptr;
    World::ItemName kind = World::ItemName::unknown;
    // Position in the whole sorted list, before any filter.
    std::size_t number = 0;
};

// Every block item and torch of the game scene, by kind, then in the scene's order.
std::vector<Listed> AllBlocks(Sim& sim)
{
    std::vector<Listed> all;
    for (Stage::GameObject* o : sim.Game().Host().Scenes().ActiveScene().Objects())
    {
        // The scene's list can still hold objects already marked destroyed; counting them would
        // shift the numbers of the blocks after them.
        if (o->IsDestroyed()) continue;
        // A BlockItem whose item is not set is not listed as one; it falls through to the torch
        // test and is left out if that fails too.
        if (const auto* b = o->GetComponent<Engine::Entities::BlockItem>(); b && b->item)
            all.push_back({o, World::ItemNameOf(*b->item)});
        else if (o->GetComponent<Engine::Entities::Torch>())
            all.push_back({o, World::ItemName::torch});
    }
    // The sort must be stable: it compares the kind's enum value only, so objects of one kind keep
    // the scene's order and their numbers stay repeatable.
    std::stable_sort(all.begin(), all.end(), [](const Listed& a, const Listed& b) {
        return static_cast<int>(a.kind) < static_cast<int>(b.kind);
    });
    // Numbers are given after sorting, and afresh on each call. Placing or removing a block can
    // shift the others, so a number is good only until the set of blocks changes.
    for (std::size_t i = 0; i < all.size(); ++i) all[i].number = i;
    return all;
}

Stage::Json Vec(const glm::vec3& v) { return Stage::Json::array({v.x, v.y, v.z}); }

// Builds the JSON of one listed object. A torch returns early with its light fields; the rest
// relies on a BlockItem being there, which AllBlocks ensures by listing nothing but block items
// and torches. Fields tied to an optional component are left out when it is missing, except
// "damage", which is then null.
Stage::Json Describe(const Listed& l)
{
    const std::size_t number = l.number;
    Stage::GameObject& o = *l.object;
    Stage::Json j = {{"block", number}, {"kind", World::ToString(l.kind)}, {"position", Vec(o.GetTransform().Position())}};
    const auto* worldItem = o.GetComponent<Voxel::WorldItem>();
    j["loose"] = worldItem != nullptr && worldItem->canPickOnApproach;
    if (const auto* torch = o.GetComponent<Engine::Entities::Torch>())
    {
        // The lit cell is optional: a torch that lights none reports null, not a cell at the
        // origin.
        const auto lit = torch->LitCell();
        j["light"] = lit ? Stage::Json(Stage::Json::array({lit->x, lit->y, lit->z})) : Stage::Json(nullptr);
        j["level"] = torch->lightLevel;
        return j;
    }
    // Not checked for null: an object that got past the torch branch was listed for its BlockItem.
    const auto* b = o.GetComponent<Engine::Entities::BlockItem>();
    j["voxelType"] = b->voxelType ? Stage::Json(b->voxelType->name) : Stage::Json(nullptr);
    if (const auto* id = o.GetComponent<World::ItemData>()) j["id"] = id->Id;
    if (const auto* holder = b->Placeholder())
    {
        // Without a voxel type there is no resistance to read, so 1 stands in for it.
        Stage::Json damage = {{"left", holder->resistancePointsLeft},
                              {"resistance", b->voxelType ? b->voxelType->resistancePoints : 1}};
        const auto* indicator = holder->damageIndicator.Get();
        // The crack texture is reported only while the indicator exists, its object is active and
        // it has a material; otherwise "crack" is null even if damage was done.
        const bool shown = indicator && indicator->GetGameObject().ActiveSelf();
        damage["crack"] = shown && indicator->SharedMaterial() ? Stage::Json(indicator->SharedMaterial()->GetTexture("_MainTex"))
                                                               : Stage::Json(nullptr);
        j["damage"] = damage;
    }
    else
        j["damage"] = nullptr;
    if (const auto* a = o.GetComponent<Engine::Components::ItemAnimation>())
    {
        j["open"] = a->IsOpen;
        j["openIn"] = a->IsOpenIn;
    }
    // The bag name needs both chest slots and an ItemData, from which the name is read.
    if (b->chestSlots > 0)
        if (const auto* id = o.GetComponent<World::ItemData>()) j["bag"] = id->ChestBagName();
    if (const auto* bag = o.GetComponent<Engine::Components::CmpOpenBag>())
    {
        j["screen"] = Voxmire::UI::ToString(bag->_bag);
        j["active"] = bag->IsActive;
    }
    // The fence keeps its four neighbour flags as strings; just "1" counts as a branch on that
    // side.
    if (const auto* fence = o.GetComponent<Engine::Entities::Fence>())
        j["branches"] = {{"front", fence->nfront == "1"}, {"back", fence->nback == "1"},
                         {"left", fence->nleft == "1"}, {"right", fence->nright == "1"}};
    return j;
}

Stage::Json Blocks(Sim& sim, const Fields& in)
{
    // Called only for its refusal when no world exists; the returned reference is not needed.
    Require<Voxel::World>("world");
    const bool filtered = in.Has("kind");
    const World::ItemName kind = filtered ? in.Item("kind") : World::ItemName::unknown;
    Stage::Json list = Stage::Json::array();
    const auto all = AllBlocks(sim);
    // The filter comes after the numbering, so a filtered list may have gaps. If the only chests
    // are numbers 3 and 4, asking for chests gives "block" 3 and 4, the very numbers `open` and
    // `close` take.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!filtered || all[i].kind == kind) list.push_back(Describe(all[i]));
    Stage::Json result = Ok();
    result["blocks"] = std::move(list);
    return result;
}

// Finds the block a command names, by "block" or by "at". Giving both is refused; giving neither
// ends in Point, which refuses the missing "at".
Listed RequireBlock(Sim& sim, const Fields& in)
{
    Require<Voxel::World>("world");
    const auto all = AllBlocks(sim);
    if (in.Has("block") && in.Has("at"))
        throw CommandError(FieldName("block") + " and " + FieldName("at") + " name a block twice");
    if (in.Has("block"))
    {
        // The fixed upper bound only rejects absurd numbers; the real limit is the list's size,
        // tested next. With 5 blocks, 0 to 4 pass and 5 is refused with the count in the message.
        const auto index = in.Whole("block", 0, 1000000);
        if (index >= static_cast<std::int64_t>(all.size()))
            throw CommandError(FieldName("block") + " is not a block's number in the list (there are " +
                               std::to_string(all.size()) + ")");
        return all[static_cast<std::size_t>(index)];
    }
    const glm::vec3 p = in.Point("at");
    const glm::ivec3 cell = Voxel::WorldCell(p);
    // The block's position is raised by 0.05 but the asked point is not, so a block lying a hair
    // under a cell boundary counts as standing in the cell above it. If several blocks match, the
    // first in list order wins.
    for (const Listed& l : all)
        if (Voxel::WorldCell(l.object->GetTransform().Position() + glm::vec3(0.0f, 0.05f, 0.0f)) == cell) return l;
    throw CommandError("no block item stands in that cell");
}

// A missing player and a player without a controller are refused with the same message.
World::PlayFirstPersonController& RequirePlayer(Sim& sim)
{
    auto* player = sim.Game().Session().GetGamePlayer();
    auto* controller = player ? player->GetComponent<World::PlayFirstPersonController>() : nullptr;
    if (controller == nullptr) throw CommandError("there is no player yet: start or continue a game first");
    return *controller;
}

// Opens a block through the player's controller, so a player must exist besides the world. Torches
// are listed as blocks but refused here, and a loose block is refused before the controller is
// touched.
Stage::Json Open(Sim& sim, const Fields& in)
{
    const Listed l = RequireBlock(sim, in);
    if (l.object->GetComponent<Engine::Entities::BlockItem>() == nullptr)
        throw CommandError("a torch does not open");
    auto& blocks = Require<World::IBlockItems>("block items");
    if (blocks.CanPickOnApproach(*l.object)) throw CommandError("a loose block is picked up, not opened");
    // What the use button does on it.
    RequirePlayer(sim).ActiveBlockItem(*l.object);
    Stage::Json result = Ok();
    // Described after the use, so the answer shows the state it led to; the number is still the
    // one found before it.
    result["block"] = Describe(l);
    const std::string bag = World::BlockItems::EnsureChestBag(*l.object);
    result["bag"] = bag.empty() ? Stage::Json(nullptr) : Stage::Json(bag);
    return result;
}

// Undoes an opening in three steps: hide the chest or bag screens, tell the block's bag component
// it is over, then play the closing animation if the block has one. Unlike Open, it needs no
// player.
Stage::Json Close(Sim& sim, const Fields& in)
{
    const Listed l = RequireBlock(sim, in);
    if (l.object->GetComponent<Engine::Entities::BlockItem>() == nullptr)
        throw CommandError("a torch does not close");
    auto& blocks = Require<World::IBlockItems>("block items");
    // The block's screen, when it is up, is hidden as its close button hides it (its hide callback
    // closes a chest a frame later; the close below is the same and plays once).
    for (auto* popup : Voxmire::UI::ShowingPopups())
        if (std::string_view(popup->ClassName()) == "PopupChest" || std::string_view(popup->ClassName()) == "PopupBag")
            popup->Hide();
    // What hiding a screen does: a table's screen is over, a chest's or a door's closing plays.
    if (auto* bag = l.object->GetComponent<Engine::Components::CmpOpenBag>()) bag->OnDeactivate();
    // The last argument is true for fences and doors and false for the other animated blocks.
    if (blocks.HasItemAnimation(*l.object)) blocks.PlayCloseAnimation(*l.object, blocks.IsFence(*l.object) || blocks.IsDoor(*l.object));
    Stage::Json result = Ok();
    // Read straight after the calls above, with no frame run in between.
    result["open"] = blocks.IsOpen(*l.object);
    return result;
}
// The development aid at a point for one frame: what it reads there.
Stage::Json DebugProbe(Sim& sim, const Fields& in)
{
    // Places a probe object at the point, lets the game run so it can start, then copies what the
    // cube it leads to has read. Game time really passes: a successful probe moves the game on by
    // 2/60 + 1/60 = 0.05 s.
    if (!sim.debugPosition) throw CommandError("debug_position is a development aid: start the runner with --debug-position");
    Require<Voxel::World>("world");
    const glm::vec3 at = in.Point("at");
    auto& scene = sim.Game().Host().Scenes().ActiveScene();
    Stage::GameObject* probe = scene.CreateObject("DebugPosition");
    probe->GetTransform().SetPosition(at);
    probe->AddComponent<World::DebugPosition>();
    sim.Game().Advance(2.0 / 60.0);
    World::DebugPosition* cube = nullptr;
    // The readings are not on the probe created above but on the object carrying the cube's name
    // and a DebugPosition; if there are several, the last in the scene's order is taken.
    for (Stage::GameObject* o : scene.Objects())
        if (o->name == World::DebugPosition::CubeName && !o->IsDestroyed())
            if (auto* d = o->GetComponent<World::DebugPosition>()) cube = d;
    if (cube == nullptr) throw CommandError("the probe did not start");
    Stage::Json result = Ok();
    result["position"] = Vec(cube->position);
    result["chunkPosition"] = Stage::Json::array({cube->chunkPosition.x, cube->chunkPosition.y, cube->chunkPosition.z});
    result["voxel"] = Stage::Json::array({cube->px, cube->py, cube->pz});
    result["voxelIndex"] = cube->voxelIndex;
    result["type"] = cube->type.empty() ? Stage::Json(nullptr) : Stage::Json(cube->type);
    result["hidden"] = cube->hidden;
    result["opaque"] = cube->opaque;
    result["content"] = cube->content;
    result["opacity"] = cube->opacity;
    result["light"] = {{"sun", cube->sunLight}, {"point", cube->pointLight}};
    result["chunk"] = {{"loaded", cube->chunkLoaded}, {"modified", cube->chunkModified}};
    result["damage"] = {{"left", cube->damageLeft}, {"resistance", cube->damageResistance}};
    // Destroyed only now, since the lines above read through cube; the result holds copies and
    // does not depend on it.
    Stage::GameObject::Destroy(&cube->GetGameObject());
    Stage::GameObject::Destroy(probe);
    sim.Game().Advance(1.0 / 60.0);
    return result;
}
} // namespace

Stage::Json BlockState(Sim& sim)
{
    Stage::Json list = Stage::Json::array();
    // Where the `blocks` command refuses, the snapshot gives an empty list, so `state` can be
    // asked for before a game has started.
    if (!ServiceLocator::ServiceAvailable<Voxel::World>()) return list;
    const auto all = AllBlocks(sim);
    for (std::size_t i = 0; i < all.size(); ++i) list.push_back(Describe(all[i]));
    return list;
}

std::span<const Command> BlockCommands()
{
    // Static because the returned span only views the vector, which must outlive the call. The
    // middle column must name each field the function reads, helpers included: RequireBlock asks
    // for both "block" and "at", and Fields throws a logic_error on an undeclared one.
    static const std::vector<Command> commands{
        {"blocks", {"kind"}, Blocks},
        {"open", {"block", "at"}, Open},
        {"close", {"block", "at"}, Close},
        {"tree", {"at"}, Tree},
        {"debug_position", {"at"}, DebugProbe},
    };
    return commands;
}

} // namespace Voxmire
