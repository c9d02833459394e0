// The templates of placed block items (content/Items/Blocks.json): for each
// item's prefab path, the object the world's item operations build when the
// item is put or dropped (its look, collider, BlockItem with its voxel type
// and drop table, ItemData, and as the record says ItemAnimation, CmpDoor,
// CmpOpenBag, Fence with its branches, CmpFaceToPlayer, or Torch), the
// world's crack textures, and the world save's way back to a saved block.
#pragma once

#include <string>
#include <vector>

namespace Stage
{
class Scene;
}

namespace Voxel
{
class ISaveGameObject;
struct SavedObject;
} // namespace Voxel

namespace World
{

struct BlockContent
{
    std::vector<std::string> crackTextures;
    std::vector<std::string> templates;
};

// Registers the block templates of the packaged content (once per path) and returns what it read; an
// unreadable file is logged and gives nothing.
BlockContent RegisterBlockTemplates();
// The same from a text; a bad record is skipped with a warning.
BlockContent RegisterBlockTemplates(const std::string& text);
// A saved block item or torch built again from its template at its position, in scene; null for any
// other kind.
Voxel::ISaveGameObject* CreateSavedBlock(const Voxel::SavedObject& saved, Stage::Scene& scene);

} // namespace World
