// The templates of growing plants (content/Voxel/Plants.json): each sapling's
// object with its tree model, placement offsets and growth time; the wheat
// stages, each with its look, growth time, drops and the stage after it (the
// seed's own item is the first stage; the later stages are items of their own,
// added to the world's catalogue under numbers no ItemName uses); and the
// world save's way back to a saved plant.
#pragma once

#include "platform/stage/storage/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Stage
{
class Scene;
}

namespace Voxel
{
class ItemCatalogue;
class World;
class ISaveGameObject;
struct SavedObject;
} // namespace Voxel

namespace World
{

// What a broken plant stage drops: min to max (both included) of the item.
struct PlantDrop
{
    std::string item;
    int min = 1;
    int max = 1;
};

// One wheat stage as the content describes it.
struct WheatStage
{
    std::string templatePath;
    std::int32_t item = 0; // the stage's item number (the seed's for the first stage)
    std::string title;
    std::string look;
    float timeToGrow = 0.0f; // unused for the last stage
    std::vector<PlantDrop> drops;
};

// Registers the plant templates of the packaged content (once per path) and adds the wheat stages'
// items to the catalogue; false when the content could not be read.
bool RegisterPlantTemplates(const Voxel::World& world, Voxel::ItemCatalogue& catalogue);
// The same from a text; a record naming no tree of the world, or a wheat stage that cannot be
// used, is skipped with a warning.
bool RegisterPlantTemplates(const Voxel::World& world, Voxel::ItemCatalogue& catalogue, const std::string& text);
// The wheat stages of a text, in growing order (empty, with a warning, when they cannot be used).
std::vector<WheatStage> ReadWheatStages(const std::string& text, const Voxel::ItemCatalogue& catalogue);
// A saved plant built again from its template at its position, in scene; null for any other kind.
Voxel::ISaveGameObject* CreateSavedPlant(const Voxel::SavedObject& saved, Stage::Scene& scene);

} // namespace World
