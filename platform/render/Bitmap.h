// An RGBA picture in memory (8 bits a channel, rows from the top): what the
// texture painters draw into and what screenshots are read back into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Render
{

struct Rgba
{
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    static constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t alpha = 255)
    {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
    }
    Rgba Scaled(float k) const;
    static Rgba Mix(Rgba x, Rgba y, float t);
    bool operator==(const Rgba&) const = default;
};

class Bitmap
{
public:
    Bitmap() = default;
    Bitmap(int width, int height, Rgba fill = {0, 0, 0, 0});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    Rgba Get(int x, int y) const { return Inside(x, y) ? _pixels[Index(x, y)] : Rgba{0, 0, 0, 0}; }
    void Set(int x, int y, Rgba c)
    {
        if (Inside(x, y)) _pixels[Index(x, y)] = c;
    }
    // Alpha-blends c over the pixel.
    void Blend(int x, int y, Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);
    // Copies src with its top left at (x, y).
    void Blit(const Bitmap& src, int x, int y);

    const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(_pixels.data()); }
    std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(_pixels.data()); }
    void FlipVertically();
    bool WritePng(const std::string& path) const;

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
    }
    int _width = 0, _height = 0;
    std::vector<Rgba> _pixels;
};

} // namespace Render
