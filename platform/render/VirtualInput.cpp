/*
 * Looks a button's name up by its enum value, so the names must stay in enum order; Count gives
 * "?".
 */
#include "platform/render/VirtualInput.h"

namespace Render
{

const char* VirtualButtonName(VirtualButton button)
{
    static const char* names[] = {"Forward", "Back", "Left", "Right", "ForwardLeft", "ForwardRight", "BackLeft",
                                  "BackRight", "Jump", "Run", "Crouch", "Hit", "Use"};
    const auto i = static_cast<std::size_t>(button);
    return i < std::size(names) ? names[i] : "?";
}

} // namespace Render
