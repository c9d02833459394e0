// The client's stand-in HUD, shown until the game's screens exist: the
// hot-bar with item icons and counts, hearts and food, coins and the day
// label, the round buttons at the top right, the movement pad, jump, hit and
// use, and a bag popup. All of it is ordinary widget data in a canvas, laid
// out the way the game's HUD is, so it exercises the same drawing and pointer
// paths the real screens will.
#pragma once

#include <string>
#include <vector>

namespace Stage
{
class GameObject;
class Image;
class Scene;
class Text;
}

namespace Voxel
{
class InputController;
}

namespace Render
{

struct HotbarSlot
{
    std::string icon; // "" for an empty slot
    int count = 0;
};

class PreviewHud
{
public:
    PreviewHud(Stage::Scene& scene, Voxel::InputController& input);

    static constexpr int PadSource = 2; // axis source id of the on-screen pad

    void SetHotbar(const std::vector<HotbarSlot>& slots);
    void SetSelected(int slot);
    void SetCoins(int coins);
    void SetClock(int day, float hours);
    void SetHealth(int points); // 0..20
    void ToggleBag();
    bool BagOpen() const;

private:
    Stage::GameObject* Widget(const std::string& name, Stage::GameObject* parent);
    Stage::Image* ImageAt(const std::string& name, Stage::GameObject* parent, float ax, float ay, float x, float y,
                          float w, float h, const std::string& sprite);
    // A pad button moves along the axes (vertical, horizontal) or holds a named button.
    void PadButton(const std::string& name, const std::string& sprite, float x, float y, float size, float vertical,
                   float horizontal, const char* button = nullptr, bool round = false);
    void BuildBag();

    Stage::Scene& _scene;
    Voxel::InputController& _input;
    std::vector<Stage::Image*> _icons;
    std::vector<Stage::Text*> _counts;
    Stage::Text* _coins = nullptr;
    Stage::GameObject* _canvas = nullptr;
    Stage::GameObject* _bag = nullptr;
    std::vector<Stage::Image*> _slots, _hearts;
    std::vector<Stage::GameObject*> _diagonals;
    Stage::Text* _day = nullptr;
};

} // namespace Render
