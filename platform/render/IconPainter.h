// Paints the 32 x 32 pictures of the interface: item icons from their
// recipes (see Looks.h: blocks as small cubes of their world tiles, fences
// cut from planks, other items as 16 x 16 pixel art doubled, a button's
// symbol over a round backing), and the interface's own pieces (slots,
// panels, buttons, the pad's arrows). Which item looks how is content; a
// name with neither gets a badge of its own colour, never another's picture.
#pragma once

#include "platform/render/Bitmap.h"
#include "platform/render/Looks.h"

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
    // The interface's own pictures: "white", "circle", "panel", "button", "slot", "slot_selected",
    // "pad_up" and the other seven directions, "jump"; false for any other name.
    static bool PaintInterface(const std::string& name, Bitmap& out);
    // Pixel art from a recipe of that kind; its random draws are seeded from the name.
    static void Paint(const IconRecipe& recipe, const std::string& name, Bitmap& out);
    // A name without a look.
    static void PaintBadge(const std::string& name, Bitmap& out);
};

} // namespace Render
