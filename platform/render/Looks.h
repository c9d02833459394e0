// What a look description says, once read: drawing steps on a small
// picture, the recipe of a world tile (a base technique, its colours, steps
// over it) and the recipe of an interface picture (a cube, a flat tile or a
// fence from world tiles, or pixel art). The painters carry these out; they
// know techniques and shapes, never the names of the things they paint.
// Read from content by LookBook; see docs/render.md for the file format.
#pragma once

#include "platform/render/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Render
{

// One drawing operation on a picture; coordinates in pixels of the picture it is drawn on.
struct PaintStep
{
    enum class Op : std::uint8_t
    {
        Line,    // at: x0 y0 x1 y1; thick
        Rect,    // at: x y w h (a clear colour cuts a hole)
        Oval,    // at: cx cy rx ry
        Disc,    // at: cx cy r
        Set,     // at: x y, repeated for several pixels
        Frame,   // the outermost ring of pixels
        Pattern, // rows of characters, each a key of colours ('.' left alone)
        Scatter, // count shapes at x0 + a draw below dx, y0 + a draw below dy (at: x0 y0 dx dy); size: radii
        Specks,  // count single pixels anywhere
        Pebbles, // count squares of size pixels, each of one of two colours
        Fringe,  // a ragged top edge of two to four rows from a palette (grass over dirt)
        Holes,   // one pixel in count made clear (leaves the sky shows through)
    };
    Op op = Op::Set;
    std::vector<float> at;
    std::vector<Rgba> colors;
    int thick = 1;
    int count = 0;
    std::vector<float> size;
    bool oval = false;             // a scatter of ovals (else discs)
    std::vector<std::string> rows; // a pattern's rows, top first
    std::string keys;              // a pattern's characters, one per colour
};

// The base technique of a world tile: what covers the 16 x 16 pixels before the steps.
enum class TileBase : std::uint8_t
{
    Clear,   // nothing: small things drawn by their steps alone
    Fill,    // one colour: colors[0]
    Noise,   // palette shades, the first ones more often
    Mottled, // smooth noise over four shades (stone)
    Flecks,  // mottled, with clusters of colors[0] (light) and colors[1] (dark)
    Cobbles, // stones of the first three shades, mortar colors[0]
    Boards,  // four boards of four shades, darker lower edges, seams and grain
    Bark,    // stripes of four shades; with colors[0], dark marks across instead of darker stripes
    Rings,   // rings of colors[0] and colors[1] inside a rim of the palette (a cut log)
    Waves,   // three shades in waves, with alpha
    Molten,  // hot colors[0], warm colors[1] and cool colors[2] in smooth noise
    Stalks,  // a crop at a stage 0..7, from colors[0] (green) to colors[1] (ripe)
    Sprig,   // a stem of colors[0] and a crown from the palette (a sapling)
    Blades,  // blades of the palette's shades (tall grass)
};

struct TileRecipe
{
    std::string name; // what the tile is painted as (its noise is seeded from it)
    TileBase base = TileBase::Clear;
    std::vector<Rgba> palette;
    std::vector<Rgba> colors;
    int stage = 0;
    std::uint8_t alpha = 255;
    std::vector<PaintStep> steps;
    std::string like; // painted exactly as that tile (same picture under another name)
};

struct IconRecipe
{
    enum class Kind : std::uint8_t
    {
        Pixels, // 16 x 16 pixel art from steps, doubled
        Cube,   // an isometric cube of world tiles: top, left, right
        Flat,   // one world tile shown flat
        Fence,  // posts and rails (or a gate) cut from a planks tile
    };
    Kind kind = Kind::Pixels;
    std::vector<std::string> tiles;
    bool gate = false;
    std::optional<Rgba> round;   // drawn over a round button of this colour
    std::optional<Rgba> outline; // the dark edge around the art; none when absent
    std::vector<PaintStep> steps;
};

} // namespace Render
