// The virtual buttons and actions the player is driven by. The desktop keys
// and mouse and the on-screen pad press the same buttons, so the game sees
// one kind of input whatever a person uses.
#pragma once

#include <array>
#include <string>

namespace Render
{

enum class VirtualButton
{
    Forward,
    Back,
    Left,
    Right,
    ForwardLeft,
    ForwardRight,
    BackLeft,
    BackRight,
    Jump,
    Run,
    Crouch,
    Hit,
    Use,
    Count
};

const char* VirtualButtonName(VirtualButton button);

struct VirtualInput
{
    std::array<bool, static_cast<std::size_t>(VirtualButton::Count)> held{};
    // Presses of the one-shot actions since they were last taken.
    int bagPresses = 0, viewPresses = 0, settingsPresses = 0;
    int selectSlot = -1;  // a hot-bar slot chosen since last taken
    int scroll = 0;       // wheel steps since last taken (+ next slot)
    float lookX = 0, lookY = 0; // degrees since last taken

    bool Held(VirtualButton b) const { return held[static_cast<std::size_t>(b)]; }
    void Set(VirtualButton b, bool down) { held[static_cast<std::size_t>(b)] = down; }
    void ReleaseAll() { held.fill(false); }
};

} // namespace Render
