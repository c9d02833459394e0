#include "game/World/PlantTemplates.h"

#include "game/World/GrowProcess.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/World.h"

namespace World
{

namespace
{
constexpr const char* Resource = "Voxel/Plants.json";
constexpr std::string_view PlantKinds = "Plants/";
} // namespace

bool RegisterPlantTemplates(const Voxel::World& world)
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
    return RegisterPlantTemplates(world, *text);
}

bool RegisterPlantTemplates(const Voxel::World& world, const std::string& text)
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
            Stage::Log::Warning(std::string("a sapling template record is skipped: ") + error.what());
        }
    }
    return true;
}

Voxel::ISaveGameObject* CreateSavedPlant(const Voxel::SavedObject& saved)
{
    if (saved.kind.rfind(PlantKinds, 0) != 0 || !Stage::Templates::Has(saved.kind)) return nullptr;
    Stage::GameObject* o = Stage::Templates::Instantiate(saved.kind);
    if (o == nullptr) return nullptr;
    o->GetTransform().SetPosition(saved.position);
    auto* grow = o->GetComponent<GrowProcess>();
    if (grow == nullptr) Stage::GameObject::Destroy(o);
    return grow;
}

} // namespace World
