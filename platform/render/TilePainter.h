// Paints the 16 x 16 pixel-art tiles of the world from their recipes (see
// Looks.h), from a fixed seed, so every run looks the same: a base technique
// (noise of a palette, stone, ores, cobbles, planks, bark, water, crops...)
// and drawing steps over it. The painter knows techniques, not blocks: which
// block is drawn how is content. It also paints the renderer's own tiles
// (the soft white under untextured boxes, the crack stages), and a name with
// no recipe gets a speckled square in a colour of its own, so no two tiles
// ever look alike by accident.
#pragma once

#include "platform/render/Bitmap.h"
#include "platform/render/Looks.h"

#include <string>

namespace Render
{

class TilePainter
{
public:
    static constexpr int Size = 16;
    static constexpr unsigned long long Seed = 0x766F786D697265ull; // "voxmire"

    // The renderer's own tiles: "noise", "white", "crack_0" to "crack_9"; false for any other name.
    static bool PaintBuiltIn(const std::string& name, Bitmap& out);
    // A tile from its recipe, its random draws seeded from the recipe's name.
    static void Paint(const TileRecipe& recipe, Bitmap& out);
    // A name without a recipe.
    static void PaintUnruled(const std::string& name, Bitmap& out);
};

} // namespace Render
