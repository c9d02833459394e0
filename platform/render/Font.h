// The interface's one sans-serif font, from the system's DejaVu package,
// baked once into a coverage texture (Latin with its accents, Vietnamese, a
// few symbols). Text is laid out in pixels at any size from the baked one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Render
{

class Font
{
public:
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float BakedSize = 48.0f;
    static constexpr int AtlasSize = 1024;

    // Loads and bakes; false (with the reason logged) when the font file is missing or bad.
    bool Load(const std::string& path = DefaultPath);

    struct Glyph
    {
        float x0, y0, x1, y1; // offsets from the pen in baked pixels, y down
        float u0, v0, u1, v1;
        float advance;
    };
    // The glyph of a code point, or of '?' when the font has none.
    const Glyph& Get(std::uint32_t codepoint) const;
    float Ascent() const { return _ascent; } // baked pixels
    float Descent() const { return _descent; }
    // Width in pixels of one line at the given pixel size.
    float Measure(const std::string& utf8, float pixelSize) const;

    const std::vector<std::uint8_t>& Coverage() const { return _coverage; }

    // Decodes the next code point of UTF-8 text (U+FFFD for a broken sequence).
    static std::uint32_t NextCodepoint(const std::string& s, std::size_t& i);

private:
    std::vector<std::uint8_t> _ttf;
    std::vector<std::uint8_t> _coverage;
    std::map<std::uint32_t, Glyph> _glyphs;
    Glyph _missing{};
    float _ascent = 0, _descent = 0;
};

} // namespace Render
