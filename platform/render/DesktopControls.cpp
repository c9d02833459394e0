#include "platform/render/DesktopControls.h"

#include "platform/render/GlWindow.h"
#include "platform/stage/EventSystem.h"

#include <SDL.h>

namespace Render
{

DesktopControls::DesktopControls(GlWindow& window, Stage::EventSystem& events, VirtualInput& input)
    : _window(window), _events(events), _input(input)
{
}

void DesktopControls::Release()
{
    _input.ReleaseAll();
    _window.SetRelativeMouse(false);
    _events.PointerLeave(Stage::PointerEventData::MousePointer);
}

void DesktopControls::Key(int sc, bool down, bool repeat)
{
    switch (sc)
    {
    case SDL_SCANCODE_W:
    case SDL_SCANCODE_UP: _input.Set(VirtualButton::Forward, down); break;
    case SDL_SCANCODE_S:
    case SDL_SCANCODE_DOWN: _input.Set(VirtualButton::Back, down); break;
    case SDL_SCANCODE_A:
    case SDL_SCANCODE_LEFT: _input.Set(VirtualButton::Left, down); break;
    case SDL_SCANCODE_D:
    case SDL_SCANCODE_RIGHT: _input.Set(VirtualButton::Right, down); break;
    case SDL_SCANCODE_SPACE: _input.Set(VirtualButton::Jump, down); break;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: _input.Set(VirtualButton::Run, down); break;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: _input.Set(VirtualButton::Crouch, down); break;
    default: break;
    }
    if (!down || repeat) return;
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_8) _input.selectSlot = sc - SDL_SCANCODE_1;
    if (sc == SDL_SCANCODE_E) ++_input.bagPresses;
    if (sc == SDL_SCANCODE_F5) ++_input.viewPresses;
    if (sc == SDL_SCANCODE_F11) _window.ToggleFullscreen();
    if (sc == SDL_SCANCODE_ESCAPE)
    {
        ++_input.settingsPresses;
        _window.SetRelativeMouse(false);
    }
    if (_events.Focused())
    {
        if (sc == SDL_SCANCODE_BACKSPACE) _events.Backspace();
        if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) _events.Submit();
    }
}

bool DesktopControls::Handle(const SDL_Event& e)
{
    const float h = static_cast<float>(_window.Height());
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (_events.Focused() && e.key.keysym.scancode != SDL_SCANCODE_ESCAPE && e.key.keysym.scancode != SDL_SCANCODE_RETURN &&
            e.key.keysym.scancode != SDL_SCANCODE_BACKSPACE)
            return true; // typing into a field moves nobody
        Key(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        return true;
    case SDL_TEXTINPUT:
        _events.TextInput(e.text.text);
        return true;
    case SDL_MOUSEMOTION:
        if (_window.RelativeMouse())
        {
            _input.lookX += static_cast<float>(e.motion.xrel) * mouseDegreesPerPixel;
            _input.lookY += static_cast<float>(e.motion.yrel) * mouseDegreesPerPixel;
        }
        else
            _events.PointerMove(Stage::PointerEventData::MousePointer,
                                {static_cast<float>(e.motion.x) * _window.PixelScale(),
                                 h - static_cast<float>(e.motion.y) * _window.PixelScale()});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        if (_window.RelativeMouse())
        {
            if (button == 0) _input.Set(VirtualButton::Hit, down);
            if (button == 1) _input.Set(VirtualButton::Use, down);
            return true;
        }
        const glm::vec2 at{static_cast<float>(e.button.x) * _window.PixelScale(),
                           h - static_cast<float>(e.button.y) * _window.PixelScale()};
        if (down)
        {
            _events.PointerDown(Stage::PointerEventData::MousePointer, at, button);
            if (!_events.IsPressOnUi(Stage::PointerEventData::MousePointer) &&
                !_events.IsPointerOverUi(Stage::PointerEventData::MousePointer))
                _window.SetRelativeMouse(true); // a click on the world takes the mouse for looking
        }
        else
            _events.PointerUp(Stage::PointerEventData::MousePointer, at, button);
        return true;
    }
    case SDL_MOUSEWHEEL:
        _input.scroll += e.wheel.y < 0 ? 1 : (e.wheel.y > 0 ? -1 : 0);
        return true;
    default: return false;
    }
}

} // namespace Render
