/*
 * Decodes UTF-8 and bakes a TrueType font into a coverage atlas with a table of glyph boxes and
 * advances. Load has to succeed before Get and Measure give useful results; metrics are kept at
 * BakedSize and scaled to the wanted size when used.
 */
#include "platform/render/Font.h"

#include "platform/stage/core/Log.h"

#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Render
{

// Reads the code point at i and moves i past it; i must be below the string's size. Malformed
// input gives U+FFFD and skips one byte, so a calling loop always advances.
std::uint32_t Font::NextCodepoint(const std::string& s, std::size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size())
    {
        ++i;
        return 0xFFFD;
    }
    // Strips the length bits. For the bytes C3 A9, C3 & 1F is 3, and the loop then makes (3 << 6)
    // | 29 = E9, all in hex.
    std::uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
    for (int k = 1; k < len; ++k)
    {
        const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((n & 0xC0) != 0x80)
        {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

bool Font::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        Stage::Log::Error("font not found: " + path + " (install fonts-dejavu-core)");
        return false;
    }
    _ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, _ttf.data(), stbtt_GetFontOffsetForIndex(_ttf.data(), 0)))
    {
        Stage::Log::Error("font unreadable: " + path);
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, BakedSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = static_cast<float>(ascent) * scale;
    // stb gives the descent as negative below the baseline; it is stored as a positive distance.
    _descent = static_cast<float>(-descent) * scale;

    _coverage.assign(static_cast<std::size_t>(AtlasSize * AtlasSize), 0);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows; the 2 pixels of padding keep neighbouring glyphs from
    // bleeding into each other when the atlas is sampled with filtering.
    if (!stbtt_PackBegin(&pack, _coverage.data(), AtlasSize, AtlasSize, 0, 2, nullptr))
    {
        Stage::Log::Error("font packing failed");
        return false;
    }
    struct Range
    {
        int first, count;
    };
    // Each pair is a first code point and a count, so {0x20, 0x5F} ends at 0x7E.
    const Range ranges[] = {{0x20, 0x5F}, {0xA0, 0x160}, {0x1EA0, 0x5A}, {0x2010, 0x30}, {0x2190, 0x4}, {0x2665, 1}};
    for (const auto& r : ranges)
    {
        std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(r.count));
        stbtt_PackFontRange(&pack, _ttf.data(), 0, BakedSize, r.first, r.count, chars.data());
        for (int k = 0; k < r.count; ++k)
        {
            const auto& pc = chars[static_cast<std::size_t>(k)];
            // Entries still at zero got no glyph; leaving them out of the table lets Get fall back
            // to _missing.
            if (pc.x1 == 0 && pc.xadvance == 0) continue;
            _glyphs[static_cast<std::uint32_t>(r.first + k)] = {
                pc.xoff, pc.yoff, pc.xoff2, pc.yoff2,
                static_cast<float>(pc.x0) / AtlasSize, static_cast<float>(pc.y0) / AtlasSize,
                static_cast<float>(pc.x1) / AtlasSize, static_cast<float>(pc.y1) / AtlasSize, pc.xadvance};
        }
    }
    stbtt_PackEnd(&pack);
    // U+FFFD lies outside the ranges, so malformed text falls back to this glyph as well.
    if (auto it = _glyphs.find('?'); it != _glyphs.end()) _missing = it->second;
    return true;
}

const Font::Glyph& Font::Get(std::uint32_t codepoint) const
{
    auto it = _glyphs.find(codepoint);
    return it == _glyphs.end() ? _missing : it->second;
}

float Font::Measure(const std::string& utf8, float pixelSize) const
{
    const float k = pixelSize / BakedSize;
    float width = 0;
    for (std::size_t i = 0; i < utf8.size();)
    {
        const std::uint32_t cp = NextCodepoint(utf8, i);
        // Only the first line is measured, as a plain sum of advances without kerning.
        if (cp == '\n') break;
        width += Get(cp).advance * k;
    }
    return width;
}

} // namespace Render
