/*
 * Implements pixel arithmetic and drawing for an in-memory RGBA picture. Fills and copies go
 * through Set, so shapes that hang over an edge are clipped, while Blend does its own bounds
 * check. Rows are stored top first without padding, which lets PNG writing pass the pixel memory
 * straight to stb.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Render
{

// Data() exposes the pixels as raw bytes and WritePng steps four bytes a pixel, so Rgba must have
// no padding.
static_assert(sizeof(Rgba) == 4);

Rgba Rgba::Scaled(float k) const
{
    // Fractions are cut off: 101 at k 0.5 gives 50, and 200 at 1.5 is held at 255.
    auto ch = [k](std::uint8_t c) { return static_cast<std::uint8_t>(std::clamp(c * k, 0.0f, 255.0f)); };
    return {ch(r), ch(g), ch(b), a};
}

Rgba Rgba::Mix(Rgba x, Rgba y, float t)
{
    auto ch = [t](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(std::clamp(p + (q - p) * t, 0.0f, 255.0f));
    };
    return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
}

Bitmap::Bitmap(int width, int height, Rgba fill)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), fill)
{
}

void Bitmap::Blend(int x, int y, Rgba c)
{
    if (!Inside(x, y)) return;
    // Source-over with straight alpha: colours are weighted by alpha, then divided by the result's
    // alpha oa. Over an opaque pixel of 100, a 200 at alpha 51 gives about 120.
    Rgba& d = _pixels[Index(x, y)];
    const float a = c.a / 255.0f, da = d.a / 255.0f;
    const float oa = a + da * (1 - a);
    if (oa <= 0)
    {
        d = {0, 0, 0, 0};
        return;
    }
    auto ch = [&](std::uint8_t s, std::uint8_t t) {
        return static_cast<std::uint8_t>(std::clamp((s * a + t * da * (1 - a)) / oa, 0.0f, 255.0f));
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<std::uint8_t>(oa * 255.0f + 0.5f)};
}

void Bitmap::FillRect(int x, int y, int w, int h, Rgba c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Bitmap::Blit(const Bitmap& src, int x, int y)
{
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i) Set(x + i, y + j, src.Get(i, j));
}

void Bitmap::FlipVertically()
{
    // With an odd height the middle row stays put: for 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < _height / 2; ++y)
        std::swap_ranges(_pixels.begin() + static_cast<std::ptrdiff_t>(Index(0, y)),
                         _pixels.begin() + static_cast<std::ptrdiff_t>(Index(0, y) + static_cast<std::size_t>(_width)),
                         _pixels.begin() + static_cast<std::ptrdiff_t>(Index(0, _height - 1 - y)));
}

bool Bitmap::WritePng(const std::string& path) const
{
    if (_width == 0 || _height == 0) return false;
    return stbi_write_png(path.c_str(), _width, _height, 4, Data(), _width * 4) != 0;
}

} // namespace Render
