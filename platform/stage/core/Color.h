// A colour with straight (not premultiplied) alpha, components 0..1.
#pragma once

#include <cstdint>

namespace Stage
{

// A plain value whose operations work channel by channel, alpha included. Results are not clamped,
// so a large factor or a t outside 0..1 can leave the usual range, and equality compares the
// floats exactly.
struct Color
{
    // Opaque white by default, which leaves another colour unchanged when multiplied.
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBBAA.
    static constexpr Color Hex(std::uint32_t rgba)
    {
        // 0xFF8000FF gives r 1, g about 0.502, b 0, a 1.
        return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
};

} // namespace Stage
