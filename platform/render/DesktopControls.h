// Maps the keyboard and mouse to the voxel world's virtual buttons and axes:
// WASD or the arrows move (the Vertical and Horizontal axes), Space jumps,
// Shift runs, Ctrl crouches, the mouse looks (while it is captured), the left
// button hits and the right one uses, 1-8 and the wheel pick the hot-bar
// slot, E opens the bag, F5 switches the view, Esc opens the settings (and
// frees the mouse), F11 toggles fullscreen. While the mouse is free it works
// the on-screen widgets (the movement pad among them) through the UI event
// system; a click on the world captures it again.
#pragma once

#include <functional>

union SDL_Event;

namespace Stage
{
class EventSystem;
}

namespace Voxel
{
class InputController;
}

namespace Render
{

class IDesktopWindow;

class DesktopControls
{
public:
    DesktopControls(IDesktopWindow& window, Stage::EventSystem& events, Voxel::InputController& input);

    // Returns true when the event was used.
    bool Handle(const SDL_Event& e);
    // Focus lost: every held key and button is let go, the mouse freed.
    void Release();

    float mouseDegreesPerPixel = 0.15f;
    std::function<void(int slot)> onSelectSlot;
    std::function<void(int steps)> onScroll;
    std::function<void()> onBag, onView, onSettings;
    // The 9 key: the bag screen's backpack picks its first slot.
    std::function<void()> onKeyNine;

    static constexpr int KeyboardSource = 1; // axis source id of the keys

private:
    void Key(int scancode, bool down, bool repeat);
    void Button(const char* name, bool down, bool& held);
    void UpdateAxes();

    IDesktopWindow& _window;
    Stage::EventSystem& _events;
    Voxel::InputController& _input;
    bool _forward = false, _back = false, _left = false, _right = false;
    bool _jump = false, _run = false, _crouch = false, _hit = false, _use = false;
};

} // namespace Render
