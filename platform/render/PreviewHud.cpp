/*
 * Builds a game HUD from scene objects in the constructor and afterwards changes it through the
 * setters. Pointers to the widgets that change are kept in members, so a setter just writes a
 * sprite, a text or a flag. Input runs the other way: pad and action buttons pass pointer presses
 * to the input controller, while the bag and close buttons toggle the popup. The handlers hold the
 * address of this object, its diagonal list and the controller, so the HUD must stay in place
 * while those buttons can fire.
 */
#include "platform/render/PreviewHud.h"

#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/EventTrigger.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/ui/Text.h"
#include "platform/voxel/InputController.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace Render
{

using Stage::Color;

namespace
{
const Color PadIdle{0.1f, 0.1f, 0.12f, 0.35f}, PadPressed{1.0f, 1.0f, 1.0f, 0.55f};
}

PreviewHud::PreviewHud(Stage::Scene& scene, Voxel::InputController& input) : _scene(scene), _input(input)
{
    _canvas = scene.CreateObject("Hud");
    _canvas->AddComponent<Stage::Canvas>();
    _canvas->AddComponent<Stage::RectTransform>();

    // The hot-bar: eight framed slots centred at the bottom.
    for (int i = 0; i < 8; ++i)
    {
        // Slot centres run from -280 to 280 around the middle; 76 wide at a step of 80 leaves gaps
        // of 4.
        const float x = (static_cast<float>(i) - 3.5f) * 80.0f;
        Stage::Image* slot = ImageAt("Slot" + std::to_string(i), _canvas, 0.5f, 0, x, 48, 76, 76, "slot");
        _slots.push_back(slot);
        Stage::Image* icon = ImageAt("Icon", &slot->GetGameObject(), 0.5f, 0.5f, 0, 0, 54, 54, "");
        // The icon is not a raycast target, so the pointer reaches the slot under it.
        icon->raycastTarget = false;
        // Hidden until SetHotbar supplies an icon name.
        icon->SetEnabled(false);
        _icons.push_back(icon);
        auto* count = Widget("Count", &slot->GetGameObject())->AddComponent<Stage::Text>();
        count->GetComponent<Stage::RectTransform>()->Stretch(4, 2, 6, 40);
        count->fontSize = 22;
        count->alignment = Stage::TextAnchor::LowerRight;
        _counts.push_back(count);
    }
    // Hearts over the left half of the hot-bar, food over the right half.
    for (int i = 0; i < 10; ++i)
    {
        // Hearts run from -305 to -35 and food mirrors them from 305 to 35. Hearts are kept for
        // SetHealth; the food images get no pointer here and keep their sprite.
        _hearts.push_back(ImageAt("Heart" + std::to_string(i), _canvas, 0.5f, 0, -305.0f + static_cast<float>(i) * 30.0f,
                                  108, 30, 30, "heart"));
        ImageAt("Food" + std::to_string(i), _canvas, 0.5f, 0, 305.0f - static_cast<float>(i) * 30.0f, 108, 30, 30, "food");
    }
    // Coins and the day at the top left.
    ImageAt("Coin", _canvas, 0, 1, 40, -40, 44, 44, "coin");
    auto* coins = Widget("TxtCoin", _canvas)->AddComponent<Stage::Text>("0");
    _coins = coins;
    coins->GetComponent<Stage::RectTransform>()->Place({0, 1}, {70, -40}, {200, 44}, {0, 0.5f});
    coins->alignment = Stage::TextAnchor::MiddleLeft;
    coins->fontSize = 32;
    coins->bold = true;
    _day = Widget("DayTime", _canvas)->AddComponent<Stage::Text>();
    _day->GetComponent<Stage::RectTransform>()->Place({0, 1}, {20, -76}, {300, 70}, {0, 1});
    _day->alignment = Stage::TextAnchor::UpperLeft;
    _day->fontSize = 24;
    // SetClock writes to _day, so this has to come after the text is created.
    SetClock(1, 8.5f);
    // The round buttons at the top right.
    const char* buttons[4] = {"settings", "shop", "craft", "bag"};
    for (int i = 0; i < 4; ++i)
    {
        // Buttons are laid out leftwards from the corner: settings at -52, shop at -140, craft at
        // -228, bag at -316.
        Stage::Image* img = ImageAt(std::string("Btn_") + buttons[i], _canvas, 1, 1, -52.0f - static_cast<float>(i) * 88.0f,
                                    -52, 80, 80, buttons[i]);
        auto* button = img->GetGameObject().AddComponent<Stage::Button>();
        if (std::string(buttons[i]) == "bag")
            button->onClick.Add(Stage::Delegate<void()>::Member<&PreviewHud::ToggleBag>(this));
    }
    // The movement pad at the bottom left; the diagonals show once forward is held.
    const float pad = 92, cx = 170, cy = 170;
    // Buttons are 86 wide on a step of 92, which leaves gaps of 6. The last two numbers are the
    // vertical and horizontal axis values the button sends.
    PadButton("ButtonUp", "pad_up", cx, cy + pad, pad - 6, 1, 0);
    PadButton("ButtonDown", "pad_down", cx, cy - pad, pad - 6, -1, 0);
    PadButton("ButtonLeft", "pad_left", cx - pad, cy, pad - 6, 0, -1);
    PadButton("ButtonRight", "pad_right", cx + pad, cy, pad - 6, 0, 1);
    PadButton("ButtonUpLeft", "pad_upleft", cx - pad, cy + pad, pad - 6, 1, -1);
    PadButton("ButtonUpRight", "pad_upright", cx + pad, cy + pad, pad - 6, 1, 1);
    // PadButton returns nothing, so the diagonals are found by name; these names must match the
    // two calls above. They are hidden only after the lookup.
    _diagonals = {_scene.Find("ButtonUpLeft"), _scene.Find("ButtonUpRight")};
    for (auto* d : _diagonals) d->SetActive(false);
    // Jump and the two actions at the bottom right.
    PadButton("ButtonJump", "jump", -150, 150, 104, 0, 0, Voxel::Buttons::Jump, true);
    PadButton("ButtonHit", "hit", -290, 110, 110, 0, 0, Voxel::Buttons::Hit, true);
    PadButton("ButtonUse", "use", -150, 290, 96, 0, 0, Voxel::Buttons::Use, true);
    BuildBag();
}

// Parent must not be null. The RectTransform is added here because callers fetch it straight away
// to place or stretch the widget.
Stage::GameObject* PreviewHud::Widget(const std::string& name, Stage::GameObject* parent)
{
    auto* o = _scene.CreateObject(name, &parent->GetTransform());
    o->AddComponent<Stage::RectTransform>();
    return o;
}

Stage::Image* PreviewHud::ImageAt(const std::string& name, Stage::GameObject* parent, float ax, float ay, float x,
                                  float y, float w, float h, const std::string& sprite)
{
    auto* o = Widget(name, parent);
    o->GetComponent<Stage::RectTransform>()->Place({ax, ay}, {x, y}, {w, h});
    auto* image = o->AddComponent<Stage::Image>();
    image->sprite = sprite;
    image->preserveAspect = true;
    return image;
}

void PreviewHud::PadButton(const std::string& name, const std::string& sprite, float x, float y, float size,
                           float vertical, float horizontal, const char* button, bool round)
{
    // The sign of x picks the screen side: -150 is measured from the right edge, 170 from the
    // left.
    const float ax = x < 0 ? 1.0f : 0.0f;
    Stage::Image* back = ImageAt(name, _canvas, ax, 0, x, y, size, size, round ? "circle" : "button");
    back->color = PadIdle;
    back->type = round ? Stage::ImageType::Simple : Stage::ImageType::Sliced;
    Stage::Image* icon = ImageAt("Icon", &back->GetGameObject(), 0.5f, 0.5f, 0, 0, size * 0.7f, size * 0.7f, sprite);
    icon->raycastTarget = false;
    auto* trigger = back->GetGameObject().AddComponent<Stage::EventTrigger>();
    Voxel::InputController* input = &_input;
    // The handlers point at the list itself, which is still empty when these buttons are built.
    // The constructor fills it later, and a press then sees the finished list.
    auto* diagonals = &_diagonals;
    // True for the up button alone: the diagonals have a horizontal part, and the action buttons
    // have no vertical one.
    const bool forward = vertical > 0 && horizontal == 0;
    // A held flag per button, so a release without a press (a pointer leaving) does nothing.
    auto held = std::make_shared<bool>(false);
    // The closures copy what they capture, so the flag sits behind a shared pointer: press,
    // release and exit all see the same one, and it lives as long as any of them.
    trigger->onPointerDown.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(
        [=](Stage::PointerEventData&) {
            // A second press while held is dropped, so Press is not sent twice for one Release.
            if (*held) return;
            *held = true;
            back->color = PadPressed;
            // With a button name the widget acts as a key; with null it drives the movement axes.
            if (button)
                input->Press(button);
            else
            {
                // Both axes are written, zeros included, under the one source the pad buttons
                // share: up sends 1 and 0, up-left sends 1 and -1.
                input->SetAxis(Voxel::Axes::Vertical, vertical, PadSource);
                input->SetAxis(Voxel::Axes::Horizontal, horizontal, PadSource);
            }
            if (forward)
                for (auto* d : *diagonals) d->SetActive(true);
        }));
    // One handler serves both pointer up and pointer exit. Whichever comes first clears the flag,
    // so a press that slides off and is then let go is released once.
    auto release = [=](Stage::PointerEventData&) {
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

// Fills the popup with fixed sample items, which no setter changes later. The constructor must
// call this before ToggleBag or BagOpen can run, since both use _bag.
void PreviewHud::BuildBag()
{
    _bag = Widget("PopupBag", _canvas);
    // Stretched with default margins under the canvas, so that the dimming image lies behind the
    // panel.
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
    const std::vector<std::string> items = {"oak_log", "cobblestone", "iron_ingot", "coal", "apple", "wheat",
                                            "stone_pickaxe", "iron_sword", "bow", "arrow", "raw_porkchop",
                                            "cooked_bread", "diamond", "torch", "crafting_table", "furnace",
                                            "chest", "oak_sapling", "egg", "iron_helmet", "fishing_rod",
                                            "gold_ingot", "sand", "glass"};
    for (int i = 0; i < 32; ++i)
    {
        // Eight columns by four rows: i = 10 is column 2, row 1, placed at x -123 and y -202 from
        // the panel's top centre.
        const int col = i % 8, row = i / 8;
        Stage::Image* slot = ImageAt("BagSlot" + std::to_string(i), panel, 0.5f, 1,
                                     (static_cast<float>(col) - 3.5f) * 82.0f, -120.0f - static_cast<float>(row) * 82.0f,
                                     76, 76, i == 2 ? "slot_selected" : "slot");
        // There are 24 names for 32 slots, so the last row stays empty.
        if (i < static_cast<int>(items.size()))
        {
            ImageAt("Icon", &slot->GetGameObject(), 0.5f, 0.5f, 0, 0, 54, 54, items[static_cast<std::size_t>(i)]);
            // Sample counts stay within 1 to 64: slot 2 shows 11, and slot 13 wraps round to 2.
            auto* count = Widget("Count", &slot->GetGameObject())->AddComponent<Stage::Text>(std::to_string(1 + (i * 5) % 64));
            count->GetComponent<Stage::RectTransform>()->Stretch(4, 2, 6, 40);
            count->fontSize = 22;
            count->alignment = Stage::TextAnchor::LowerRight;
        }
    }
    Stage::Image* close = ImageAt("BtnClose", panel, 1, 1, -10, -10, 64, 64, "close");
    close->GetGameObject().AddComponent<Stage::Button>()->onClick.Add(
        Stage::Delegate<void()>::Member<&PreviewHud::ToggleBag>(this));
    // Starts closed; hiding the root takes the panel and slots with it.
    _bag->SetActive(false);
}

// The popup's own active flag is the sole record of open or closed, so BagOpen cannot disagree
// with what was last toggled.
void PreviewHud::ToggleBag() { _bag->SetActive(!_bag->ActiveSelf()); }
bool PreviewHud::BagOpen() const { return _bag->ActiveSelf(); }

void PreviewHud::SetHotbar(const std::vector<HotbarSlot>& slots)
{
    // The loop goes over the widgets, not the input: a short list blanks the remaining slots and
    // entries past the eighth are ignored.
    for (std::size_t i = 0; i < _icons.size(); ++i)
    {
        const HotbarSlot slot = i < slots.size() ? slots[i] : HotbarSlot{};
        // An empty icon name means an empty slot, so the image is switched off rather than drawn
        // without a sprite.
        _icons[i]->SetEnabled(!slot.icon.empty());
        _icons[i]->sprite = slot.icon;
        // A count of one or less shows no number.
        _counts[i]->text = slot.count > 1 ? std::to_string(slot.count) : "";
    }
}

void PreviewHud::SetCoins(int coins) { _coins->text = std::to_string(coins); }

void PreviewHud::SetSelected(int slot)
{
    // Rewrites every slot, which also clears the old selection. A number outside 0 to 7, such as
    // -1, selects none.
    for (std::size_t i = 0; i < _slots.size(); ++i) _slots[i]->sprite = static_cast<int>(i) == slot ? "slot_selected" : "slot";
}

void PreviewHud::SetHealth(int points)
{
    for (int i = 0; i < static_cast<int>(_hearts.size()); ++i)
    {
        // A heart is worth two points: at 7 points the first three are full, the fourth has 1 left
        // and is half, the rest are empty. Zero or less empties all ten, and anything above 20
        // looks like 20.
        const int left = points - i * 2;
        _hearts[static_cast<std::size_t>(i)]->sprite = left >= 2 ? "heart" : left == 1 ? "heart_half" : "heart_empty";
    }
}

void PreviewHud::SetClock(int day, float hours)
{
    const int h = static_cast<int>(hours);
    // The fraction of the hour becomes minutes: 8.5 gives hour 8 and 0.5 * 60 = 30, shown as
    // 08:30.
    const int m = static_cast<int>(std::lround((hours - static_cast<float>(h)) * 60.0f));
    char text[64];
    std::snprintf(text, sizeof text, "Day: %d\nTime:%02d:%02d", day, h, m);
    _day->text = text;
}

} // namespace Render
