/*
 * Collects presses, axis values and look turns between frames and publishes the buttons and look
 * as one snapshot per frame. Press, Release and AddLook write pending state, which OnInput moves
 * into what the frame reads, so a button change shows only after the next OnInput. Axes skip that
 * step: GetAxis sees a SetAxis at once.
 */
#include "platform/voxel/InputController.h"

#include <algorithm>
#include <cmath>

namespace Voxel
{

InputController::InputController(Stage::Host& host) : _host(host)
{
    BindHost(&host, this);
    host.AddSystem(this);
}

InputController::~InputController()
{
    _host.RemoveSystem(this);
    UnbindHost();
}

void InputController::Press(const std::string& button)
{
    Button& b = _buttons[button];
    // Only the first holder makes a down edge. With two holders the count is 2, so one Release
    // leaves 1 and the button stays held.
    if (b.holders++ == 0) b.pendingDown = true;
}

void InputController::Release(const std::string& button)
{
    auto it = _buttons.find(button);
    // An unmatched release is ignored, which keeps the count from going negative, as when
    // ReleaseAll has already zeroed it.
    if (it == _buttons.end() || it->second.holders == 0) return;
    if (--it->second.holders == 0) it->second.pendingUp = true;
}

void InputController::SetAxis(const std::string& axis, float value, int source)
{
    // Each source keeps its own value, so one returning to 0 does not cancel another.
    _axes[axis][source] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void InputController::AddLook(float yawDegrees, float pitchDegrees)
{
    // Turns add up until OnInput; a single NaN would spoil the whole sum.
    if (std::isfinite(yawDegrees)) _pendingLook.x += yawDegrees;
    if (std::isfinite(pitchDegrees)) _pendingLook.y += pitchDegrees;
}

bool InputController::GetButton(const std::string& button) const
{
    auto it = _buttons.find(button);
    return it != _buttons.end() && it->second.held;
}

bool InputController::GetButtonDown(const std::string& button) const
{
    auto it = _buttons.find(button);
    return it != _buttons.end() && it->second.down;
}

bool InputController::GetButtonUp(const std::string& button) const
{
    auto it = _buttons.find(button);
    return it != _buttons.end() && it->second.up;
}

float InputController::GetAxis(const std::string& axis) const
{
    auto it = _axes.find(axis);
    if (it == _axes.end()) return 0.0f;
    float best = 0.0f;
    // The strongest push wins, sign kept: -0.8 and 0.5 give -0.8.
    for (const auto& [source, v] : it->second)
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

void InputController::ReleaseAll()
{
    for (auto& [name, b] : _buttons)
        if (b.holders > 0)
        {
            b.holders = 0;
            b.pendingUp = true;
        }
    _axes.clear();
}

void InputController::OnInput()
{
    for (auto& [name, b] : _buttons)
    {
        b.down = b.pendingDown;
        b.up = b.pendingUp;
        // A press and release within one frame: held for this frame, up the next.
        b.held = b.holders > 0 || (b.pendingDown && b.pendingUp);
        b.pendingDown = false;
        b.pendingUp = false;
    }
    _look = _pendingLook;
    _pendingLook = glm::vec2(0.0f);
}

} // namespace Voxel
