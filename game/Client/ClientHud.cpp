/*
 * Draws the play screen's overlay and bag popup from a snapshot of the game's state, and turns
 * touches on it into game input. ReadHudFigures gathers the snapshot from the player, the world
 * clock and the two managers; Show writes it into widgets that the constructor builds once and
 * that are afterwards only altered, shown or hidden. Input runs the other way: the pad and action
 * buttons write straight to the InputController, while taps on bag slots leave through
 * onSlotTapped. Handlers keep pointers to the ClientHud and its members, so it must stay at one
 * address for as long as its widgets can be pressed.
 */
#include "game/Client/ClientHud.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/World/GamePlayer.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/EventTrigger.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/ui/Text.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Voxmire::Client
{

using Engine::Defines::BagName;
using Stage::Color;

namespace
{
// Tints for a pad button's back plate only; the icon on top keeps its own colour.
const Color PadIdle{0.1f, 0.1f, 0.12f, 0.35f}, PadPressed{1.0f, 1.0f, 1.0f, 0.55f};

// Flattens a bag to sprite names and counts, so that drawing needs no inventory types. A null bag
// gives an empty list, which Fill shows as blank slots.
std::vector<HudSlot> SlotsOf(const Engine::Manager::Inventory* bag)
{
    std::vector<HudSlot> out;
    if (bag == nullptr) return out;
    for (const auto& slot : bag->Items())
    {
        if (slot.IsEmpty() || slot.item == nullptr)
        {
            // An empty slot still takes its place in the list. Skipping it would shift the later
            // items and break the match between list index and bag slot that Show and onSlotTapped
            // count on.
            out.emplace_back();
            continue;
        }
        const Voxel::ItemDefinition& d = *slot.item;
        // An item without an icon of its own uses its voxel type's name as the sprite name.
        out.push_back({d.icon.empty() ? d.voxelTypeName : d.icon, static_cast<int>(slot.quantity)});
    }
    return out;
}
} // namespace

// Each manager is asked for only when it is available, and the player may be null; a source that
// is absent leaves its figures as HudFigures starts them.
HudFigures ReadHudFigures(const ::World::GamePlayer* player, const Voxel::World& world)
{
    using Engine::Manager::ServiceLocator;
    HudFigures f;
    f.hours = world.Clock().TimeOfDay();
    if (ServiceLocator::ServiceAvailable<Engine::Manager::ManagerInventory>())
    {
        const auto* bags = ServiceLocator::GetService<Engine::Manager::ManagerInventory>();
        f.hotbar = SlotsOf(bags->GetInventory(BagName::Bag8));
        f.backpack = SlotsOf(bags->GetInventory(BagName::Bag16));
        // The picked bag and slot are filled in only while a swap is under way; Show uses them to
        // highlight the slot the item is being moved from.
        if (bags->HaveItemSwapping())
        {
            f.pickedBag = bags->SwapSource().first;
            f.pickedSlot = bags->SwapSource().second;
        }
    }
    if (player) f.selected = player->GetSelectedItemIndex();
    if (ServiceLocator::ServiceAvailable<Managers::ManagerData>())
    {
        const auto* data = ServiceLocator::GetService<Managers::ManagerData>();
        f.coins = data->coin;
        f.day = data->day;
        f.health = data->health;
        f.hunger = data->hunger;
    }
    return f;
}

ClientHud::ClientHud(Stage::Scene& scene, Voxel::InputController& input) : _scene(scene), _input(input)
{
    _canvas = scene.CreateObject("Hud");
    _canvas->AddComponent<Stage::Canvas>();
    _canvas->AddComponent<Stage::RectTransform>();

    // The hot bar: eight framed slots centred at the bottom.
    for (int i = 0; i < 8; ++i)
        _hotbar.push_back(
            SlotAt("Slot" + std::to_string(i), _canvas, 0.5f, 0, (static_cast<float>(i) - 3.5f) * 80.0f, 48));
    // Hearts over the left half of the hot bar, food over the right half, each row left to right.
    for (int i = 0; i < IconRow; ++i)
    {
        // Heart i sits 340 units left of food i, and both rows step by 30, the icons' own width,
        // so neighbours touch without overlapping.
        _hearts.push_back(ImageAt("Heart" + std::to_string(i), _canvas, 0.5f, 0,
                                  -305.0f + static_cast<float>(i) * 30.0f, 108, 30, 30, "heart"));
        _food.push_back(ImageAt("Food" + std::to_string(i), _canvas, 0.5f, 0,
                                35.0f + static_cast<float>(i) * 30.0f, 108, 30, 30, "food"));
    }
    // Coins and the day at the top left.
    _coin = &ImageAt("Coin", _canvas, 0, 1, 40, -40, 44, 44, "coin")->GetGameObject();
    _coins = Widget("TxtCoin", _canvas)->AddComponent<Stage::Text>();
    _coins->GetComponent<Stage::RectTransform>()->Place({0, 1}, {70, -40}, {200, 44}, {0, 0.5f});
    _coins->alignment = Stage::TextAnchor::MiddleLeft;
    _coins->fontSize = 32;
    _coins->bold = true;
    _day = Widget("DayTime", _canvas)->AddComponent<Stage::Text>();
    _day->GetComponent<Stage::RectTransform>()->Place({0, 1}, {20, -76}, {300, 70}, {0, 1});
    _day->alignment = Stage::TextAnchor::UpperLeft;
    _day->fontSize = 24;
    // The bag button at the top right (the other screens' buttons come with the screens).
    Stage::Image* bag = ImageAt("Btn_bag", _canvas, 1, 1, -52.0f, -52, 80, 80, "bag");
    bag->GetGameObject().AddComponent<Stage::Button>()->onClick.Add(
        Stage::Delegate<void()>::Member<&ClientHud::ToggleBag>(this));
    // The movement pad at the bottom left; the diagonals show once forward is held.
    const float pad = 92, cx = 170, cy = 170;
    // The last two numbers are the vertical and horizontal axis values. Centres are 92 apart and
    // buttons 86 wide, which leaves a gap of 6 between neighbours.
    PadButton("ButtonUp", "pad_up", cx, cy + pad, pad - 6, 1, 0);
    PadButton("ButtonDown", "pad_down", cx, cy - pad, pad - 6, -1, 0);
    PadButton("ButtonLeft", "pad_left", cx - pad, cy, pad - 6, 0, -1);
    PadButton("ButtonRight", "pad_right", cx + pad, cy, pad - 6, 0, 1);
    PadButton("ButtonUpLeft", "pad_upleft", cx - pad, cy + pad, pad - 6, 1, -1);
    PadButton("ButtonUpRight", "pad_upright", cx + pad, cy + pad, pad - 6, 1, 1);
    // Looked up by name, so this must come after the PadButton calls that create the two objects.
    _diagonals = {_scene.Find("ButtonUpLeft"), _scene.Find("ButtonUpRight")};
    for (auto* d : _diagonals)
        d->SetActive(false);
    // Jump and the two actions at the bottom right.
    PadButton("ButtonJump", "jump", -150, 150, 104, 0, 0, Voxel::Buttons::Jump, true);
    PadButton("ButtonHit", "hit", -290, 110, 110, 0, 0, Voxel::Buttons::Hit, true);
    PadButton("ButtonUse", "use", -150, 290, 96, 0, 0, Voxel::Buttons::Use, true);
    BuildBag();
    // Puts the widgets into their state for no figures, so nothing half-built is seen before the
    // first real snapshot. It comes last because Show writes to widgets made by all the steps
    // above.
    Show({});
}

// The RectTransform is added here because callers fetch it at once to place the widget. The parent
// must not be null.
Stage::GameObject* ClientHud::Widget(const std::string& name, Stage::GameObject* parent)
{
    auto* o = _scene.CreateObject(name, &parent->GetTransform());
    o->AddComponent<Stage::RectTransform>();
    return o;
}

// ax and ay are the anchor as fractions of the parent, with 0, 0 the bottom left and 1, 1 the top
// right; x and y are offsets from it. A widget at the top therefore has a negative y.
Stage::Image* ClientHud::ImageAt(const std::string& name, Stage::GameObject* parent, float ax, float ay,
                                 float x, float y, float w, float h, const std::string& sprite)
{
    auto* o = Widget(name, parent);
    o->GetComponent<Stage::RectTransform>()->Place({ax, ay}, {x, y}, {w, h});
    auto* image = o->AddComponent<Stage::Image>();
    image->sprite = sprite;
    image->preserveAspect = true;
    return image;
}

// The Slot returned holds pointers to the frame, icon and count widgets, so copies of it refer to
// the same ones.
ClientHud::Slot ClientHud::SlotAt(const std::string& name, Stage::GameObject* parent, float ax, float ay,
                                  float x, float y)
{
    Slot s;
    s.frame = ImageAt(name, parent, ax, ay, x, y, 76, 76, "slot");
    s.icon = ImageAt("Icon", &s.frame->GetGameObject(), 0.5f, 0.5f, 0, 0, 54, 54, "");
    // Lets a tap on the icon reach the frame beneath, which carries the Button in the bag popup.
    s.icon->raycastTarget = false;
    s.icon->SetEnabled(false);
    s.count = Widget("Count", &s.frame->GetGameObject())->AddComponent<Stage::Text>();
    s.count->GetComponent<Stage::RectTransform>()->Stretch(4, 2, 6, 40);
    s.count->fontSize = 22;
    s.count->alignment = Stage::TextAnchor::LowerRight;
    return s;
}

// With a button name, pressing and releasing drive that button and the axis values are ignored;
// with null, they set the two movement axes.
void ClientHud::PadButton(const std::string& name, const std::string& sprite, float x, float y, float size,
                          float vertical, float horizontal, const char* button, bool round)
{
    // A negative x is measured from the right edge: jump at -150 anchors right, the pad at 170
    // anchors left.
    const float ax = x < 0 ? 1.0f : 0.0f;
    Stage::Image* back = ImageAt(name, _canvas, ax, 0, x, y, size, size, round ? "circle" : "button");
    back->color = PadIdle;
    back->type = round ? Stage::ImageType::Simple : Stage::ImageType::Sliced;
    Stage::Image* icon =
        ImageAt("Icon", &back->GetGameObject(), 0.5f, 0.5f, 0, 0, size * 0.7f, size * 0.7f, sprite);
    icon->raycastTarget = false;
    auto* trigger = back->GetGameObject().AddComponent<Stage::EventTrigger>();
    Voxel::InputController* input = &_input;
    // The handlers keep the list's address, not a copy. ButtonUp is made before the list is
    // filled, so a copy taken here would be empty.
    auto* diagonals = &_diagonals;
    // True for ButtonUp alone: the diagonals have a horizontal part and the action buttons no
    // vertical one.
    const bool forward = vertical > 0 && horizontal == 0;
    // A held flag per button, so a release without a press (a pointer leaving) does nothing.
    auto held = std::make_shared<bool>(false);
    trigger->onPointerDown.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(
        [=](Stage::PointerEventData&)
        {
            if (*held) return;
            *held = true;
            back->color = PadPressed;
            if (button)
                input->Press(button);
            else
            {
                // Both axes are written, the zero one too, so the button pressed last decides the
                // pad's whole direction.
                input->SetAxis(Voxel::Axes::Vertical, vertical, PadSource);
                input->SetAxis(Voxel::Axes::Horizontal, horizontal, PadSource);
            }
            if (forward)
                for (auto* d : *diagonals)
                    d->SetActive(true);
        }));
    // Pointer up and pointer exit each get a copy of this, but the copies share one held flag:
    // whichever comes first releases, and the other finds the flag cleared and returns.
    auto release = [=](Stage::PointerEventData&)
    {
        if (!*held) return;
        *held = false;
        back->color = PadIdle;
        if (button)
            input->Release(button);
        else
        {
            input->SetAxis(Voxel::Axes::Vertical, 0, PadSource);
            input->SetAxis(Voxel::Axes::Horizontal, 0, PadSource);
        }
    };
    trigger->onPointerUp.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(release));
    trigger->onPointerExit.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(release));
}

void ClientHud::BuildBag()
{
    _bag = Widget("PopupBag", _canvas);
    _bag->GetComponent<Stage::RectTransform>()->Stretch();
    auto* dim = _bag->AddComponent<Stage::Image>();
    dim->color = {0, 0, 0, 0.5f};
    auto* panel = Widget("Panel", _bag);
    panel->GetComponent<Stage::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {720, 470});
    auto* panelImage = panel->AddComponent<Stage::Image>();
    panelImage->sprite = "panel";
    panelImage->type = Stage::ImageType::Sliced;
    auto* title = Widget("Title", panel)->AddComponent<Stage::Text>("Bag");
    title->GetComponent<Stage::RectTransform>()->Place({0.5f, 1}, {0, -38}, {400, 50});
    title->fontSize = 36;
    title->bold = true;
    // The backpack in two rows, the hot bar below them, each slot a button of its bag.
    auto add = [&](std::vector<Slot>& into, const char* bagId, int count, float top)
    {
        for (int i = 0; i < count; ++i)
        {
            // Eight slots to a row, 82 units apart. Backpack slot 11 is column 3, row 1, so x is
            // (3 - 3.5) * 82 = -41 and y is -120 - 82 = -202.
            const int col = i % 8, row = i / 8;
            Slot s = SlotAt(std::string(bagId) + "Slot" + std::to_string(i), panel, 0.5f, 1,
                            (static_cast<float>(col) - 3.5f) * 82.0f, top - static_cast<float>(row) * 82.0f);
            auto* button = s.frame->GetGameObject().AddComponent<Stage::Button>();
            const std::string id = bagId;
            button->onClick.Add(Stage::Delegate<void()>::Unique(
                [this, id, i]
                {
                    // The callback is read at the moment of the tap, so it may be set or replaced
                    // after construction; while unset, taps do nothing.
                    if (onSlotTapped) onSlotTapped(id, i);
                }));
            into.push_back(s);
        }
    };
    add(_bagBackpack, BagName::Bag16, 16, -120);
    add(_bagHotbar, BagName::Bag8, 8, -366);
    Stage::Image* close = ImageAt("BtnClose", panel, 1, 1, -10, -10, 64, 64, "close");
    close->GetGameObject().AddComponent<Stage::Button>()->onClick.Add(
        Stage::Delegate<void()>::Member<&ClientHud::ToggleBag>(this));
    _bag->SetActive(false);
}

// The popup's active flag is the only record of whether the bag is open; the bag button and the
// close button both flip it here.
void ClientHud::ToggleBag()
{
    _bag->SetActive(!_bag->ActiveSelf());
}
bool ClientHud::BagOpen() const
{
    return _bag->ActiveSelf();
}

// Two points make one icon, and halves round to the even number: 5 points give 2.5 and show 2, 7
// give 3.5 and show 4. Zero, negative and non-finite points show none. The cap at 1000 keeps the
// value within what lrint can return, before the limit of IconRow applies.
int ClientHud::IconsFor(float points)
{
    if (!std::isfinite(points) || points <= 0) return 0;
    const long n =
        std::lrint(std::min(points, 1000.0f) * 0.5f); // the default rounding: halves to the even one
    return static_cast<int>(std::min<long>(n, IconRow));
}

// The widgets set the length: missing contents blank the slot, clearing what an earlier snapshot
// left there, and surplus contents are ignored. A count of 1 is shown by the icon alone.
void ClientHud::Fill(const std::vector<Slot>& slots, const std::vector<HudSlot>& contents)
{
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        const HudSlot slot = i < contents.size() ? contents[i] : HudSlot{};
        slots[i].icon->SetEnabled(!slot.icon.empty());
        slots[i].icon->sprite = slot.icon;
        slots[i].count->text = slot.count > 1 ? std::to_string(slot.count) : "";
    }
}

// Shows the leading icons and hides the rest; without a value the whole row disappears.
void ClientHud::Row(const std::vector<Stage::Image*>& icons, const std::optional<float>& points)
{
    const int shown = points ? IconsFor(*points) : 0;
    for (int i = 0; i < static_cast<int>(icons.size()); ++i)
        icons[static_cast<std::size_t>(i)]->GetGameObject().SetActive(i < shown);
}

// Every slot is rewritten on each call, so no highlight or item lingers from the snapshot before.
// The hot bar's contents go to two places, the overlay and the popup.
void ClientHud::Show(const HudFigures& f)
{
    Fill(_hotbar, f.hotbar);
    for (std::size_t i = 0; i < _hotbar.size(); ++i)
        _hotbar[i].frame->sprite = static_cast<int>(i) == f.selected ? "slot_selected" : "slot";
    Fill(_bagBackpack, f.backpack);
    Fill(_bagHotbar, f.hotbar);
    // The bag is compared as well as the index, since the same slot number exists in both bags.
    for (std::size_t i = 0; i < _bagBackpack.size(); ++i)
        _bagBackpack[i].frame->sprite =
            f.pickedBag == BagName::Bag16 && static_cast<int>(i) == f.pickedSlot ? "slot_selected" : "slot";
    for (std::size_t i = 0; i < _bagHotbar.size(); ++i)
        _bagHotbar[i].frame->sprite =
            f.pickedBag == BagName::Bag8 && static_cast<int>(i) == f.pickedSlot ? "slot_selected" : "slot";
    Row(_hearts, f.health);
    Row(_food, f.hunger);
    _coin->SetActive(f.coins.has_value());
    _coins->GetGameObject().SetActive(f.coins.has_value());
    if (f.coins) _coins->text = std::to_string(*f.coins);
    _day->GetGameObject().SetActive(f.day.has_value());
    if (f.day)
    {
        // The whole part is the hour and the fraction becomes minutes: 13.25 gives 13 and 0.25 *
        // 60 = 15, shown as 13:15.
        const int h = static_cast<int>(f.hours);
        const int m = static_cast<int>(std::lround((f.hours - static_cast<float>(h)) * 60.0f));
        char text[64];
        std::snprintf(text, sizeof text, "Day: %d\nTime:%02d:%02d", *f.day, h, m);
        _day->text = text;
    }
}

} // namespace Voxmire::Client
