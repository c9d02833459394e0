/*
 * Routes SDL events to one of two places: the voxel input controller, as named buttons, axes and
 * look, or the UI event system, as pointers and text. Handle picks by state: a focused text field
 * takes the keys, and relative mouse mode decides whether the mouse looks and hits or works the
 * widgets. Handle and Release share the held flags, so a button let go by Release is not released
 * again when its key comes up.
 */
#include "platform/render/DesktopControls.h"

#include "platform/render/IDesktopWindow.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/voxel/InputController.h"

#include <SDL.h>

namespace Render
{

DesktopControls::DesktopControls(IDesktopWindow& window, Stage::EventSystem& events, Voxel::InputController& input)
    : _window(window), _events(events), _input(input)
{
}

// The held flag belongs to the caller and also filters out key repeats, so holding Space presses
// Jump once.
void DesktopControls::Button(const char* name, bool down, bool& held)
{
    // Presses and releases pair up: the input controller counts holders.
    if (down == held) return;
    held = down;
    if (down)
        _input.Press(name);
    else
        _input.Release(name);
}

void DesktopControls::UpdateAxes()
{
    _input.SetAxis(Voxel::Axes::Vertical, (_forward ? 1.0f : 0.0f) - (_back ? 1.0f : 0.0f), KeyboardSource);
    _input.SetAxis(Voxel::Axes::Horizontal, (_right ? 1.0f : 0.0f) - (_left ? 1.0f : 0.0f), KeyboardSource);
}

void DesktopControls::Release()
{
    _forward = _back = _left = _right = false;
    // Clearing the flags alone would leave the last axis values in the controller; this sends the
    // zeros.
    UpdateAxes();
    Button(Voxel::Buttons::Jump, false, _jump);
    Button(Voxel::Buttons::Run, false, _run);
    Button(Voxel::Buttons::Crouch, false, _crouch);
    Button(Voxel::Buttons::Hit, false, _hit);
    Button(Voxel::Buttons::Use, false, _use);
    _window.SetRelativeMouse(false);
    _events.PointerLeave(Stage::PointerEventData::MousePointer);
}

void DesktopControls::Key(int sc, bool down, bool repeat)
{
    switch (sc)
    {
    case SDL_SCANCODE_W:
    case SDL_SCANCODE_UP: _forward = down; break;
    case SDL_SCANCODE_S:
    case SDL_SCANCODE_DOWN: _back = down; break;
    case SDL_SCANCODE_A:
    case SDL_SCANCODE_LEFT: _left = down; break;
    case SDL_SCANCODE_D:
    case SDL_SCANCODE_RIGHT: _right = down; break;
    case SDL_SCANCODE_SPACE: Button(Voxel::Buttons::Jump, down, _jump); break;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: Button(Voxel::Buttons::Run, down, _run); break;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: Button(Voxel::Buttons::Crouch, down, _crouch); break;
    default: break;
    }
    // Opposite directions cancel: W together with S gives 1 - 1 = 0.
    UpdateAxes();
    // What follows are one-shot actions for the first press only; the movement above needs the
    // releases too.
    if (!down || repeat) return;
    // SDL numbers the digit scancodes 1 to 9 in a row, so key 1 gives slot 0 and key 8 slot 7.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_8 && onSelectSlot) onSelectSlot(sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_9 && onKeyNine) onKeyNine();
    if (sc == SDL_SCANCODE_E && onBag) onBag();
    if (sc == SDL_SCANCODE_F5 && onView) onView();
    if (sc == SDL_SCANCODE_F11) _window.ToggleFullscreen();
    if (sc == SDL_SCANCODE_ESCAPE)
    {
        _window.SetRelativeMouse(false);
        if (onSettings) onSettings();
    }
}

bool DesktopControls::Handle(const SDL_Event& e)
{
    // SDL measures y from the top and the UI from the bottom, so positions are subtracted from the
    // height: at a height of 720, a finger at 0.25 lands at 540.
    const float h = static_cast<float>(_window.Height());
    // Scales mouse positions to the units of Height; finger positions are fractions of the window
    // and are multiplied by its size instead.
    const float k = _window.PixelScale();
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const auto sc = e.key.keysym.scancode;
        if (_events.Focused())
        {
            // Typing into a field moves nobody; Enter and Backspace edit it.
            if (e.type == SDL_KEYDOWN && sc == SDL_SCANCODE_BACKSPACE) _events.Backspace();
            if (e.type == SDL_KEYDOWN && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) _events.Submit();
            // Escape alone goes on to Key, so it still frees the mouse and opens the settings
            // while a field has the focus.
            if (sc != SDL_SCANCODE_ESCAPE) return true;
        }
        Key(sc, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        return true;
    }
    case SDL_TEXTINPUT: _events.TextInput(e.text.text); return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    {
        // Fingers work the widgets (the pad, the buttons), each its own pointer.
        const int id = static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF);
        const float w = static_cast<float>(_window.Width());
        const glm::vec2 at{e.tfinger.x * w, h - e.tfinger.y * h};
        if (e.type == SDL_FINGERDOWN)
            _events.PointerDown(id, at);
        else if (e.type == SDL_FINGERUP)
        {
            _events.PointerUp(id, at);
            // A lifted finger no longer hovers as a mouse does, so its pointer leaves too, after
            // the release has been delivered.
            _events.PointerLeave(id);
        }
        else
            _events.PointerMove(id, at);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true; // already handled as a finger
        // Captured motion is relative and turns the view in degrees; free motion carries a
        // position for the widgets.
        if (_window.RelativeMouse())
            _input.AddLook(static_cast<float>(e.motion.xrel) * mouseDegreesPerPixel,
                           static_cast<float>(e.motion.yrel) * mouseDegreesPerPixel);
        else
            _events.PointerMove(Stage::PointerEventData::MousePointer,
                                {static_cast<float>(e.motion.x) * k, h - static_cast<float>(e.motion.y) * k});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true; // already handled as a finger
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Left is 0, right 1 and every other button 2, which does nothing while the mouse is
        // captured.
        const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        if (_window.RelativeMouse())
        {
            if (button == 0) Button(Voxel::Buttons::Hit, down, _hit);
            if (button == 1) Button(Voxel::Buttons::Use, down, _use);
            return true;
        }
        const glm::vec2 at{static_cast<float>(e.button.x) * k, h - static_cast<float>(e.button.y) * k};
        if (down)
        {
            _events.PointerDown(Stage::PointerEventData::MousePointer, at, button);
            // Asked after PointerDown, so the widgets have had the press first. Capture needs both
            // answers to be no: the press is not on the UI and the pointer is not over it.
            if (!_events.IsPressOnUi(Stage::PointerEventData::MousePointer) &&
                !_events.IsPointerOverUi(Stage::PointerEventData::MousePointer))
                _window.SetRelativeMouse(true); // a click on the world takes the mouse for looking
        }
        else
            _events.PointerUp(Stage::PointerEventData::MousePointer, at, button);
        return true;
    }
    case SDL_MOUSEWHEEL:
        // Only the direction counts: wheel down gives +1 and wheel up -1, however far it turned.
        if (onScroll && e.wheel.y != 0) onScroll(e.wheel.y < 0 ? 1 : -1);
        return true;
    default: return false;
    }
}

} // namespace Render
