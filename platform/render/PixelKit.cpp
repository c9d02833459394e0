/*
 * Paints procedural pictures into bitmaps, with randomness that comes solely from seeds, so the
 * same seed and steps give the same choices. Hash turns text into a seed, Dice produces a stream
 * of numbers from one, and Smooth computes noise from a seed and a position without any stream.
 * Apply is the data-driven way in: it runs a list of steps through the shape functions here,
 * sharing one Dice among the random ones.
 */
#include "platform/render/PixelKit.h"

#include <cmath>

namespace Render::PixelKit
{

std::uint64_t Hash(const std::string& text, std::uint64_t seed)
{
    std::uint64_t h = 1469598103934665603ull ^ seed;
    // Reading bytes as unsigned makes characters above 127 hash alike whether or not the
    // platform's char is signed.
    for (unsigned char c : text)
    {
        h ^= c;
        h *= 1099511628211ull;
    }
    // A last mix lets the high bits affect the low ones, which the multiplications alone do not
    // do.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

std::uint32_t Dice::Next()
{
    // A zero state would never leave zero, which is why the constructor swaps a zero seed for 1.
    _s ^= _s << 13;
    _s ^= _s >> 7;
    _s ^= _s << 17;
    return static_cast<std::uint32_t>(_s >> 11);
}

Palette Shades(std::initializer_list<std::uint32_t> rgb)
{
    Palette p;
    for (auto c : rgb) p.push_back(Rgba::Hex(c));
    return p;
}

void Noise(Bitmap& b, Dice& d, const Palette& p)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
        {
            const float u = d.Unit();
            // Squaring favours low indices: with four shades the first is taken for u below 0.5,
            // the last for u from about 0.87. Unit can return exactly 1, which would index one
            // past the end, hence the clamp below. The palette must not be empty.
            const int i = static_cast<int>(u * u * static_cast<float>(p.size()));
            b.Set(x, y, p[static_cast<std::size_t>(i) < p.size() ? static_cast<std::size_t>(i) : p.size() - 1]);
        }
}

namespace
{
float Lattice(std::uint64_t seed, int x, int y)
{
    // Going through uint32 gives negative coordinates a defined value before the multiplication
    // mixes them into the seed.
    std::uint64_t h = seed ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0x9E3779B97F4A7C15ull) ^
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}
} // namespace

float Smooth(std::uint64_t seed, float x, float y, float cell)
{
    const float fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // Smoothstep weights flatten out at both ends, so no crease shows where two cells meet.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // Wraps every 16 pixels so tiles repeat without seams.
    const int wrap = std::max(1, static_cast<int>(16 / cell));
    // The double modulo keeps negative indices in range: with cell 4 the wrap is 4, and i = -1
    // becomes -1, then 3.
    auto at = [&](int i, int j) { return Lattice(seed, ((i % wrap) + wrap) % wrap, ((j % wrap) + wrap) % wrap); };
    const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    // Blends the two upper corners by sx, the two lower ones likewise, then the two results by sy.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

void Line(Bitmap& b, int x0, int y0, int x1, int y1, Rgba c, int thick)
{
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's line with one error term for all directions. From (0,0) to (3,1) err starts at 2
    // and the pixels are (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    for (;;)
    {
        // Thickness grows towards larger x and y from the path, not evenly around it.
        for (int j = 0; j < thick; ++j)
            for (int i = 0; i < thick; ++i) b.Set(x0 + i, y0 + j, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests below must see the same error, so it is saved before either changes err; when
        // both pass, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y0 += sy;
        }
    }
}

void Disc(Bitmap& b, float cx, float cy, float r, Rgba c)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
        {
            // Distances are taken from pixel centres, so a disc at 8 with radius 8 sits evenly on
            // 16 pixels: the first and last centres are both 7.5 away.
            const float ddx = static_cast<float>(x) + 0.5f - cx, ddy = static_cast<float>(y) + 0.5f - cy;
            if (ddx * ddx + ddy * ddy <= r * r) b.Set(x, y, c);
        }
}

void Oval(Bitmap& b, float cx, float cy, float rx, float ry, Rgba c)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1) b.Set(x, y, c);
        }
}

void Outline(Bitmap& b, Rgba c)
{
    // Neighbours are read from a copy; otherwise fresh edge pixels would count as shape and the
    // outline would spread along the scan.
    Bitmap copy = b;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
        {
            if (copy.Get(x, y).a != 0) continue;
            const bool edge = copy.Get(x - 1, y).a > 128 || copy.Get(x + 1, y).a > 128 ||
                              copy.Get(x, y - 1).a > 128 || copy.Get(x, y + 1).a > 128;
            if (edge) b.Set(x, y, c);
        }
}

void Frame(Bitmap& b, Rgba c)
{
    for (int i = 0; i < b.Width(); ++i)
    {
        b.Set(i, 0, c);
        b.Set(i, b.Height() - 1, c);
    }
    for (int j = 0; j < b.Height(); ++j)
    {
        b.Set(0, j, c);
        b.Set(b.Width() - 1, j, c);
    }
}

void Apply(Bitmap& b, Dice& d, const std::vector<PaintStep>& steps)
{
    using Op = PaintStep::Op;
    const auto I = [](float v) { return static_cast<int>(v); };
    // Later steps paint over earlier ones. Adding or removing a random step also shifts the
    // numbers that later random steps receive.
    for (const PaintStep& s : steps)
    {
        const std::vector<float>& a = s.at;
        switch (s.op)
        {
        case Op::Line: Line(b, I(a[0]), I(a[1]), I(a[2]), I(a[3]), s.colors[0], s.thick); break;
        case Op::Rect: b.FillRect(I(a[0]), I(a[1]), I(a[2]), I(a[3]), s.colors[0]); break;
        case Op::Oval: Oval(b, a[0], a[1], a[2], a[3], s.colors[0]); break;
        case Op::Disc: Disc(b, a[0], a[1], a[2], s.colors[0]); break;
        case Op::Set:
            // The list holds x, y pairs; a leftover single number is ignored.
            for (std::size_t i = 0; i + 1 < a.size(); i += 2) b.Set(I(a[i]), I(a[i + 1]), s.colors[0]);
            break;
        case Op::Frame: Frame(b, s.colors[0]); break;
        case Op::Pattern:
            for (std::size_t y = 0; y < s.rows.size(); ++y)
                for (std::size_t x = 0; x < s.rows[y].size(); ++x)
                {
                    // A character's place in keys picks the colour: with keys "ab", 'b' paints
                    // colors[1]. Characters not in keys leave the pixel as it was.
                    const auto key = s.keys.find(s.rows[y][x]);
                    if (key != std::string::npos)
                        b.Set(static_cast<int>(x), static_cast<int>(y), s.colors[key]);
                }
            break;
        case Op::Scatter:
        {
            // The first two numbers are the corner and the next two the spread: a start of 2 and a
            // spread of 5 give centres from 2 to 6.
            const int dx = I(a[2]), dy = I(a[3]);
            for (int k = 0; k < s.count; ++k)
            {
                if (s.oval)
                    Oval(b, a[0] + static_cast<float>(d.Below(dx)), a[1] + static_cast<float>(d.Below(dy)), s.size[0], s.size[1],
                         s.colors[0]);
                else
                    Disc(b, a[0] + static_cast<float>(d.Below(dx)), a[1] + static_cast<float>(d.Below(dy)), s.size[0], s.colors[0]);
            }
            break;
        }
        case Op::Specks:
            for (int k = 0; k < s.count; ++k) b.Set(d.Below(b.Width()), d.Below(b.Height()), s.colors[0]);
            break;
        case Op::Pebbles:
        {
            const int size = I(s.size[0]);
            // The range keeps whole squares inside: at width 16 and size 3 the start is at most
            // 13, covering 13 to 15.
            for (int k = 0; k < s.count; ++k)
                b.FillRect(d.Below(b.Width() - size + 1), d.Below(b.Height() - size + 1), size, size,
                           d.Below(2) ? s.colors[0] : s.colors[1]);
            break;
        }
        case Op::Fringe:
            for (int x = 0; x < b.Width(); ++x)
            {
                // The depth is 2 to 4 pixels per column, and the step must bring at least four
                // colours.
                const int fringe = 2 + d.Below(3);
                for (int y = 0; y < fringe; ++y) b.Set(x, y, s.colors[static_cast<std::size_t>(d.Below(4))]);
            }
            break;
        case Op::Holes:
            // Clears about one pixel in count. A count of zero or less clears the whole bitmap,
            // because Below then returns 0.
            for (int y = 0; y < b.Height(); ++y)
                for (int x = 0; x < b.Width(); ++x)
                    if (d.Below(s.count) == 0) b.Set(x, y, {0, 0, 0, 0});
            break;
        }
    }
}

} // namespace Render::PixelKit
