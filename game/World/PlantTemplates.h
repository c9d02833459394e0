// The templates of growing plants (content/Voxel/Plants.json): each sapling's
// object with its tree model, placement offsets and growth time; and the
// world save's way back to a saved plant.
#pragma once

#include "platform/stage/storage/Json.h"

#include <string>

namespace Voxel
{
class World;
class ISaveGameObject;
struct SavedObject;
} // namespace Voxel

namespace World
{

// Registers the plant templates of the packaged content (once per path); false when it could not be read.
bool RegisterPlantTemplates(const Voxel::World& world);
// The same from a text; a record naming no tree of the world is skipped with a warning.
bool RegisterPlantTemplates(const Voxel::World& world, const std::string& text);
// A saved plant built again from its template at its position; null for any other kind.
Voxel::ISaveGameObject* CreateSavedPlant(const Voxel::SavedObject& saved);

} // namespace World
