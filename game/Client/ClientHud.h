// The desktop client's HUD until the game's own screens exist: the hot bar
// with item icons and counts, rows of hearts and food, coins and the day
// label, the bag button, the movement pad, jump, hit and use, and a bag popup
// with the backpack and the hot bar. All of it is ordinary widget data in a
// canvas, so it goes through the same drawing and pointer paths the real
// screens will.
//
// It shows only what the game has: every figure comes from HudFigures, read
// from the game each frame (ReadHudFigures); a figure the game does not have
// is not shown.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Stage
{
class GameObject;
class Image;
class Scene;
class Text;
} // namespace Stage

namespace Voxel
{
class InputController;
class World;
} // namespace Voxel

namespace World
{
class GamePlayer;
}

namespace Voxmire::Client
{

struct HudSlot
{
    std::string icon; // "" for an empty slot
    int count = 0;
};

// The game's figures as the HUD shows them.
struct HudFigures
{
    std::vector<HudSlot> hotbar;   // the "bag8" bag
    int selected = -1;             // the hot-bar slot in hand
    std::vector<HudSlot> backpack; // the "bag16" bag
    std::string pickedBag;         // the bag slot picked for a move ("" for none)
    int pickedSlot = -1;
    std::optional<int> coins;
    std::optional<int> day;
    float hours = 0;
    std::optional<float> health, hunger; // points, 0..20
};

// Reads the figures from the game: the player's bags, the player data, the world's clock.
// player may be null (no hot bar then).
HudFigures ReadHudFigures(const ::World::GamePlayer* player, const Voxel::World& world);

class ClientHud
{
public:
    ClientHud(Stage::Scene& scene, Voxel::InputController& input);

    static constexpr int PadSource = 2; // axis source id of the on-screen pad
    static constexpr int IconRow = 10;  // hearts (and food) in a row; each stands for 2 points

    void Show(const HudFigures& figures);
    void ToggleBag();
    bool BagOpen() const;

    // A tap on a slot of the bag popup: the bag's id and the slot.
    std::function<void(const std::string& bag, int slot)> onSlotTapped;

    // How many icons a row shows for a figure: half of it, halves to the even neighbour.
    static int IconsFor(float points);

private:
    struct Slot
    {
        Stage::Image* frame;
        Stage::Image* icon;
        Stage::Text* count;
    };

    Stage::GameObject* Widget(const std::string& name, Stage::GameObject* parent);
    Stage::Image* ImageAt(const std::string& name, Stage::GameObject* parent, float ax, float ay, float x,
                          float y, float w, float h, const std::string& sprite);
    Slot SlotAt(const std::string& name, Stage::GameObject* parent, float ax, float ay, float x, float y);
    // A pad button moves along the axes (vertical, horizontal) or holds a named button.
    void PadButton(const std::string& name, const std::string& sprite, float x, float y, float size,
                   float vertical, float horizontal, const char* button = nullptr, bool round = false);
    void BuildBag();
    static void Fill(const std::vector<Slot>& slots, const std::vector<HudSlot>& contents);
    static void Row(const std::vector<Stage::Image*>& icons, const std::optional<float>& points);

    Stage::Scene& _scene;
    Voxel::InputController& _input;
    Stage::GameObject* _canvas = nullptr;
    Stage::GameObject* _bag = nullptr;
    std::vector<Slot> _hotbar, _bagBackpack, _bagHotbar;
    std::vector<Stage::Image*> _hearts, _food;
    Stage::GameObject* _coin = nullptr;
    Stage::Text* _coins = nullptr;
    Stage::Text* _day = nullptr;
    std::vector<Stage::GameObject*> _diagonals;
};

} // namespace Voxmire::Client
