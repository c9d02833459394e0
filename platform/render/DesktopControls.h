// Maps the keyboard and mouse to the virtual buttons: WASD or the arrows to
// move, Space to jump, Shift to run, Ctrl to crouch, the mouse to look (while
// it is captured), the left button to hit and the right one to use, 1-8 and
// the wheel for the hot-bar, E the bag, F5 the view, Esc the settings (and it
// frees the mouse). While the mouse is free it works the on-screen widgets
// (the movement pad among them) through the UI event system; a click on the
// world captures it again.
#pragma once

#include "platform/render/VirtualInput.h"

union SDL_Event;

namespace Stage
{
class EventSystem;
}

namespace Render
{

class GlWindow;

class DesktopControls
{
public:
    DesktopControls(GlWindow& window, Stage::EventSystem& events, VirtualInput& input);

    // Returns true when the event was used.
    bool Handle(const SDL_Event& e);
    // Focus lost: every held button is let go, the mouse freed.
    void Release();

    float mouseDegreesPerPixel = 0.15f;

private:
    void Key(int scancode, bool down, bool repeat);

    GlWindow& _window;
    Stage::EventSystem& _events;
    VirtualInput& _input;
};

} // namespace Render
