// Paints the 32 x 32 pictures of the interface: item icons for bag slots
// (blocks as small cubes from their world tiles, other items as 16 x 16 pixel
// art doubled) and the HUD's sprites (hearts, food, slots, panels, the pad's
// arrows, the round buttons' symbols). Names without a rule get a badge of
// their own colour, never another item's picture.
#pragma once

#include "platform/render/Bitmap.h"

#include <string>

namespace Render
{

class IconPainter
{
public:
    static constexpr int Size = 32;

    // An isometric cube from three 16 x 16 faces.
    static Bitmap Cube(const Bitmap& top, const Bitmap& left, const Bitmap& right);
    // A fence (two posts, two rails) or a gate cut from a planks tile.
    static Bitmap Fence(const Bitmap& planks, bool gate);
    // A flat 16 x 16 tile shown as an icon (saplings, torches, vegetation, doors).
    static Bitmap Flat(const Bitmap& tile);
    // An item or interface sprite by name; false when the name had no rule (a badge is painted).
    static bool Paint(const std::string& name, Bitmap& out);
};

} // namespace Render
