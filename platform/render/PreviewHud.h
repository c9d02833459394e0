// The client's stand-in HUD, shown until the game's screens exist: the
// hot-bar with item icons and counts, hearts and food, coins and the day
// label, the round buttons at the top right, the movement pad, jump, hit and
// use, and a bag popup. All of it is ordinary widget data in a canvas, laid
// out the way the game's HUD is, so it exercises the same drawing and pointer
// paths the real screens will.
#pragma once

#include "platform/render/VirtualInput.h"

#include <string>
#include <vector>

namespace Stage
{
class GameObject;
class Image;
class Scene;
class Text;
}

namespace Render
{

class PreviewHud
{
public:
    PreviewHud(Stage::Scene& scene, VirtualInput& input, const std::vector<std::string>& hotbar);

    void SetSelected(int slot);
    void SetClock(int day, float hours);
    void SetHealth(int points); // 0..20
    void ToggleBag();
    bool BagOpen() const;

private:
    Stage::GameObject* Widget(const std::string& name, Stage::GameObject* parent);
    Stage::Image* ImageAt(const std::string& name, Stage::GameObject* parent, float ax, float ay, float x, float y,
                          float w, float h, const std::string& sprite);
    void PadButton(const std::string& name, const std::string& sprite, float x, float y, float size, VirtualButton b,
                   bool round = false);
    void BuildBag();

    Stage::Scene& _scene;
    VirtualInput& _input;
    Stage::GameObject* _canvas = nullptr;
    Stage::GameObject* _bag = nullptr;
    std::vector<Stage::Image*> _slots, _hearts;
    std::vector<Stage::GameObject*> _diagonals;
    Stage::Text* _day = nullptr;
    std::vector<std::string> _hotbar;
};

} // namespace Render
