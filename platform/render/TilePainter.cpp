/*
 * Turns a recipe or a bare name into a 16 x 16 picture, using random draws seeded from the name so
 * that the same input gives the same pixels. Paint picks one base technique by the recipe's kind,
 * then runs the recipe's steps on top with the same dice. The order and number of draws are thus
 * part of the look: one more draw in a technique changes what follows it in that tile. Recipes
 * must bring as many palette shades and colours as their technique indexes.
 */
#include "platform/render/TilePainter.h"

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
// Blends smooth noise (60%) with a draw per pixel (40%) and cuts the result into four shades. A
// value of 0.55 becomes 2.2 and picks shade 2; a full 1.0 would give 4, which the clamp brings
// back to 3.
void StoneBase(Bitmap& b, Dice& d, std::uint64_t seed, const Palette& stone)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float n = Smooth(seed, static_cast<float>(x), static_cast<float>(y), 4) * 0.6f + d.Unit() * 0.4f;
            b.Set(x, y, stone[static_cast<std::size_t>(std::clamp(n * 4.0f, 0.0f, 3.0f))]);
        }
}

void Ore(Bitmap& b, Dice& d, std::uint64_t seed, const Palette& stone, Rgba light, Rgba dark)
{
    StoneBase(b, d, seed, stone);
    for (int k = 0; k < 5; ++k)
    {
        // Centres lie from 2 to 13 and the offsets reach one pixel, so a fleck stays inside the
        // tile. Its first pixel is the light one; the others are light or dark by a draw.
        const int cx = 2 + d.Below(12), cy = 2 + d.Below(12);
        const int pix[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}};
        const int n = 3 + d.Below(3);
        for (int i = 0; i < n; ++i) b.Set(cx + pix[i][0], cy + pix[i][1], i == 0 ? light : (d.Below(2) ? light : dark));
    }
}

void Planks(Bitmap& b, Dice& d, const Palette& p)
{
    Noise(b, d, {p[0], p[0], p[1], p[2]});
    for (int board = 0; board < 4; ++board)
    {
        const int y0 = board * 4;
        for (int x = 0; x < 16; ++x) b.Set(x, y0 + 3, p[3]); // the darker lower edge of each board
        // The factor 7 staggers the seams from board to board: columns 3 to 6, 10 to 13, 1 to 4
        // (after the wrap at 16) and 8 to 11.
        const int seam = (board * 7 + 3 + d.Below(4)) % 16;
        for (int y = y0; y < y0 + 3; ++y) b.Set(seam, y, p[3]);
        for (int k = 0; k < 3; ++k) b.Set(d.Below(16), y0 + d.Below(3), p[1]); // grain
    }
}

// Bark; with marks, birch-like dark marks instead of the darker stripes.
void LogSide(Bitmap& b, Dice& d, const Palette& bark, const Rgba* marks)
{
    const bool birch = marks != nullptr;
    for (int x = 0; x < 16; ++x)
    {
        // One shade is drawn per column, which makes the vertical grain; about one pixel in five
        // slips to the next shade.
        const int stripe = d.Below(4);
        for (int y = 0; y < 16; ++y)
        {
            Rgba c = bark[static_cast<std::size_t>((stripe + (d.Below(5) == 0 ? 1 : 0)) % 4)];
            if (!birch && (x % 4 == 0) && d.Below(3)) c = bark[3];
            b.Set(x, y, c);
        }
    }
    if (birch)
        for (int k = 0; k < 6; ++k)
        {
            // The start stops at column 12 and a mark is at most 4 pixels long, so it ends by
            // column 15.
            const int y = d.Below(16), x = d.Below(13);
            for (int i = 0; i < 2 + d.Below(3); ++i) b.Set(x + i, y, *marks);
        }
    // Runs last because it darkens what is already there, marks included.
    for (int x = 0; x < 16; ++x) // a darker row where one log meets the next
    {
        b.Set(x, 0, b.Get(x, 0).Scaled(0.8f));
        b.Set(x, 15, b.Get(x, 15).Scaled(0.8f));
    }
}

void LogTop(Bitmap& b, Dice& d, const Palette& bark, Rgba ring, Rgba between)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The centre lies between pixels 7 and 8. The distance, cut to a whole number,
            // alternates the rings: pixel (7, 7) is 0.7 away and takes ring, while (0, 7) is 7.5
            // away, past 6.6, and becomes bark.
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            Rgba c = (static_cast<int>(r) % 2 == 0) ? ring : between;
            if (r > 6.6f) c = bark[static_cast<std::size_t>(d.Below(3))];
            b.Set(x, y, c);
        }
}

void Cobble(Bitmap& b, Dice& d, const Palette& stone, Rgba mortar)
{
    // Stones as cells around jittered centres, mortar where two cells meet.
    float cx[9], cy[9];
    for (int i = 0; i < 9; ++i)
    {
        // Grid positions 2, 7 and 12 plus a jitter of 0 to 2 keep the centres between 2 and 14.
        cx[i] = static_cast<float>((i % 3) * 5 + 2 + d.Below(3));
        cy[i] = static_cast<float>((i / 3) * 5 + 2 + d.Below(3));
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            float best = 1e9f, second = 1e9f;
            int which = 0;
            for (int i = 0; i < 9; ++i)
                for (int ox = -16; ox <= 16; ox += 16)
                    for (int oy = -16; oy <= 16; oy += 16)
                    {
                        const float ddx = static_cast<float>(x) - cx[i] - static_cast<float>(ox);
                        const float ddy = static_cast<float>(y) - cy[i] - static_cast<float>(oy);
                        const float dd = ddx * ddx + ddy * ddy;
                        if (dd < best)
                        {
                            // The old nearest must move to second place before it is overwritten.
                            second = best;
                            best = dd;
                            which = i;
                        }
                        else if (dd < second)
                            second = dd;
                    }
            Rgba c = stone[static_cast<std::size_t>(which % 3)];
            // Distances of 2 and 3 differ by 1, below 1.1, so the pixel is mortar. The roots
            // matter: the squares 4 and 9 would differ by 5.
            if (std::sqrt(second) - std::sqrt(best) < 1.1f) c = mortar;
            else if (d.Below(6) == 0) c = c.Scaled(1.1f);
            b.Set(x, y, c);
        }
}

// Higher stages get more and longer strokes: stage 0 has one of 3 pixels, stage 9 has ten of 12.
void Crack(Bitmap& b, Dice& d, int stage)
{
    b = Bitmap(16, 16);
    const Rgba c{20, 20, 20, 200};
    const int strokes = 1 + stage;
    for (int s = 0; s < strokes; ++s)
    {
        int x = 8 + d.Below(3) - 1, y = 8 + d.Below(3) - 1;
        const int len = 3 + stage;
        const int dx = d.Below(3) - 1, dy = d.Below(3) - 1;
        for (int i = 0; i < len; ++i)
        {
            b.Set(x, y, c);
            // A direction part that was drawn as zero is drawn anew at every pixel, so the stroke
            // wanders sideways while its other part holds course.
            x += (dx != 0 ? dx : d.Below(3) - 1);
            y += (dy != 0 ? dy : d.Below(3) - 1);
        }
    }
}

// Stages run from 0 to 7, and colour and height grow together.
void Stalks(Bitmap& b, Dice& d, int stage, Rgba green, Rgba ripe)
{
    b = Bitmap(16, 16);
    const float t = static_cast<float>(stage) / 7.0f;
    const Rgba c = Rgba::Mix(green, ripe, t);
    // Multiplying before the whole-number division keeps the steps: stage 0 is 3 pixels high,
    // stage 4 is 9 and stage 7 is 15.
    const int height = 3 + stage * 12 / 7;
    for (int s = 0; s < 5; ++s)
    {
        const int x = 1 + s * 3 + d.Below(2);
        // From stage 5 the top two pixels of a stalk turn ripe; at stage 7 those are rows 1 and 2.
        for (int y = 15; y > 15 - height; --y) b.Set(x, y, y < 15 - height + 3 && stage >= 5 ? ripe.Scaled(0.9f) : c);
        if (stage >= 4) b.Set(x + 1, 15 - height + 1, ripe);
    }
}

void Sapling(Bitmap& b, Dice& d, Rgba stem, const Palette& leaves)
{
    b = Bitmap(16, 16);
    Line(b, 8, 15, 8, 8, stem);
    for (int k = 0; k < 26; ++k)
    {
        const int x = 4 + d.Below(9), y = 2 + d.Below(8);
        b.Set(x, y, leaves[static_cast<std::size_t>(d.Below(4))]);
    }
    // Twigs come after the leaves so that the scatter does not cover them.
    Line(b, 8, 11, 5, 8, leaves[1]);
    Line(b, 8, 10, 11, 7, leaves[1]);
}

void TallGrass(Bitmap& b, Dice& d, const Palette& grass)
{
    b = Bitmap(16, 16);
    for (int s = 0; s < 7; ++s)
    {
        int x = 1 + s * 2 + d.Below(2);
        const int h = 6 + d.Below(8);
        for (int y = 15; y > 15 - h; --y)
        {
            b.Set(x, y, grass[static_cast<std::size_t>(d.Below(4))]);
            // The drift is kept for the rows above, so a blade leans instead of flickering.
            if (d.Below(5) == 0) x += d.Below(3) - 1;
        }
    }
}

void Water(Bitmap& b, Dice& d, const Palette& shades, std::uint8_t alpha)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float wave = std::sin(static_cast<float>(x) * 0.8f + static_cast<float>(y) * 0.4f);
            // Crest pixels take shade 2 without a draw; the rest take shade 1 about one time in
            // three, otherwise shade 0.
            Rgba c = shades[wave > 0.6f ? 2 : (d.Below(3) == 0 ? 1 : 0)];
            c.a = alpha;
            b.Set(x, y, c);
        }
}

// Uses the seed alone, so the recipe's steps start with untouched dice.
void Lava(Bitmap& b, std::uint64_t seed, Rgba hot, Rgba warm, Rgba cool)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float n = Smooth(seed, static_cast<float>(x), static_cast<float>(y), 4);
            b.Set(x, y, n > 0.6f ? hot : (n > 0.35f ? warm : cool));
        }
}
} // namespace

bool TilePainter::PaintBuiltIn(const std::string& name, Bitmap& b)
{
    // The bitmap is blanked even when the answer is false; the caller then has to paint it.
    b = Bitmap(Size, Size);
    Dice d(Hash(name, Seed));
    if (name == "white")
    {
        b = Bitmap(Size, Size, Rgba::Hex(0xFFFFFF));
        return true;
    }
    if (name == "noise")
    {
        Noise(b, d, Shades({0xF0F0F0, 0xE4E4E4, 0xFAFAFA, 0xD8D8D8}));
        return true;
    }
    // Exactly one digit is accepted: crack_7 passes, crack_10 is too long.
    if (name.rfind("crack_", 0) == 0 && name.size() == 7 && name[6] >= '0' && name[6] <= '9')
    {
        Crack(b, d, name[6] - '0');
        return true;
    }
    return false;
}

void TilePainter::Paint(const TileRecipe& r, Bitmap& b)
{
    b = Bitmap(Size, Size);
    const std::uint64_t seed = Hash(r.name, Seed);
    Dice d(seed);
    const Palette& p = r.palette;
    switch (r.base)
    {
    case TileBase::Clear: break;
    case TileBase::Fill: b = Bitmap(Size, Size, r.colors[0]); break;
    case TileBase::Noise: Noise(b, d, p); break;
    case TileBase::Mottled: StoneBase(b, d, seed, p); break;
    case TileBase::Flecks: Ore(b, d, seed, p, r.colors[0], r.colors[1]); break;
    case TileBase::Cobbles: Cobble(b, d, p, r.colors[0]); break;
    case TileBase::Boards: Planks(b, d, p); break;
    // Without colours the bark is striped; with one, the pointer selects the birch-like marks.
    case TileBase::Bark: LogSide(b, d, p, r.colors.empty() ? nullptr : &r.colors[0]); break;
    case TileBase::Rings: LogTop(b, d, p, r.colors[0], r.colors[1]); break;
    case TileBase::Waves: Water(b, d, p, r.alpha); break;
    case TileBase::Molten: Lava(b, seed, r.colors[0], r.colors[1], r.colors[2]); break;
    case TileBase::Stalks: Stalks(b, d, r.stage, r.colors[0], r.colors[1]); break;
    case TileBase::Sprig: Sapling(b, d, r.colors[0], p); break;
    case TileBase::Blades: TallGrass(b, d, p); break;
    }
    Apply(b, d, r.steps);
}

void TilePainter::PaintUnruled(const std::string& name, Bitmap& b)
{
    b = Bitmap(Size, Size);
    Dice d(Hash(name, Seed));
    // A second hash, apart from the dice seed, gives the colour from its low 24 bits, so an
    // unruled name keeps its colour from run to run.
    const std::uint64_t h = Hash(name, 99);
    const Rgba base = Rgba::Hex(static_cast<std::uint32_t>(h & 0xFFFFFF));
    Noise(b, d, {base, base.Scaled(0.9f), base.Scaled(1.1f), base.Scaled(0.75f)});
    Frame(b, base.Scaled(0.6f));
}

} // namespace Render
