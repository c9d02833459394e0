/*
 * Runs the quick-craft screen between the CraftMenu lists, the station tables and
 * ManagerCraftQuick. Build wires it all once: a category button refills the lists through
 * OnButtonListItems, a menu's preview shows the table of the station the manager names, and the
 * craft button tells the manager to craft. The manager holds the chosen target, while the popup
 * remembers only the category in _listSelecting. That category is listed again on each opening and
 * whenever the inventory changes while the popup shows, so the colours follow what the bags hold.
 */
#include "game/Voxmire/UI/PopupQuickCraft.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/Data/CraftTag.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemName.h"
#include "game/World/ItemType.h"
#include "game/Voxmire/UI/CraftMenu.h"
#include "game/Voxmire/UI/UiBag.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/RectTransform.h"

namespace Voxmire::UI
{
using Engine::Manager::CraftTag;
using Engine::Manager::ManagerEvent;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;
using World::ItemType;

namespace
{
Engine::Manager::ManagerCraftQuick* Quick()
{
    // Looked up at each use and null while the service isn't registered, so callers check the
    // result and then do without it.
    return ServiceLocator::ServiceAvailable<Engine::Manager::ManagerCraftQuick>()
               ? ServiceLocator::GetService<Engine::Manager::ManagerCraftQuick>()
               : nullptr;
}

// A station's working bag as the popup shows it: its grid, then its result (crafting when taken).
Stage::GameObject* AddTable(Stage::GameObject& root, const char* panel, const char* bag, int slots, const char* marker)
{
    UiBag* view = AddBagView(root, panel, bag, slots, marker);
    // The whole panel's object is returned so that ShowCraftTable can switch grid and result
    // together. It is null when no view was made.
    return view != nullptr ? &view->GetGameObject() : nullptr;
}
} // namespace

void PopupQuickCraft::Build(Stage::GameObject& root)
{
    // The entry template must be registered before the list below instantiates it by name.
    CraftMenu::RegisterEntryTemplate();
    BeginPopupTemplate(root, "PopupQuickCraft");
    auto* popup = root.AddComponent<PopupQuickCraft>();
    popup->_bg = FindChild(root, "Bg");
    if (auto* list = FindChild(root, "List"))
    {
        auto* menu = list->AddComponent<CraftMenu>();
        menu->_craftTags = {CraftTag::Craft4, CraftTag::Craft9, CraftTag::Furnace};
        menu->_itemContainer = FindWidget<Stage::RectTransform>(root, "Items");
        if (Stage::GameObject* items = FindChild(root, "Items"))
        {
            menu->_item = Stage::Templates::Instantiate(CraftMenu::EntryTemplate, root.GetScene(), &items->GetTransform());
            // This copy stays hidden: it is the menu's _item, not a row of the list.
            if (menu->_item) menu->_item->SetActive(false);
        }
        menu->onPreview = [popup] {
            // The station's number is used directly as an index into _craftTables, which is why
            // that vector has to keep CraftTag's order.
            if (auto* quick = Quick()) popup->ShowCraftTable(static_cast<int>(quick->PreviewStation()));
        };
        popup->_craftMenus.push_back(menu);
    }
    popup->_btnTools = FindWidget<Stage::Button>(root, "BtnTools");
    popup->_btnFoods = FindWidget<Stage::Button>(root, "BtnFoods");
    popup->_btnArmors = FindWidget<Stage::Button>(root, "BtnArmors");
    popup->_btnWeapons = FindWidget<Stage::Button>(root, "BtnWeapon");
    popup->_btnBlocks = FindWidget<Stage::Button>(root, "BtnBlocks");
    // These names go to OnButtonListItems as they are, so they must match the names in
    // World::ItemTypeNames, such as the singular "Weapon"; "Armors" is the group name handled
    // there separately.
    const std::pair<Stage::Button*, const char*> categories[] = {
        {popup->_btnTools, "Tools"}, {popup->_btnFoods, "Foods"}, {popup->_btnWeapons, "Weapon"},
        {popup->_btnBlocks, "Blocks"}, {popup->_btnArmors, "Armors"}};
    for (const auto& [button, category] : categories)
        if (button)
        {
            const std::string name = category;
            button->onClick.Add(Stage::Delegate<void()>::Unique([popup, name] { popup->OnButtonListItems(name); }));
        }
    // Indexed by CraftTag: the 3 by 3 table, the 2 by 2 grid, the furnace.
    using Engine::Defines::BagName;
    using Engine::Defines::BagSlot;
    // A table that could not be made still takes its place as a null, so the ones after it keep
    // their index.
    popup->_craftTables = {AddTable(root, "Table9", BagName::TmpCraft9, BagSlot::Craft9, "Table9Marker"),
                           AddTable(root, "Table4", BagName::TmpCraft4, BagSlot::Craft4, "Table4Marker"),
                           AddTable(root, "TableFurnace", BagName::TmpFurnace, BagSlot::Furnace, "TableFurnaceMarker")};
    if (auto* up = FindWidget<Stage::Button>(root, "BtnScrollUp"))
        up->onClick.Add(Stage::Delegate<void()>::Unique([popup] {
            for (auto* menu : popup->_craftMenus) menu->Scroll(-1);
        }));
    if (auto* down = FindWidget<Stage::Button>(root, "BtnScrollDown"))
        down->onClick.Add(Stage::Delegate<void()>::Unique([popup] {
            for (auto* menu : popup->_craftMenus) menu->Scroll(1);
        }));
    if (auto* craft = FindWidget<Stage::Button>(root, "BtnQuickCraft"))
        craft->onClick.Add(Stage::Delegate<void()>::Unique([popup] { popup->OnButtonQuickCraftPressed(); }));
    if (auto* close = FindWidget<Stage::Button>(root, "BtnClose"))
        close->onClick.Add(Stage::Delegate<void()>::Unique([popup] { popup->OnButtonHide(); }));
}

void PopupQuickCraft::Start()
{
    // The flag keeps a second Start from adding the listener twice, and tells OnDestroy whether
    // there is one to remove.
    if (_mgEvent && !_listening)
    {
        _listening = true;
        _mgEvent->AddListener(MyEventID::UpdateInventory, ManagerEvent::Listener::Make(this, &_updateKey, [this] {
            // A hidden popup skips the work, as OnEnable lists the category again when it opens.
            if (!_listSelecting.empty() && Showing()) OnButtonListItems(_listSelecting);
        }));
    }
}

void PopupQuickCraft::OnDestroy()
{
    if (_listening && _mgEvent && ServiceLocator::ServiceAvailable<ManagerEvent>())
        _mgEvent->RemoveListener(MyEventID::UpdateInventory, ManagerEvent::Listener::Make(this, &_updateKey, [] {}));
    PopupBase::OnDestroy();
}

void PopupQuickCraft::OnEnable()
{
    PopupBase::OnEnable();
    // Which stations are in reach is asked first, so the colours say what can be crafted here.
    if (auto* quick = Quick()) quick->PrepareForCraftMenu();
    // The first time it opens it lists the tools.
    OnButtonListItems(_listSelecting.empty() ? "Tools" : _listSelecting);
    // Done after the list is filled, so the popup opens with no table showing; one appears when a
    // recipe is previewed.
    for (auto* table : _craftTables)
        if (table) table->SetActive(false);
}

void PopupQuickCraft::OnButtonListItems(const std::string& category)
{
    // The inventory listener passes _listSelecting itself as the category, so this can be a
    // self-assignment, which leaves a std::string unchanged.
    _listSelecting = category;
    for (const auto& [name, type] : World::ItemTypeNames)
        if (name == category)
        {
            for (auto* menu : _craftMenus) menu->Refresh(type);
            ButtonState(type);
            return;
        }
    std::vector<ItemType> types;
    // Armour is one button but four item types, so it goes to the Refresh that takes a list.
    // ArmorBoots then stands for the whole group in ButtonState, which tests for any armour type.
    if (category == "Armors") types = {ItemType::ArmorBoots, ItemType::ArmorHelmet, ItemType::ArmorLeg, ItemType::ArmorChestPlate};
    for (auto* menu : _craftMenus) menu->Refresh(types);
    ButtonState(ItemType::ArmorBoots);
}

void PopupQuickCraft::ButtonState(ItemType type)
{
    // All buttons are enabled first and then the current one is disabled, so the open category
    // can't be pressed again and the one before it can. A type without a button leaves them all
    // enabled.
    for (auto* button : {_btnTools, _btnFoods, _btnArmors, _btnWeapons, _btnBlocks})
        if (button) button->SetInteractable(true);
    Stage::Button* current = type == ItemType::Weapon   ? _btnWeapons
                             : World::IsArmorType(type) ? _btnArmors
                             : type == ItemType::Foods  ? _btnFoods
                             : type == ItemType::Tools  ? _btnTools
                             : type == ItemType::Blocks ? _btnBlocks
                                                        : nullptr;
    if (current) current->SetInteractable(false);
}

void PopupQuickCraft::ShowCraftTable(int tag)
{
    // Exactly the table whose index equals the tag is shown: tag 1 shows the 2 by 2 grid and hides
    // the other two. A tag outside the vector, such as 3, hides them all.
    for (std::size_t i = 0; i < _craftTables.size(); ++i)
        if (_craftTables[i]) _craftTables[i]->SetActive(static_cast<int>(i) == tag);
}

void PopupQuickCraft::OnButtonQuickCraftPressed()
{
    if (auto* quick = Quick()) quick->Craft();
}

Stage::Json PopupQuickCraft::Describe() const
{
    Stage::Json shown = PopupCommon::Describe();
    shown.erase("texts");
    shown["category"] = _listSelecting;
    // The entries are listed below, not among the buttons.
    Stage::Json buttons = Stage::Json::array();
    for (const auto& name : shown["buttons"])
        if (!World::ParseItemName(name.get<std::string>())) buttons.push_back(name);
    shown["buttons"] = buttons;
    if (!_craftMenus.empty()) shown["firstRow"] = _craftMenus[0]->FirstRow();
    Stage::Json entries = Stage::Json::array();
    for (const auto* menu : _craftMenus)
        for (const auto* entry : menu->_items)
        {
            const auto* background = entry->GetComponent<Stage::Image>();
            // Whether an entry is craftable is read back from its background colour: more green
            // than red counts as yes, and an entry without an image as no. Changing the menu's
            // colours can therefore change this result.
            const bool green = background && background->color.g > background->color.r;
            entries.push_back({{"item", entry->name}, {"craftable", green}});
        }
    shown["entries"] = entries;
    if (!_craftMenus.empty() && _craftMenus[0]->_itemContainer)
        shown["containerHeight"] = _craftMenus[0]->_itemContainer->sizeDelta.y;
    std::vector<UiBagBase*> views;
    GetGameObject().GetComponentsInChildren<UiBagBase>(views);
    // Only the first bag view found under the popup is described, and the key is absent when there
    // is none.
    if (!views.empty()) shown["table"] = views.front()->Describe();
    if (auto* quick = Quick()) shown["target"] = World::ToString(quick->Target());
    return shown;
}

const PopupKind& PopupQuickCraft::Kind()
{
    static const PopupKind kind{
        Name, &PopupQuickCraft::Build,
        [](const std::string&, std::function<void()> hide) { GetInstance()->Show(std::move(hide)); },
        &RegisteredPopup<PopupQuickCraft>};
    return kind;
}

} // namespace Voxmire::UI
