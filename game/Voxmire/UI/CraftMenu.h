// One list of recipes in the quick-craft popup: every item of the chosen
// types made at the list's stations, in ascending ItemName order, each an
// entry from a pool with its icon on green when it can be crafted now and on
// red when not; choosing one shows its recipe (the quick-crafting manager).
// The entries lie in rows of four, 104 units each, in a container whose
// height follows their count.
#pragma once

#include "platform/stage/core/Color.h"
#include "platform/stage/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Stage
{
class GameObject;
class RectTransform;
} // namespace Stage
namespace Engine::Manager
{
enum class CraftTag : std::int32_t;
class ManagerCraftQuick;
} // namespace Engine::Manager
namespace World
{
enum class ItemType : std::int32_t;
class WorldOperations;
} // namespace World

namespace Voxmire::UI
{

class CraftMenu : public Stage::Component
{
public:
    static constexpr float RowHeight = 104;
    static constexpr int Columns = 4;
    static constexpr const char* EntryTemplate = "Prefabs/UIUXPrefabs/PopupQuickCraft/CraftMenuEntry";

    std::vector<Engine::Manager::CraftTag> _craftTags;
    Stage::RectTransform* _itemContainer = nullptr;
    Stage::GameObject* _item = nullptr; // the entry template (hidden, under the container)
    Stage::Color _spriteRed{0.78f, 0.31f, 0.29f, 1};
    Stage::Color _spriteGreen{0.37f, 0.75f, 0.35f, 1};
    std::vector<Stage::GameObject*> _items;
    // Runs after a choice was previewed (the popup shows the station's grid).
    std::function<void()> onPreview;

    // How many rows of entries the list's window shows; the rest is reached by scrolling.
    int _visibleRows = 5;

    void Refresh(World::ItemType type);
    void Refresh(const std::vector<World::ItemType>& types);
    void OnSelectItem(const std::string& name);
    // Moves the window over the rows by that many (within the list).
    void Scroll(int rows);
    int FirstRow() const { return _firstRow; }

    // The container's height for n entries: whole rows of four, plus one.
    static float ContainerHeight(std::size_t n);
    // Registers the entry's template (an icon on a coloured slot, a button).
    static void RegisterEntryTemplate();

private:
    void Show(std::vector<std::int32_t> names);
    // Entries outside the window are not drawn and take no taps.
    void ShowWindow();
    int _firstRow = 0;

    Engine::Manager::ManagerCraftQuick* _mgCraftQuick = nullptr;
    World::WorldOperations* _environment = nullptr;
};

} // namespace Voxmire::UI
