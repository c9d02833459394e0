/*
 * Turns the plant records of a JSON resource into object templates, and rebuilds saved plants from
 * them. RegisterPlantTemplates loads the text, registers a template for each usable sapling
 * record, then passes the same text through ReadWheatStages and RegisterWheat. Sapling records
 * stand alone, so a bad one is skipped, while wheat stages form a chain and are taken all together
 * or not at all. The template path ties the parts together: it is the key in the template
 * registry, the prefab of a stage's item and the saveKind by which CreateSavedPlant finds the
 * template again. Templates must therefore be registered before saved plants are created.
 */
#include "game/World/PlantTemplates.h"

#include "game/World/GrowProcess.h"
#include "game/Engine/Entities/BlockItem.h"
#include "game/World/ItemCategory.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemName.h"
#include "game/World/PickingMode.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/voxel/ItemCatalogue.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/World.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace World
{

namespace
{
constexpr const char* Resource = "Voxel/Plants.json";
constexpr std::string_view PlantKinds = "Plants/";
// Stage items take numbers from here up: no ItemName is this large.
constexpr std::int32_t FirstStageItem = 1000;
constexpr std::int32_t LastStageItem = 1000000;

void WheatWarning(const std::string& what)
{
    Stage::Log::Warning("the wheat stages of " + std::string(Resource) + " are not used: " + what);
}

// Throws on the first bad record instead of skipping it; ReadWheatStages catches that and gives up
// the whole wheat.
std::vector<PlantDrop> ReadDrops(const Stage::Json& list, const std::string& where)
{
    std::vector<PlantDrop> drops;
    if (!list.is_array()) throw std::invalid_argument(where + ": \"drops\" must be a list");
    for (const auto& d : list)
    {
        // The name only has to parse here; whether the item has a definition is checked when
        // BuildWheatStage builds the object.
        if (!d.is_object() || !d.contains("item") || !d["item"].is_string() || !ParseItemName(d["item"].get<std::string>()))
            throw std::invalid_argument(where + ": a drop must name an item");
        // Both bounds default to 1, so a record that gives only "min": 3 keeps max at 1 and is
        // refused by the check below.
        PlantDrop drop{d["item"].get<std::string>(), d.value("min", 1), d.value("max", 1)};
        if (drop.min < 0 || drop.max < drop.min || drop.max > 64)
            throw std::invalid_argument(where + ": a drop's min and max must satisfy 0 <= min <= max <= 64");
        drops.push_back(drop);
    }
    return drops;
}

// The object of a wheat stage: its look, a kinematic body the crosshair finds, its timer, and the
// block item it is broken as (any hit breaks it; it drops its list). The timer keeps it in the save.
void BuildWheatStage(Stage::GameObject& o, const WheatStage& stage, float timeToGrow, std::int32_t next)
{
    o.SetActive(false); // every component's fields are set before it wakes
    if (!stage.look.empty()) o.AddComponent<Stage::MeshRenderer>(stage.look);
    auto* box = o.AddComponent<Stage::BoxCollider>();
    box->size = glm::vec3(0.7f, 0.9f, 0.7f);
    // Half the height of 0.9, so the box stands on the object's origin and reaches from 0 to 0.9.
    box->center = glm::vec3(0.0f, 0.45f, 0.0f);
    auto* body = o.AddComponent<Stage::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->freezeRotation = true;
    auto* block = o.AddComponent<Engine::Entities::BlockItem>();
    // Definitions are looked up when the object is built, through the catalogue registered at that
    // time, not the one given to RegisterWheat.
    block->item = GetItemDefinition(static_cast<ItemName>(stage.item));
    for (const PlantDrop& d : stage.drops)
        if (const auto name = ParseItemName(d.item); name && GetItemDefinition(*name))
            block->items.push_back({GetItemDefinition(*name), d.min, d.max});
        else
            Stage::Log::Warning("the drop \"" + d.item + "\" of " + stage.templatePath + " names no item; it is left out");
    auto* wheat = o.AddComponent<WheatProcess>();
    wheat->saveKind = stage.templatePath;
    wheat->timeToGrow = timeToGrow;
    wheat->nextStage = next != 0 ? GetItemDefinition(static_cast<ItemName>(next)) : nullptr;
    o.SetActive(true);
}

// Links the chain: a stage's item definition points to its template, and the template holds the
// item number of the following stage.
void RegisterWheat(const std::vector<WheatStage>& stages, Voxel::ItemCatalogue& catalogue)
{
    for (std::size_t i = 0; i < stages.size(); ++i)
    {
        const WheatStage& stage = stages[i];
        // Stage 0 is the seed's own item, which the catalogue already has; a later stage is added
        // only if absent, so a repeated call keeps the existing definition.
        if (i > 0 && catalogue.GetItemDefinition(stage.item) == nullptr)
        {
            Voxel::ItemDefinition d;
            d.title = stage.title;
            d.itemName = stage.item;
            d.category = static_cast<std::int32_t>(ItemCategory::General);
            d.quantity = 1;
            d.durability = 9999;
            d.blockDamage = 1;
            d.icon = stage.look;
            d.prefab = stage.templatePath;
            d.canBePicked = false;
            d.IsBlockItem = true;
            d.pickMode = static_cast<std::int32_t>(PickingMode::PickOnClick);
            catalogue.Add(std::move(d));
        }
        if (Stage::Templates::Has(stage.templatePath)) continue;
        const bool last = i + 1 == stages.size();
        // The ripe stage keeps a timer that never runs out, so that it is saved and dies with its ground.
        const float time = last ? std::numeric_limits<float>::max() : stage.timeToGrow;
        // With stages numbered seed, 1000, 1001 the values are 1000, 1001 and 0; BuildWheatStage
        // turns 0 into a null nextStage.
        const std::int32_t next = last ? 0 : stages[i + 1].item;
        // The lambda captures copies because it can run later, when the caller's list of stages no
        // longer exists.
        Stage::Templates::Register(stage.templatePath, [stage, time, next](Stage::GameObject& o)
                                   { BuildWheatStage(o, stage, time, next); });
    }
}
} // namespace

// All or nothing: a text without "wheat" gives an empty list with no WheatWarning, and an error in
// any stage gives an empty list with one, so RegisterWheat is not handed a broken chain.
std::vector<WheatStage> ReadWheatStages(const std::string& text, const Voxel::ItemCatalogue& catalogue)
{
    const auto json = Stage::ParseJson(text, Resource);
    if (!json || !json->is_object() || !json->contains("wheat")) return {};
    std::vector<WheatStage> stages;
    // Wrongly typed fields throw from the JSON library, and those exceptions reach the same
    // handler as the checks written out here.
    try
    {
        const Stage::Json& wheat = (*json)["wheat"];
        if (!wheat.is_object() || !wheat.contains("stages") || !wheat["stages"].is_array() || wheat["stages"].empty())
            throw std::invalid_argument("\"wheat\" needs a list of \"stages\"");
        const auto seedName = ParseItemName(wheat.value("seed", ""));
        const Voxel::ItemDefinition* seed =
            seedName ? catalogue.GetItemDefinition(static_cast<std::int32_t>(*seedName)) : nullptr;
        if (seed == nullptr) throw std::invalid_argument("\"seed\" names no item of the catalogue");
        const Stage::Json& list = wheat["stages"];
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const Stage::Json& r = list[i];
            const std::string where = "stage " + std::to_string(i);
            if (!r.is_object()) throw std::invalid_argument(where + " is not an object");
            WheatStage stage;
            stage.templatePath = r.value("template", "");
            stage.look = r.value("look", "");
            stage.title = r.value("title", stage.templatePath);
            if (stage.templatePath.rfind(PlantKinds, 0) != 0)
                throw std::invalid_argument(where + ": the template needs a path under Plants/");
            if (i == 0)
            {
                // The seed's item doubles as the first stage, so what it is put as must be that
                // stage's template; otherwise the chain would not start.
                stage.item = seed->itemName;
                if (seed->prefab != stage.templatePath)
                    throw std::invalid_argument("the seed's item is put as \"" + seed->prefab +
                                                "\", not as the first stage \"" + stage.templatePath + "\"");
            }
            else
            {
                // Read as long long so that a number such as 5000000000 is refused by the range
                // check instead of being cut down to 32 bits.
                const long long item = r.value("item", 0ll);
                if (item < FirstStageItem || item > LastStageItem)
                    throw std::invalid_argument(where + ": \"item\" must be a number from 1000 to 1000000");
                stage.item = static_cast<std::int32_t>(item);
                // Two stages with one number would share one definition, and a stage could grow
                // into the wrong template.
                for (const WheatStage& before : stages)
                    if (before.item == stage.item) throw std::invalid_argument(where + ": its item number is taken");
                // The same number with the same prefab is accepted: it can be this stage's own
                // definition from an earlier registration.
                const Voxel::ItemDefinition* taken = catalogue.GetItemDefinition(stage.item);
                if (taken != nullptr && taken->prefab != stage.templatePath)
                    throw std::invalid_argument(where + ": its item number is another item's");
            }
            // The last stage has nothing to grow into, so its timeToGrow is not read and
            // RegisterWheat supplies the time.
            if (i + 1 < list.size())
            {
                stage.timeToGrow = r.value("timeToGrow", 0.0f);
                if (!std::isfinite(stage.timeToGrow) || stage.timeToGrow <= 0.0f || stage.timeToGrow > 1e6f)
                    throw std::invalid_argument(where + ": \"timeToGrow\" must be a positive number of seconds");
            }
            if (r.contains("drops")) stage.drops = ReadDrops(r["drops"], where);
            stages.push_back(std::move(stage));
        }
    }
    catch (const std::exception& error)
    {
        WheatWarning(error.what());
        return {};
    }
    return stages;
}

bool RegisterPlantTemplates(const Voxel::World& world, Voxel::ItemCatalogue& catalogue)
{
    const auto text = Stage::Resources::LoadText(Resource);
    if (!text)
    {
        // Built by appending: GCC 12 warns falsely (string bounds) on the chained + under
        // the thread sanitizer's build.
        std::string message = "the plant templates (";
        message.append(Resource);
        message.append(") could not be read; saplings do not grow");
        Stage::Log::Error(message);
        return false;
    }
    return RegisterPlantTemplates(world, catalogue, *text);
}

// False means the document or its "saplings" list is missing, and then the wheat is not tried
// either; true says nothing about how many records were usable.
bool RegisterPlantTemplates(const Voxel::World& world, Voxel::ItemCatalogue& catalogue, const std::string& text)
{
    const auto json = Stage::ParseJson(text, Resource);
    if (!json || !json->is_object() || !json->contains("saplings") || !(*json)["saplings"].is_array())
        return false;
    const auto& trees = world.Content().trees;
    for (const auto& record : (*json)["saplings"])
    {
        if (!record.is_object()) continue;
        try
        {
            const std::string path = record.value("template", "");
            const std::string treeName = record.value("tree", "");
            int tree = -1;
            // The loop runs to the end, so with two trees of one name the later index is taken; -1
            // stays when none matches.
            for (std::size_t i = 0; i < trees.size(); ++i)
                if (trees[i].name == treeName) tree = static_cast<int>(i);
            if (path.rfind(PlantKinds, 0) != 0 || tree < 0)
            {
                Stage::Log::Warning("a sapling template \"" + path + "\" naming the tree \"" + treeName +
                                    "\" is skipped: it needs a path under Plants/ and a tree of the world");
                continue;
            }
            const int offsetX = record.value("offsetX", 0);
            const int offsetY = record.value("offsetY", 0);
            const float timeToGrow = record.value("timeToGrow", 0.0f);
            // A path registered earlier keeps its template, so a second record with the same path
            // changes nothing.
            if (Stage::Templates::Has(path)) continue;
            Stage::Templates::Register(path,
                                       [=](Stage::GameObject& o)
                                       {
                                           auto* s = o.AddComponent<SaplingProcess>();
                                           s->tree = tree;
                                           s->offsetX = offsetX;
                                           s->offsetY = offsetY;
                                           s->timeToGrow = timeToGrow;
                                           s->saveKind = path;
                                       });
        }
        catch (const Stage::Json::exception& error)
        {
            // A field of the wrong type, such as text for offsetX, costs only this record; the
            // loop goes on with the next.
            Stage::Log::Warning(std::string("a sapling template record is skipped: ") + error.what());
        }
    }
    RegisterWheat(ReadWheatStages(text, catalogue), catalogue);
    return true;
}

// Returns null for a kind that is no plant or has no template; otherwise the new object's
// GrowProcess, placed at the saved position. An object without a GrowProcess is destroyed and
// gives null too. Only the position is restored here, not the growth.
Voxel::ISaveGameObject* CreateSavedPlant(const Voxel::SavedObject& saved, Stage::Scene& scene)
{
    if (saved.kind.rfind(PlantKinds, 0) != 0 || !Stage::Templates::Has(saved.kind)) return nullptr;
    Stage::GameObject* o = Stage::Templates::Instantiate(saved.kind, scene);
    if (o == nullptr) return nullptr;
    o->GetTransform().SetPosition(saved.position);
    auto* grow = o->GetComponent<GrowProcess>();
    if (grow == nullptr) Stage::GameObject::Destroy(o);
    return grow;
}

} // namespace World
