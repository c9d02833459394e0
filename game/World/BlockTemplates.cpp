/*
 * Turns JSON records of block items into template builders and makes saved blocks again from them.
 * Registration goes record by record: ReadRecord checks the shape, and a closure with its own copy
 * of the record goes to the template registry. Item and voxel names stay text until Build runs, so
 * they are looked up among the items and the world of that moment. BlockPaths joins the two ends:
 * registration fills it and CreateSavedBlock refuses a kind that is not in it, so registration has
 * to come before a save is loaded.
 */
#include "game/World/BlockTemplates.h"

#include "game/Creatures/Ghost.h"
#include "game/Engine/Components/CmpDoor.h"
#include "game/Engine/Components/CmpOpenBag.h"
#include "game/Engine/Components/EndRun.h"
#include "game/Engine/Components/ItemAnimation.h"
#include "game/Engine/Entities/BlockItem.h"
#include "game/Engine/Entities/Fence.h"
#include "game/Engine/Entities/Torch.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemData.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemName.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <set>

namespace World
{
using Engine::Manager::ServiceLocator;

namespace
{
constexpr const char* Resource = "Items/Blocks.json";
constexpr std::string_view BlockKinds = "Items/";
// How long an opening or a closing runs, in seconds.
constexpr float SwingSeconds = 0.3f;

// The template paths registered here: only these are built again from the save as blocks (other
// parts register item templates under Items/ too).
std::set<std::string>& BlockPaths()
{
    static std::set<std::string> paths;
    return paths;
}

struct DropRecord
{
    std::string item;
    int min = 0;
    int max = 0;
};

struct BlockRecord
{
    std::string path, item, look, voxelType, animation, openBag, branch;
    // With these defaults the box reaches from y = 0 to y = 1: its centre lies half its height
    // above the object's origin, which is therefore at the block's foot.
    glm::vec3 size{1.0f}, center{0.0f, 0.5f, 0.0f};
    bool door = false, faceToPlayer = false, torch = false;
    int chestSlots = 0;
    std::vector<DropRecord> drops;
};

// A missing key gives the fallback, but a key with the wrong shape throws. RegisterBlockTemplates
// catches that for the whole record, so the block is left out rather than given a default size.
glm::vec3 Vec3(const Stage::Json& j, const char* key, glm::vec3 fallback)
{
    if (!j.contains(key)) return fallback;
    const auto& a = j[key];
    if (!a.is_array() || a.size() != 3) throw Stage::Json::other_error::create(501, std::string(key) + " needs three numbers", nullptr);
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

// Each animator of a kind of block plays one shared controller: closed, the openings and closings,
// the chest's opening marked so that its end is reported.
std::shared_ptr<const Stage::AnimatorController> SwingController(bool chest)
{
    auto c = std::make_shared<Stage::AnimatorController>();
    c->name = chest ? "Chest" : "Door";
    for (const char* state : {"Close", "Open", "OpenIn", "OpenOut", "CloseFromIn", "CloseFromOut"})
    {
        auto& s = c->AddState(state, SwingSeconds, false);
        // The state takes a factory, not an object, so a fresh EndRun can be made for whoever
        // plays it although the controller is shared. A door's Open gets none.
        if (chest && std::string_view(state) == "Open")
            s.behaviours.push_back([] { return std::make_unique<Engine::Components::EndRun>(); });
    }
    return c;
}

const Voxel::ItemDefinition* ItemNamed(const std::string& name)
{
    const auto n = ParseItemName(name);
    return n ? GetItemDefinitionFromAllItem(*n) : nullptr;
}

const Voxel::VoxelDefinition* VoxelNamed(const std::string& name)
{
    // Without a registered world there is nothing to look in, and Build then leaves the block's
    // voxelType null.
    if (name.empty() || !ServiceLocator::ServiceAvailable<Voxel::World>()) return nullptr;
    return ServiceLocator::GetService<Voxel::World>()->FindVoxelDefinition(name);
}

void Build(Stage::GameObject& o, const BlockRecord& r, const std::shared_ptr<const Stage::AnimatorController>& swing)
{
    // Built inactive so that every component's fields are set before it wakes.
    o.SetActive(false);
    const Voxel::ItemDefinition* item = ItemNamed(r.item);
    if (!r.look.empty()) o.AddComponent<Stage::MeshRenderer>(r.look);
    auto* box = o.AddComponent<Stage::BoxCollider>();
    box->size = r.size;
    box->center = r.center;
    o.AddComponent<Stage::Rigidbody>()->freezeRotation = true;
    if (r.torch)
    {
        auto* torch = o.AddComponent<Engine::Entities::Torch>();
        // Capped at 15: an intensity of 20 gives 15, one of 7 stays 7. A torch whose item has no
        // definition gets 15 as well.
        torch->lightLevel = item ? std::min<int>(item->lightIntensity, 15) : 15;
        // The template path doubles as the save kind, the key CreateSavedBlock checks against
        // BlockPaths.
        torch->saveKind = r.path;
        o.SetActive(true);
        return;
    }
    o.AddComponent<ItemData>()->item = item;
    if (swing)
    {
        o.AddComponent<Stage::Animator>(swing);
        o.AddComponent<Engine::Components::ItemAnimation>();
    }
    if (r.door) o.AddComponent<Engine::Components::CmpDoor>();
    if (!r.openBag.empty())
    {
        auto* bag = o.AddComponent<Engine::Components::CmpOpenBag>();
        // Every other non-empty text ends up as BagAndCraft9.
        bag->_bag = r.openBag == "BagAndCook"    ? Voxmire::UI::Bag::BagAndCook
                    : r.openBag == "BagAndCraft4" ? Voxmire::UI::Bag::BagAndCraft4
                                                  : Voxmire::UI::Bag::BagAndCraft9;
    }
    if (r.faceToPlayer) o.AddComponent<Creatures::CmpFaceToPlayer>();
    if (!r.branch.empty())
    {
        auto* fence = o.AddComponent<Engine::Entities::Fence>();
        // Front (+z), back, left (-x), right: the rail's look runs towards +z.
        const float yaw[4] = {0.0f, 180.0f, 270.0f, 90.0f};
        const char* names[4] = {"Front", "Back", "Left", "Right"};
        // The index is also the slot in branchs, so both tables above must keep one order. A yaw
        // of 90 degrees about y turns +z into +x, the right side; 270 turns it into -x, the left.
        for (int i = 0; i < 4; ++i)
        {
            Stage::GameObject* branch = o.GetScene().CreateObject(names[i], &o.GetTransform());
            branch->GetTransform().localRotation = glm::angleAxis(glm::radians(yaw[i]), glm::vec3(0, 1, 0));
            branch->AddComponent<Stage::MeshRenderer>(r.branch);
            branch->SetActive(false);
            fence->branchs[static_cast<std::size_t>(i)] = branch;
        }
    }
    auto* block = o.AddComponent<Engine::Entities::BlockItem>();
    block->item = item;
    block->voxelType = VoxelNamed(r.voxelType);
    block->saveKind = r.path;
    block->chestSlots = r.chestSlots;
    // An unknown drop costs that entry, not the block. The lookup, and so the warning, comes again
    // with each block built.
    for (const auto& d : r.drops)
        if (const Voxel::ItemDefinition* drop = ItemNamed(d.item))
            block->items.push_back({drop, d.min, d.max});
        else
            Stage::Log::Warning("the drop \"" + d.item + "\" of " + r.path + " names no item; it is left out");
    o.SetActive(true);
}

// The path and the item are required, as at() throws without them. The rest has defaults, though a
// value of the wrong type still throws and costs the record.
BlockRecord ReadRecord(const Stage::Json& j)
{
    BlockRecord r;
    r.path = j.at("template").get<std::string>();
    r.item = j.at("item").get<std::string>();
    r.look = j.value("look", r.item);
    r.voxelType = j.value("voxelType", "");
    r.animation = j.value("animation", "");
    r.openBag = j.value("openBag", "");
    r.branch = j.value("branch", "");
    r.size = Vec3(j, "size", r.size);
    r.center = Vec3(j, "center", r.center);
    r.door = j.value("door", false);
    r.faceToPlayer = j.value("faceToPlayer", false);
    r.torch = j.value("torch", false);
    // Counts out of range are pulled in, not refused: 300 becomes 256 and -5 becomes 0.
    r.chestSlots = std::clamp(j.value("chestSlots", 0), 0, 256);
    if (j.contains("drops"))
        for (const auto& d : j.at("drops"))
        {
            // A bound left out counts as 1. A lone max of 3 means 1 to 3, while a lone min of 2
            // leaves max at 1 and fails the check below, which drops the whole block record.
            DropRecord drop{d.at("item").get<std::string>(), d.value("min", 1), d.value("max", 1)};
            if (drop.min < 0 || drop.max < drop.min)
                throw Stage::Json::other_error::create(501, "a drop of " + r.path + " needs 0 <= min <= max", nullptr);
            r.drops.push_back(drop);
        }
    return r;
}
} // namespace

BlockContent RegisterBlockTemplates()
{
    const auto text = Stage::Resources::LoadText(Resource);
    if (!text)
    {
        std::string message = "the block templates (";
        message.append(Resource);
        message.append(") could not be read; placed blocks are plain items");
        Stage::Log::Error(message);
        return {};
    }
    return RegisterBlockTemplates(*text);
}

BlockContent RegisterBlockTemplates(const std::string& text)
{
    BlockContent content;
    const auto json = Stage::ParseJson(text, Resource);
    if (!json || !json->is_object()) return content;
    // Read before the blocks, so a text without a block list still delivers its textures. An entry
    // that is not a text is left out and the later ones move up one index.
    if (json->contains("crackTextures") && (*json)["crackTextures"].is_array())
        for (const auto& t : (*json)["crackTextures"])
            if (t.is_string()) content.crackTextures.push_back(t.get<std::string>());
    if (!json->contains("blocks") || !(*json)["blocks"].is_array()) return content;
    const auto chest = SwingController(true);
    const auto door = SwingController(false);
    for (const auto& j : (*json)["blocks"])
    {
        // The try sits inside the loop so that a bad record does not stop the ones after it.
        try
        {
            const BlockRecord r = ReadRecord(j);
            // Searching backwards from position 0 makes rfind a prefix test: Items/Chest passes,
            // Props/Items/Chest does not.
            if (r.path.rfind(BlockKinds, 0) != 0 || !ParseItemName(r.item))
            {
                Stage::Log::Warning("a block template \"" + r.path + "\" of the item \"" + r.item +
                                    "\" is skipped: it needs a path under Items/ and an item of the game");
                continue;
            }
            // Noted before the check for an existing template, so a second call still reports the
            // path and lets saves use it, while the builder registered first stays in force.
            content.templates.push_back(r.path);
            BlockPaths().insert(r.path);
            if (Stage::Templates::Has(r.path)) continue;
            const auto swing = r.animation == "chest" ? chest : r.animation == "twoSided" ? door : nullptr;
            Stage::Templates::Register(r.path, [r, swing](Stage::GameObject& o) { Build(o, r, swing); });
        }
        catch (const Stage::Json::exception& error)
        {
            Stage::Log::Warning(std::string("a block template record is skipped: ") + error.what());
        }
    }
    return content;
}

Voxel::ISaveGameObject* CreateSavedBlock(const Voxel::SavedObject& saved, Stage::Scene& scene)
{
    if (!BlockPaths().count(saved.kind) || !Stage::Templates::Has(saved.kind)) return nullptr;
    Stage::GameObject* o = Stage::Templates::Instantiate(saved.kind, scene);
    if (o == nullptr) return nullptr;
    o->GetTransform().SetPosition(saved.position);
    Voxel::ISaveGameObject* object = o->GetComponent<Engine::Entities::BlockItem>();
    if (object == nullptr) object = o->GetComponent<Engine::Entities::Torch>();
    if (object == nullptr)
    {
        // A path that was registered elsewhere first can build an object with neither component.
        // Without this it would stay behind in the scene while the caller is told there is none.
        Stage::GameObject::Destroy(o);
        return nullptr;
    }
    // A loaded block is a placed one: not picked up by walking near it, destroyable.
    auto* item = o->GetComponent<Voxel::WorldItem>();
    if (item == nullptr) item = o->AddComponent<Voxel::WorldItem>();
    if (const auto* id = o->GetComponent<ItemData>()) item->definition = id->item;
    item->canPickOnApproach = false;
    item->destroyable = true;
    // Build gives a torch no ItemData, so the step above cannot supply a definition; the item
    // named torch fills the gap.
    if (auto* torch = o->GetComponent<Engine::Entities::Torch>(); torch && !item->definition)
        item->definition = ItemNamed("torch");
    return object;
}

} // namespace World
