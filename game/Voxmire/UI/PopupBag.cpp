/*
 * Builds the bag screen's template and switches it between its three crafting panels. Build
 * attaches a view to each named child of the layout, gives it its bag and slot count, and keeps
 * pointers to the crafting panels on the popup. Show uses those pointers to leave one panel active
 * and then hands over to PopupCommon. Describe reads the layout back from the panels' active
 * state, so the chosen layout is not stored anywhere else.
 */
#include "game/Voxmire/UI/PopupBag.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Voxmire/UI/UiBag.h"
#include "game/Voxmire/UI/UiChar.h"
#include "game/Voxmire/UI/UiCraft.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/Button.h"

#include <stdexcept>

namespace Voxmire::UI
{
using Engine::Defines::BagName;
using Engine::Defines::BagSlot;

namespace
{
// Returns null when the layout has no child of that name, so callers test the result before using
// it. The bag, slot count and marker are set here, before the callers bind the grid.
template <class View> View* AddView(Stage::GameObject& root, const char* object, const char* bag, int slots,
                                    const char* marker)
{
    Stage::GameObject* at = FindChild(root, object);
    if (at == nullptr) return nullptr;
    auto* view = at->AddComponent<View>();
    view->_bagName = bag;
    view->slot = slots;
    view->_imgSelected = FindChild(root, marker);
    return view;
}

// A missing parent or button is skipped without an error: the popup still builds, with that button
// unbound.
void OnClick(Stage::GameObject* within, const char* button, std::function<void()> fn)
{
    if (within == nullptr) return;
    if (auto* b = FindWidget<Stage::Button>(*within, button)) b->onClick.Add(Stage::Delegate<void()>::Unique(std::move(fn)));
}

UiCraft* AddCraft(Stage::GameObject& root, const char* panel, const char* bag, int slots, const char* marker)
{
    auto* craft = AddView<UiCraft>(root, panel, bag, slots, marker);
    if (craft == nullptr) return nullptr;
    // BtnCraft is searched for from the panel and not from the root, so the crafting panels can
    // each have a button of that name.
    craft->BindGrid(craft->GetGameObject());
    OnClick(&craft->GetGameObject(), "BtnCraft", [craft] { craft->OnButtonCraftPressed(); });
    return craft;
}
} // namespace

void PopupBag::Build(Stage::GameObject& root)
{
    BeginPopupTemplate(root, "PopupBag");
    auto* popup = root.AddComponent<PopupBag>();
    popup->_bg = FindChild(root, "Bg");
    if (auto* bag = AddView<UiBag>(root, "Bag16", BagName::Bag16, BagSlot::Bag16, "Bag16Marker"))
        bag->BindGrid(bag->GetGameObject());
    if (auto* hotbar = AddView<UiBag>(root, "Bag8", BagName::Bag8, BagSlot::Bag8, "Bag8Marker"))
        hotbar->BindGrid(hotbar->GetGameObject());
    if (auto* armour = AddView<UiChar>(root, "Char", BagName::CharEquipments, BagSlot::CharEquipments, "CharMarker"))
    {
        armour->_armorIron = {"iron_helmet", "iron_chestplate", "iron_leggings", "iron_boots"};
        armour->_armorGold = {"golden_helmet", "golden_chestplate", "golden_leggings", "golden_boots"};
        armour->_armorDiamond = {"diamond_helmet", "diamond_chestplate", "diamond_leggings", "diamond_boots"};
        armour->BindGrid(armour->GetGameObject(), FindChild(root, "Figure"));
    }
    AddCraft(root, "PanelCraft4", BagName::Craft4, BagSlot::Craft4, "Craft4Marker");
    AddCraft(root, "PanelCraft9", BagName::Craft9, BagSlot::Craft9, "Craft9Marker");
    AddCraft(root, "PanelFurnace", BagName::Furnace, BagSlot::Furnace, "FurnaceMarker");
    // These pointers are looked up separately from the views above; Show and Describe accept null
    // for a panel the layout lacks.
    popup->_craft4 = FindChild(root, "PanelCraft4");
    popup->_craft9 = FindChild(root, "PanelCraft9");
    popup->_cook = FindChild(root, "PanelFurnace");
    OnClick(&root, "BtnClose", [popup] { popup->OnButtonHide(); });
}

void PopupBag::Show(Bag layout, std::function<void()> callback)
{
    // Checked before anything changes, so a rejected value leaves the panels and the earlier
    // callback as they were.
    if (layout != Bag::BagAndCook && layout != Bag::BagAndCraft4 && layout != Bag::BagAndCraft9)
        throw std::out_of_range("type");
    if (_cook) _cook->SetActive(layout == Bag::BagAndCook);
    if (_craft4) _craft4->SetActive(layout == Bag::BagAndCraft4);
    if (_craft9) _craft9->SetActive(layout == Bag::BagAndCraft9);
    // The panels are switched first, so the popup activates with the right one. The call must name
    // PopupCommon: a plain Show with a callback would reach this class's empty override and
    // nothing would open.
    PopupCommon::Show(std::move(callback));
}

// Empty text also selects the 2 by 2 grid, so the popup can be opened without an argument. The
// match is exact and case-sensitive: "2" gives BagAndCraft9, "3" throws.
PopupBag::Bag PopupBag::ParseLayout(const std::string& text)
{
    if (text == "BagAndCook" || text == "0") return Bag::BagAndCook;
    if (text == "BagAndCraft4" || text == "1" || text.empty()) return Bag::BagAndCraft4;
    if (text == "BagAndCraft9" || text == "2") return Bag::BagAndCraft9;
    throw BadPopupArgument("PopupBag's layout is BagAndCook, BagAndCraft4 or BagAndCraft9 (0 to 2), not \"" + text + "\"");
}

Stage::Json PopupBag::Describe() const
{
    Stage::Json shown = PopupCommon::Describe();
    // BagAndCraft4 is the fallback: it is reported whenever neither the furnace nor the 3 by 3
    // panel is active.
    shown["layout"] = _cook && _cook->ActiveSelf() ? "BagAndCook" : _craft9 && _craft9->ActiveSelf() ? "BagAndCraft9" : "BagAndCraft4";
    Stage::Json views = Stage::Json::array();
    std::vector<UiBagBase*> all;
    GetGameObject().GetComponentsInChildren<UiBagBase>(all);
    for (const auto* view : all) views.push_back(view->Describe());
    shown["views"] = views;
    // The views describe the content here, so the base's label texts are dropped; its list of
    // usable buttons stays.
    shown.erase("texts");
    return shown;
}

const PopupKind& PopupBag::Kind()
{
    static const PopupKind kind{
        Name, &PopupBag::Build,
        [](const std::string& arg, std::function<void()> hide) { GetInstance()->Show(ParseLayout(arg), std::move(hide)); },
        &RegisteredPopup<PopupBag>};
    return kind;
}

} // namespace Voxmire::UI
