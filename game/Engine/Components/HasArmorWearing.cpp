/*
 * Shows the worn armour as models attached to the character's body. Worn reads the four equipment
 * slots, RefreshPrefabs turns the item names into model paths, and ShowArmor instantiates those
 * under their parent transforms. ChangeArmor runs the whole sequence, at Start, on the ChangeArmor
 * event and whenever LateUpdate sees that the slots differ from _shown. The created models are
 * kept in _listArmors so that the next change can remove them.
 */
#include "game/Engine/Components/HasArmorWearing.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Templates.h"

namespace Engine::Components
{
using Manager::ManagerEvent;
using Manager::ServiceLocator;
using World::ItemName;
using World::ItemType;

namespace
{
// Null while the event service is not available; callers have to test for it.
ManagerEvent* Events()
{
    return ServiceLocator::ServiceAvailable<ManagerEvent>() ? ServiceLocator::GetService<ManagerEvent>() : nullptr;
}

const Manager::Inventory* Equipment()
{
    if (!ServiceLocator::ServiceAvailable<Manager::ManagerInventory>()) return nullptr;
    return ServiceLocator::GetService<Manager::ManagerInventory>()->GetInventory(Defines::BagName::CharEquipments);
}

// The armour type of each wearable item (the equipment slots hold only these).
ItemType ArmorTypeOf(ItemName name)
{
    switch (name)
    {
    case ItemName::iron_helmet:
    case ItemName::golden_helmet:
    case ItemName::diamond_helmet: return ItemType::ArmorHelmet;
    case ItemName::iron_chestplate:
    case ItemName::golden_chestplate:
    case ItemName::diamond_chestplate: return ItemType::ArmorChestPlate;
    case ItemName::iron_leggings:
    case ItemName::golden_leggings:
    case ItemName::diamond_leggings: return ItemType::ArmorLeg;
    case ItemName::iron_boots:
    case ItemName::golden_boots:
    case ItemName::diamond_boots: return ItemType::ArmorBoots;
    default: return ItemType::Unknown;
    }
}
} // namespace

// The material alone picks the folder, and the piece's file name is appended later. Any other item
// gives an empty path.
std::string HasArmorWearing::GetPrefabPath(ItemName name)
{
    switch (name)
    {
    case ItemName::iron_helmet:
    case ItemName::iron_chestplate:
    case ItemName::iron_leggings:
    case ItemName::iron_boots: return "Worlds/World_1/Items/ArmorIron/Wearing/";
    case ItemName::golden_helmet:
    case ItemName::golden_chestplate:
    case ItemName::golden_leggings:
    case ItemName::golden_boots: return "Worlds/World_1/Items/ArmorGold/Wearing/";
    case ItemName::diamond_helmet:
    case ItemName::diamond_chestplate:
    case ItemName::diamond_leggings:
    case ItemName::diamond_boots: return "Worlds/World_1/Items/ArmorDiamond/Wearing/";
    default: return "";
    }
}

void HasArmorWearing::Awake()
{
    if (auto* events = Events())
    {
        events->AddListener(Manager::MyEventID::ChangeArmor,
                            ManagerEvent::Listener::Member<&HasArmorWearing::ChangeArmor>(this));
        // Remembered so that OnDestroy removes the listener only if it was really added.
        _listening = true;
    }
}

void HasArmorWearing::Start() { ChangeArmor(); }

void HasArmorWearing::LateUpdate()
{
    // Catches equipment changes that raised no event. ChangeArmor updates _shown, so a difference
    // leads to one rebuild and not to one per frame.
    if (Worn() != _shown) ChangeArmor();
}

void HasArmorWearing::OnDestroy()
{
    // The event service may already be gone at this point, so it is looked up again.
    if (auto* events = Events(); events && _listening)
        events->RemoveListener(Manager::MyEventID::ChangeArmor,
                               ManagerEvent::Listener::Member<&HasArmorWearing::ChangeArmor>(this));
    _listening = false;
    ClearOldData();
}

std::array<ItemName, 4> HasArmorWearing::Worn() const
{
    std::array<ItemName, 4> worn{};
    if (const auto* bag = Equipment())
        for (int i = 0; i < 4; ++i)
        {
            const auto& slot = bag->GetInventoryItem(i);
            // An empty slot counts as unknown whatever name it still holds, so a leftover name
            // neither shows a model nor looks like a change.
            worn[static_cast<std::size_t>(i)] = slot.IsEmpty() ? ItemName::unknown : slot.itemName;
        }
    return worn;
}

void HasArmorWearing::RefreshPrefabs()
{
    // All five are cleared first, because an emptied slot writes nothing below; its path then
    // stays empty and Show skips it.
    HelmetPrefab.clear();
    ChestPlatePrefab.clear();
    ShoulderPrefab.clear();
    LeggingPrefab.clear();
    BootPrefab.clear();
    // Recorded before any model is created, so an item whose model is missing is not tried again
    // every frame.
    _shown = Worn();
    // The item's own type picks the body part, not its slot number: iron_boots in any slot gives
    // "Worlds/World_1/Items/ArmorIron/Wearing/L_Boots".
    for (ItemName name : _shown)
        if (name != ItemName::unknown) RefreshPrefabs(ArmorTypeOf(name), GetPrefabPath(name));
}

void HasArmorWearing::RefreshPrefabs(ItemType itemType, const std::string& path)
{
    switch (itemType)
    {
    case ItemType::ArmorHelmet: HelmetPrefab = path + "Helmet"; break;
    case ItemType::ArmorChestPlate:
        // A chest plate brings a second model, used for both shoulders.
        ChestPlatePrefab = path + "ChestPlate";
        ShoulderPrefab = path + "L_Shoulder";
        break;
    case ItemType::ArmorLeg: LeggingPrefab = path + "L_Leggings"; break;
    case ItemType::ArmorBoots: BootPrefab = path + "L_Boots"; break;
    default: break;
    }
}

void HasArmorWearing::ChangeArmor()
{
    // The old models go first, otherwise the new ones would be added on top of them.
    ClearOldData();
    RefreshPrefabs();
    ShowArmor();
}

void HasArmorWearing::ClearOldData()
{
    // Held weakly, since a model may already have been destroyed along with its parent; such
    // entries are skipped.
    for (auto& armor : _listArmors)
        if (Stage::GameObject* o = armor.Get()) Stage::GameObject::Destroy(o);
    _listArmors.clear();
}

void HasArmorWearing::Show(const std::string& model, Stage::Transform* parent)
{
    // A body part without a parent transform or a known template is left bare, and the others
    // still show.
    if (model.empty() || parent == nullptr || !Stage::Templates::Has(model)) return;
    if (Stage::GameObject* o = Stage::Templates::Instantiate(model, parent)) _listArmors.emplace_back(o);
}

void HasArmorWearing::ShowArmor()
{
    Show(HelmetPrefab, HelmetParent);
    // Boots, leggings and shoulders each have a single model, the one named with L_, which is
    // instantiated once per side.
    Show(BootPrefab, R_BootParent);
    Show(BootPrefab, L_BootParent);
    Show(LeggingPrefab, R_LeggingParent);
    Show(LeggingPrefab, L_LeggingParent);
    Show(ChestPlatePrefab, ChestPlateParent);
    Show(ShoulderPrefab, R_ShoulderParent);
    Show(ShoulderPrefab, L_ShoulderParent);
}

} // namespace Engine::Components
