/*
 * Builds 32 x 32 pictures pixel by pixel, mostly by drawing on a 16 x 16 bitmap and doubling it at
 * the end. Cube and the interface pieces are instead computed at full size, from each pixel's
 * centre. Nothing is kept between calls: a picture depends only on the arguments, and the random
 * draws start from a hash of the name.
 */
#include "platform/render/IconPainter.h"

#include "platform/render/PixelKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace Render
{

using namespace PixelKit;

namespace
{
// Each source pixel becomes a 2 x 2 block. The source is read up to (15, 15), so it has to be 16 x
// 16.
Bitmap Doubled(const Bitmap& small)
{
    Bitmap out(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) out.Set(x, y, small.Get(x / 2, y / 2));
    return out;
}

// dir has to be 0 to 7, since it indexes both tables unchecked. Direction 1 is the vector (1, -1),
// up and to the right as y runs down; divided by its length it becomes about (0.71, -0.71), so
// diagonal arrows are as large as straight ones.
void Arrow(Bitmap& b, int dir) // 0 up, then clockwise in eighths
{
    static const int vx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, vy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    const float dx = static_cast<float>(vx[dir]), dy = static_cast<float>(vy[dir]);
    const float len = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / len, uy = dy / len;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f - 16, py = static_cast<float>(y) + 0.5f - 16;
            // The pixel's offset from the centre, split into a part along the arrow and a distance
            // from its axis. The allowed distance shrinks towards the tip: 6 pixels at along = 0,
            // 3 at along = 4, none at 8.
            const float along = px * ux + py * uy, across = std::abs(-px * uy + py * ux);
            // A chevron: a triangle pointing along (ux, uy).
            if (along > -7 && along < 8 && across < (8 - along) * 0.75f && across < 11) b.Set(x, y, Rgba::Hex(0xFFFFFF, 235));
        }
}

// The larger disc reaches 1.5 pixels beyond the fill and so shows as a dark rim.
void Round(Bitmap& b, Rgba fill)
{
    Disc(b, 16, 16, 15.5f, Rgba::Hex(0x1A1A1A, 150));
    Disc(b, 16, 16, 14, fill);
}
} // namespace

Bitmap IconPainter::Cube(const Bitmap& top, const Bitmap& left, const Bitmap& right)
{
    Bitmap out(32, 32);
    // Top: a diamond from (16,2) spanning 28 x 14; sides below it, shaded.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            // The centre of the pixel. On the diamond, (16, 2) maps to u = v = 0, the right corner
            // (30, 9) to u = 1, v = 0, and the left corner (2, 9) to u = 0, v = 1.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Top face, in its own (u, v) over the diamond.
            const float u = ((px - 16) / 14 + (py - 2) / 7) * 0.5f, v = ((py - 2) / 7 - (px - 16) / 14) * 0.5f;
            if (u >= 0 && u < 1 && v >= 0 && v < 1)
            {
                out.Set(x, y, top.Get(static_cast<int>(u * 16), static_cast<int>(v * 16)));
                continue;
            }
            if (px >= 2 && px < 16) // left face
            {
                // The face's upper edge drops from y = 9 at the left to 16 at the middle,
                // following the diamond; s * 7 removes that slant. Pixel (9, 20) has s = 0.54 and
                // t = 0.48, so it shows texel (8, 7).
                const float s = (px - 2) / 14, t = (py - 9 - s * 7) / 16;
                if (t >= 0 && t < 1)
                {
                    out.Set(x, y, left.Get(static_cast<int>(s * 16), static_cast<int>(t * 16)).Scaled(0.78f));
                    continue;
                }
            }
            if (px >= 16 && px < 30) // right face
            {
                // The mirror image: here the upper edge climbs from y = 16 to 9, so the slant is
                // added back.
                const float s = (px - 16) / 14, t = (py - 16 + s * 7) / 16;
                if (t >= 0 && t < 1) out.Set(x, y, right.Get(static_cast<int>(s * 16), static_cast<int>(t * 16)).Scaled(0.6f));
            }
        }
    for (int y = 0; y < 32; ++y) // opaque faces: leaves' holes filled in, so the cube reads
        for (int x = 0; x < 32; ++x)
        {
            Rgba c = out.Get(x, y);
            if (c.a > 0 && c.a < 255 && c.a > 120) c.a = 255;
            out.Set(x, y, c);
        }
    return out;
}

Bitmap IconPainter::Fence(const Bitmap& planks, bool gate)
{
    Bitmap b(16, 16);
    // Both corners are included. Pixels keep their place from the planks tile, so the grain runs
    // on from posts to rails.
    auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) b.Set(x, y, planks.Get(x, y));
    };
    if (gate)
    {
        fill(1, 2, 3, 14);
        fill(12, 2, 14, 14);
        fill(4, 4, 11, 6);
        fill(4, 9, 11, 11);
        fill(7, 4, 8, 11);
    }
    else
    {
        fill(2, 1, 5, 15);
        fill(10, 1, 13, 15);
        fill(0, 4, 15, 6);
        fill(0, 9, 15, 11);
    }
    // Outlined before doubling, so each ink pixel ends up as a 2 x 2 block.
    PixelKit::Outline(b, Rgba::Hex(0x202020));
    return Doubled(b);
}

Bitmap IconPainter::Flat(const Bitmap& tile)
{
    Bitmap big = Doubled(tile);
    return big;
}

bool IconPainter::PaintInterface(const std::string& name, Bitmap& out)
{
    // Replaced even when the name turns out to be unknown, so a caller's earlier picture is lost
    // on false.
    out = Bitmap(32, 32);
    if (name == "white") { out = Bitmap(32, 32, Rgba::Hex(0xFFFFFF)); return true; }
    if (name == "circle") { Disc(out, 16, 16, 15.5f, Rgba::Hex(0xFFFFFF)); return true; }
    if (name == "panel" || name == "button" || name == "slot" || name == "slot_selected")
    {
        const Rgba edge = name == "slot_selected" ? Rgba::Hex(0xFFFFFF) : Rgba::Hex(0x1E1E1E, 220);
        const Rgba fill = name == "panel" ? Rgba::Hex(0x3A3F4A, 235)
                        : name == "button" ? Rgba::Hex(0x5A8F3A)
                                           : Rgba::Hex(0x2A2A2A, 150);
        const float r = name == "panel" ? 8.0f : 5.0f;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                // The nearest point of the rectangle inset by r; the distance to it rounds the
                // corners. With r = 5, pixel (0, 0) is 6.4 away and stays empty, while (1, 1) is
                // 4.95 away and becomes edge.
                const float cx = std::clamp(static_cast<float>(x) + 0.5f, r, 32 - r);
                const float cy = std::clamp(static_cast<float>(y) + 0.5f, r, 32 - r);
                const float dd = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                if (dd > r) continue;
                const float border = name == "slot_selected" ? 3.0f : 2.0f;
                Rgba c = dd > r - border || x < 1 || y < 1 || x > 30 || y > 30 ? edge : fill;
                // A lighter upper part, kept off the border.
                if (name == "button" && y < 14 && dd <= r - border) c = fill.Scaled(1.15f);
                out.Set(x, y, c);
            }
        return true;
    }
    if (name.rfind("pad_", 0) == 0)
    {
        static const std::map<std::string, int, std::less<>> dirs = {
            {"pad_up", 0}, {"pad_upright", 1}, {"pad_right", 2}, {"pad_downright", 3},
            {"pad_down", 4}, {"pad_downleft", 5}, {"pad_left", 6}, {"pad_upleft", 7}};
        auto it = dirs.find(name);
        if (it != dirs.end())
        {
            Arrow(out, it->second);
            return true;
        }
    }
    if (name == "jump") { Round(out, Rgba::Hex(0x3A3F4A, 170)); Arrow(out, 0); return true; }
    return false;
}

void IconPainter::Paint(const IconRecipe& recipe, const std::string& name, Bitmap& out)
{
    out = Bitmap(32, 32);
    Bitmap b(16, 16);
    Dice d(Hash(name, 0x1C0));
    // The backing goes straight to out while the symbol is drawn on b, so an outline follows the
    // symbol and not the disc.
    if (recipe.round) Round(out, *recipe.round);
    Apply(b, d, recipe.steps);
    if (recipe.outline) Outline(b, *recipe.outline);
    if (!recipe.round)
    {
        out = Doubled(b);
        return;
    }
    const Bitmap big = Doubled(b);
    // Clear pixels of the symbol are skipped, leaving the backing visible around it.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (big.Get(x, y).a) out.Blend(x, y, big.Get(x, y));
}

void IconPainter::PaintBadge(const std::string& name, Bitmap& out)
{
    Bitmap b(16, 16);
    const std::uint64_t h = Hash(name, 0xBAD6E);
    // The low 24 bits of the hash serve directly as red, green and blue.
    const Rgba base = Rgba::Hex(static_cast<std::uint32_t>(h & 0xFFFFFF));
    Disc(b, 8, 8, 6.5f, base);
    Disc(b, 8, 8, 4, base.Scaled(0.7f));
    b.Set(8, 8, Rgba::Hex(0xFFFFFF));
    out = Doubled(b);
}

} // namespace Render
