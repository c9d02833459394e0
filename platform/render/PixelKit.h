// Small drawing helpers shared by the tile and icon painters: a seeded pixel
// noise, palettes, lines, discs and ovals on a bitmap, and the drawing steps
// of a look description carried out in order.
#pragma once

#include "platform/render/Bitmap.h"
#include "platform/render/Looks.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Render::PixelKit
{

std::uint64_t Hash(const std::string& text, std::uint64_t seed);

// A small deterministic generator for one picture.
class Dice
{
public:
    explicit Dice(std::uint64_t seed) : _s(seed ? seed : 1) {}
    std::uint32_t Next();
    float Unit() { return static_cast<float>(Next() & 0xFFFFFF) / 16777215.0f; }
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<std::uint32_t>(n)) : 0; }

private:
    std::uint64_t _s;
};

using Palette = std::vector<Rgba>;
Palette Shades(std::initializer_list<std::uint32_t> rgb);

// Fills the bitmap with palette colours, the first shades more often.
void Noise(Bitmap& b, Dice& d, const Palette& p);
// Value noise in 0..1 at pixel (x, y), smooth over cells of the given size.
float Smooth(std::uint64_t seed, float x, float y, float cell);
void Line(Bitmap& b, int x0, int y0, int x1, int y1, Rgba c, int thick = 1);
void Disc(Bitmap& b, float cx, float cy, float r, Rgba c);
void Oval(Bitmap& b, float cx, float cy, float rx, float ry, Rgba c);
void Outline(Bitmap& b, Rgba c); // a dark edge around every opaque shape
void Frame(Bitmap& b, Rgba c);   // the outermost ring of pixels

// Draws the steps in order; the random ones (scatter, specks, pebbles, fringe, holes) draw from d.
void Apply(Bitmap& b, Dice& d, const std::vector<PaintStep>& steps);

} // namespace Render::PixelKit
