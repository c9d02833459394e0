// A grid of slots bound to one named bag: each slot's icon shows the item it
// holds, and taps move items by the rules every bag screen shares, which the
// inventory manager carries out (ManagerInventory::SelectSlot): the first tap
// picks a slot (a marker shows on it), the second moves, merges or swaps; the
// picked slot tapped again cancels. The pick is the manager's, shared by every
// screen; the marker is this screen's, and AfterSwap resets it everywhere.
// Variants: the hot bar (UIBag9), the bag (UiBag), the armour (UiChar), the
// crafting grids (UiCraft).
#pragma once

#include "platform/stage/scene/Component.h"
#include "platform/stage/storage/Json.h"

#include <string>
#include <vector>

namespace Stage
{
class GameObject;
class Image;
class Text;
} // namespace Stage

namespace Engine::Manager
{
class Inventory;
class ManagerEvent;
class ManagerInventory;
} // namespace Engine::Manager
namespace Managers
{
class ManagerData;
}
namespace World
{
struct InventoryItem;
}

namespace Voxmire::UI
{

class UiBagBase : public Stage::Component
{
public:
    // Set on the template.
    std::string _bagName;
    int slot = 32; // slots of the bag when it has to be created
    Stage::GameObject* _imgSelected = nullptr;
    std::vector<Stage::Image*> _imgSlot;

    // Binds the slots "Slot0"... of a layout grid: their icons, and their pointer events to this
    // screen (a slot listed in resultSlots may only be emptied: SelectItemResult).
    void BindGrid(Stage::GameObject& grid, const std::vector<int>& resultSlots = {});

    // What a pointer does on slot i: pressed, released, and a click (press and release on it).
    virtual void PointerDown(int i);
    virtual void PointerUp(int i);
    void Click(int i);

    void Awake() override;
    void OnDestroy() override;
    virtual void AfterSwap();
    void OnEnable() override;
    void OnDisable() override;
    virtual void UpdateUi();
    virtual void LateUpdateUi() {}
    virtual void RefreshAllItem();
    virtual void UpdateItem(const World::InventoryItem& item, int index);
    virtual void SelectItem(int index);
    virtual void SelectItemResult(int index);
    virtual void CancelSwapItem();

    Engine::Manager::Inventory* GetInventory() const { return _inventory; }
    int SelectingIndex() const { return _selectingIndex; }
    // The bag's slots as shown, for the runner's snapshot.
    virtual Stage::Json Describe() const;

    // The icon sprite of an item (its own icon, else its voxel's).
    static std::string IconOf(const World::InventoryItem& item);

protected:
    // Puts the marker on slot i (or hides it for -1).
    void MarkSlot(int index);

    Engine::Manager::ManagerInventory* _mgInventory = nullptr;
    Engine::Manager::ManagerEvent* _mgEvent = nullptr;
    Managers::ManagerData* _mgData = nullptr;
    Engine::Manager::Inventory* _inventory = nullptr;
    int _selectingIndex = -1;
    std::vector<Stage::GameObject*> _slots;
    std::vector<bool> _resultSlot;
    char _afterSwapKey = 0, _updateKey = 0;
};

// The quantity label of a slot: the whole quantity above 1, nothing for 1 or an empty slot.
std::string QuantityText(float quantity);

} // namespace Voxmire::UI
