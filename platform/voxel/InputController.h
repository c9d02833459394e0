// The player's input as named virtual buttons and axes. The keyboard, the
// mouse and the on-screen pad all press the same names, so the controller
// never knows which one did. Presses arrive at any time on the main thread;
// the host's input step turns them into this frame's state: held, went down
// this frame, went up this frame (a tap inside one frame counts as both).
// Look movement (mouse motion or a touch drag) adds up until the input step.
#pragma once

#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/HostLocal.h"

#include <glm/vec2.hpp>
#include <map>
#include <string>

namespace Voxel
{

namespace Buttons
{
inline constexpr const char* Hit = "Fire1";
inline constexpr const char* Use = "Fire2";
inline constexpr const char* Jump = "Jump";
inline constexpr const char* Run = "Run";
inline constexpr const char* Crouch = "Crouch";
inline constexpr const char* Fly = "Fly";
inline constexpr const char* Build = "Build";
// Switches between the first- and third-person view.
inline constexpr const char* View = "View";
inline constexpr const char* LeftControl = "LeftControl";
inline constexpr const char* LeftShift = "LeftShift";
inline constexpr const char* LeftAlt = "LeftAlt";
} // namespace Buttons

namespace Axes
{
inline constexpr const char* Horizontal = "Horizontal";
inline constexpr const char* Vertical = "Vertical";
} // namespace Axes

class InputController final : public Stage::IHostSystem, public Stage::HostLocal<InputController>
{
public:
    explicit InputController(Stage::Host& host);
    ~InputController() override;
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;

    // A source presses or releases a button; two sources holding one button both must let go.
    void Press(const std::string& button);
    void Release(const std::string& button);
    // A source sets an axis (-1..1); the axis reads the value of largest magnitude of all sources.
    void SetAxis(const std::string& axis, float value, int source = 0);
    // Mouse motion or a touch drag, in degrees of turn.
    void AddLook(float yawDegrees, float pitchDegrees);
    void SetPointer(const glm::vec2& screen) { _pointer = screen; }
    void SetScreenSize(const glm::vec2& size) { _screen = size; }

    bool GetButton(const std::string& button) const;
    bool GetButtonDown(const std::string& button) const;
    bool GetButtonUp(const std::string& button) const;
    float GetAxis(const std::string& axis) const;
    // This frame's look movement.
    glm::vec2 LookDelta() const { return _look; }
    glm::vec2 Pointer() const { return _pointer; }
    glm::vec2 ScreenSize() const { return _screen; }

    // Whether the view is being turned by a drag (a finger or the mouse held on the world).
    bool IsDragging() const { return _dragging; }
    void SetDragging(bool dragging) { _dragging = dragging; }

    // Lets go of everything (focus lost).
    void ReleaseAll();

    // The host's input step.
    void OnInput() override;

private:
    bool _dragging = false;
    struct Button
    {
        int holders = 0;
        bool pendingDown = false;
        bool pendingUp = false;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    Stage::Host& _host;
    std::map<std::string, Button, std::less<>> _buttons;
    std::map<std::string, std::map<int, float>, std::less<>> _axes;
    glm::vec2 _pendingLook{0.0f};
    glm::vec2 _look{0.0f};
    glm::vec2 _pointer{0.0f};
    glm::vec2 _screen{1280.0f, 720.0f};
};

} // namespace Voxel
