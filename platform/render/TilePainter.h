// Paints the 16 x 16 pixel-art tiles of the world from their names, from a
// fixed seed, so every run looks the same. One small palette per material
// family (earth, stone, wood, leaves, sand, ores, water), a little noise,
// darker border rows on logs and planks. A name the painter has no rule for
// still gets a tile of its own (a speckled square in a colour of its name),
// so no two voxel types ever look alike by accident.
#pragma once

#include "platform/render/Bitmap.h"

#include <string>

namespace Render
{

class TilePainter
{
public:
    static constexpr int Size = 16;
    static constexpr unsigned long long Seed = 0x766F786D697265ull; // "voxmire"

    // Paints the tile into a 16 x 16 bitmap; returns false when the name had no rule of its own.
    static bool Paint(const std::string& name, Bitmap& out);
};

} // namespace Render
