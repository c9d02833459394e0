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
struct Metal
{
    Rgba light, mid, dark;
};

const std::map<std::string, Metal, std::less<>>& Metals()
{
    static const std::map<std::string, Metal, std::less<>> m = {
        {"wooden", {Rgba::Hex(0xC29C62), Rgba::Hex(0x9C7B4A), Rgba::Hex(0x6B5233)}},
        {"stone", {Rgba::Hex(0xA8A8A8), Rgba::Hex(0x7D7D7D), Rgba::Hex(0x555555)}},
        {"iron", {Rgba::Hex(0xF0F0F0), Rgba::Hex(0xC8C8C8), Rgba::Hex(0x8A8A8A)}},
        {"golden", {Rgba::Hex(0xFFF08A), Rgba::Hex(0xF2C83A), Rgba::Hex(0xB08A1A)}},
        {"diamond", {Rgba::Hex(0xB8FFFB), Rgba::Hex(0x4FE0E6), Rgba::Hex(0x2A9AA8)}},
    };
    return m;
}

const Rgba Handle = Rgba::Hex(0x8A6238), HandleDark = Rgba::Hex(0x5A3D22), Ink = Rgba::Hex(0x202020);

Bitmap Doubled(const Bitmap& small)
{
    Bitmap out(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) out.Set(x, y, small.Get(x / 2, y / 2));
    return out;
}

void Sword(Bitmap& b, const Metal& m)
{
    Line(b, 5, 10, 13, 2, m.mid, 2);
    Line(b, 5, 10, 12, 3, m.light);
    Line(b, 3, 9, 7, 13, HandleDark, 1);
    Line(b, 2, 14, 5, 11, Handle, 2);
}

void Pickaxe(Bitmap& b, const Metal& m)
{
    Line(b, 3, 13, 11, 5, Handle, 2);
    Line(b, 4, 3, 9, 2, m.mid, 2);
    Line(b, 9, 2, 13, 5, m.mid, 2);
    Line(b, 13, 5, 14, 10, m.mid, 2);
    Line(b, 5, 3, 9, 2, m.light);
}

void Armour(Bitmap& b, const std::string& piece, const Metal& m)
{
    if (piece == "helmet")
    {
        b.FillRect(3, 4, 10, 4, m.mid);
        b.FillRect(3, 8, 3, 3, m.mid);
        b.FillRect(10, 8, 3, 3, m.mid);
        b.FillRect(4, 4, 8, 1, m.light);
    }
    else if (piece == "chestplate")
    {
        b.FillRect(2, 3, 12, 4, m.mid);
        b.FillRect(4, 7, 8, 7, m.mid);
        b.FillRect(6, 3, 4, 2, {0, 0, 0, 0});
        b.FillRect(4, 7, 8, 1, m.light);
        b.FillRect(7, 9, 2, 4, m.dark);
    }
    else if (piece == "leggings")
    {
        b.FillRect(3, 2, 10, 4, m.mid);
        b.FillRect(3, 6, 4, 8, m.mid);
        b.FillRect(9, 6, 4, 8, m.mid);
        b.FillRect(3, 2, 10, 1, m.light);
    }
    else
    {
        b.FillRect(3, 7, 4, 6, m.mid);
        b.FillRect(9, 7, 4, 6, m.mid);
        b.FillRect(1, 11, 6, 3, m.mid);
        b.FillRect(9, 11, 6, 3, m.mid);
        b.FillRect(3, 7, 4, 1, m.light);
        b.FillRect(9, 7, 4, 1, m.light);
    }
}

void Oval(Bitmap& b, float cx, float cy, float rx, float ry, Rgba c)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1) b.Set(x, y, c);
        }
}

void Heart(Bitmap& b, Rgba fill, Rgba shine, bool half)
{
    // A 16 x 16 heart; half keeps only its left side filled.
    static const char* rows[] = {
        "................", "................", "..####....####..", ".######..######.",
        ".##############.", ".##############.", ".##############.", "..############..",
        "...##########...", "....########....", ".....######.....", "......####......",
        ".......##.......", "................", "................", "................",
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (rows[y][x] == '#') b.Set(x, y, (half && x >= 8) ? Rgba::Hex(0x3A1A1A) : fill);
    if (shine.a) b.FillRect(3, 3, 2, 2, shine);
}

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
            const float along = px * ux + py * uy, across = std::abs(-px * uy + py * ux);
            // A chevron: a triangle pointing along (ux, uy).
            if (along > -7 && along < 8 && across < (8 - along) * 0.75f && across < 11) b.Set(x, y, Rgba::Hex(0xFFFFFF, 235));
        }
}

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
                const float s = (px - 2) / 14, t = (py - 9 - s * 7) / 16;
                if (t >= 0 && t < 1)
                {
                    out.Set(x, y, left.Get(static_cast<int>(s * 16), static_cast<int>(t * 16)).Scaled(0.78f));
                    continue;
                }
            }
            if (px >= 16 && px < 30) // right face
            {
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
    PixelKit::Outline(b, Rgba::Hex(0x202020));
    return Doubled(b);
}

Bitmap IconPainter::Flat(const Bitmap& tile)
{
    Bitmap big = Doubled(tile);
    return big;
}

bool IconPainter::Paint(const std::string& name, Bitmap& out)
{
    Bitmap b(16, 16);
    Dice d(Hash(name, 0x1C0));
    auto ends = [&](std::string_view s) {
        return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    auto material = [&](std::string_view suffix) -> const Metal* {
        if (!ends(suffix)) return nullptr;
        auto it = Metals().find(std::string_view(name).substr(0, name.size() - suffix.size()));
        return it == Metals().end() ? nullptr : &it->second;
    };
    bool known = true;
    bool outline = true;
    out = Bitmap(32, 32);

    // Interface sprites, drawn at full size.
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
                const float cx = std::clamp(static_cast<float>(x) + 0.5f, r, 32 - r);
                const float cy = std::clamp(static_cast<float>(y) + 0.5f, r, 32 - r);
                const float dd = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                if (dd > r) continue;
                const float border = name == "slot_selected" ? 3.0f : 2.0f;
                Rgba c = dd > r - border || x < 1 || y < 1 || x > 30 || y > 30 ? edge : fill;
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
    if (name == "hit" || name == "use" || name == "bag" || name == "craft" || name == "shop" || name == "settings" ||
        name == "close")
    {
        Round(out, name == "close" ? Rgba::Hex(0xB83A2A) : Rgba::Hex(0x3A3F4A, 200));
        Bitmap s(16, 16);
        if (name == "hit") Sword(s, Metals().at("iron"));
        else if (name == "use") { Oval(s, 8, 9, 4, 5, Rgba::Hex(0xE8B890)); s.FillRect(4, 3, 2, 5, Rgba::Hex(0xE8B890)); }
        else if (name == "bag") { s.FillRect(3, 5, 10, 9, Rgba::Hex(0xA8782F)); s.FillRect(5, 2, 6, 3, Rgba::Hex(0x6E4A1A)); s.FillRect(6, 3, 4, 1, {0, 0, 0, 0}); s.FillRect(7, 7, 2, 2, Rgba::Hex(0xE0C040)); }
        else if (name == "craft") { s.FillRect(2, 4, 12, 10, Rgba::Hex(0xB08D57)); for (int i = 2; i < 14; i += 4) { Line(s, i, 4, i, 13, Rgba::Hex(0x6B5233)); Line(s, 2, i + 1, 13, i + 1, Rgba::Hex(0x6B5233)); } }
        else if (name == "shop") { Disc(s, 8, 8, 6, Rgba::Hex(0xF2C83A)); Disc(s, 8, 8, 4, Rgba::Hex(0xE0A82A)); s.FillRect(7, 5, 2, 6, Rgba::Hex(0xFFF08A)); }
        else if (name == "settings") { Disc(s, 8, 8, 6, Rgba::Hex(0xD0D0D0)); for (int k = 0; k < 8; ++k) { const float a = static_cast<float>(k) * 0.785f; Disc(s, 8 + 6.5f * std::cos(a), 8 + 6.5f * std::sin(a), 1.6f, Rgba::Hex(0xD0D0D0)); } Disc(s, 8, 8, 2.5f, Rgba::Hex(0x3A3F4A)); }
        else { Line(s, 4, 4, 11, 11, Rgba::Hex(0xFFFFFF), 2); Line(s, 11, 4, 4, 11, Rgba::Hex(0xFFFFFF), 2); }
        Bitmap big = Doubled(s);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (big.Get(x, y).a) out.Blend(x, y, big.Get(x, y));
        return true;
    }
    if (name == "heart" || name == "heart_half" || name == "heart_empty")
    {
        if (name == "heart_empty") Heart(b, Rgba::Hex(0x3A1A1A), {0, 0, 0, 0}, false);
        else Heart(b, Rgba::Hex(0xE0302A), Rgba::Hex(0xFFB0A8), name == "heart_half");
        Outline(b, Ink);
        out = Doubled(b);
        return true;
    }
    if (name == "food" || name == "food_empty")
    {
        const bool empty = name == "food_empty";
        Oval(b, 9, 7, 5, 4.5f, empty ? Rgba::Hex(0x3A2A1A) : Rgba::Hex(0xB8643A));
        Line(b, 4, 10, 2, 14, empty ? Rgba::Hex(0x3A3A3A) : Rgba::Hex(0xF0E8D8), 2);
        if (!empty) b.FillRect(7, 4, 3, 2, Rgba::Hex(0xE08A5A));
        Outline(b, Ink);
        out = Doubled(b);
        return true;
    }
    if (name == "coin")
    {
        Disc(b, 8, 8, 6.5f, Rgba::Hex(0xF2C83A));
        Disc(b, 8, 8, 4.5f, Rgba::Hex(0xE0A82A));
        b.FillRect(7, 5, 2, 6, Rgba::Hex(0xFFF08A));
        Outline(b, Rgba::Hex(0x6A4A0A));
        out = Doubled(b);
        return true;
    }

    // Items.
    if (const Metal* m = material("_sword")) Sword(b, *m);
    else if (const Metal* m2 = material("_pickaxe")) Pickaxe(b, *m2);
    else if (ends("_helmet") || ends("_chestplate") || ends("_leggings") || ends("_boots"))
    {
        const auto cut = name.find('_');
        auto it = Metals().find(name.substr(0, cut));
        if (it == Metals().end()) known = false;
        else Armour(b, name.substr(cut + 1), it->second);
    }
    else if (name == "iron_ingot" || name == "gold_ingot")
    {
        const Metal& m = Metals().at(name == "iron_ingot" ? "iron" : "golden");
        for (int y = 6; y < 11; ++y) b.FillRect(3 + (10 - y) / 2, y, 10 - (10 - y), 1, m.mid);
        b.FillRect(3, 10, 10, 2, m.dark);
        b.FillRect(5, 6, 6, 1, m.light);
    }
    else if (name == "diamond")
    {
        for (int y = 3; y < 13; ++y)
        {
            const int half = y < 7 ? (y - 3) + 3 : 12 - y;
            b.FillRect(8 - half, y, half * 2, 1, y < 7 ? Rgba::Hex(0x7DF5FA) : Rgba::Hex(0x2FB9C6));
        }
        b.Set(6, 5, Rgba::Hex(0xFFFFFF));
    }
    else if (name == "coal") { Oval(b, 8, 8, 5, 4.5f, Rgba::Hex(0x2A2A2A)); b.FillRect(6, 6, 2, 2, Rgba::Hex(0x4A4A4A)); }
    else if (name == "Flint") { Oval(b, 8, 9, 4, 5, Rgba::Hex(0x3A3A44)); b.FillRect(7, 6, 2, 2, Rgba::Hex(0x6A6A74)); }
    else if (name == "stick") Line(b, 4, 13, 12, 3, Handle, 2);
    else if (name == "arrow")
    {
        Line(b, 3, 13, 12, 4, Handle);
        Line(b, 11, 3, 13, 3, Rgba::Hex(0xA8A8A8), 2);
        Line(b, 2, 12, 3, 14, Rgba::Hex(0xF0F0F0), 2);
    }
    else if (name == "bow")
    {
        for (int k = 0; k < 12; ++k)
        {
            const float a = -0.9f + static_cast<float>(k) * 0.16f;
            b.Set(static_cast<int>(4 + 8 * std::cos(a)), static_cast<int>(8 + 7 * std::sin(a)), Handle);
        }
        Line(b, 11, 2, 11, 14, Rgba::Hex(0xE8E8E8));
    }
    else if (name == "fishing_rod")
    {
        Line(b, 2, 14, 13, 2, Handle);
        Line(b, 13, 2, 13, 12, Rgba::Hex(0xE8E8E8));
        b.Set(13, 13, Rgba::Hex(0xC8C8C8));
    }
    else if (name == "FishingHook") { Line(b, 8, 2, 8, 10, Rgba::Hex(0xC8C8C8)); Line(b, 8, 10, 5, 12, Rgba::Hex(0xC8C8C8)); b.Set(4, 11, Rgba::Hex(0xC8C8C8)); Disc(b, 8, 4, 2, Rgba::Hex(0xD8302A)); }
    else if (name == "egg") { Oval(b, 8, 9, 4.5f, 5.5f, Rgba::Hex(0xF0E2C0)); b.Set(6, 6, Rgba::Hex(0xFFFFFF)); }
    else if (name == "Feather") { Line(b, 4, 13, 11, 3, Rgba::Hex(0xC8C8C8)); Oval(b, 9, 7, 2.5f, 5, Rgba::Hex(0xF4F4F4)); }
    else if (name == "String") { for (int x = 2; x < 14; ++x) b.Set(x, 8 + static_cast<int>(2 * std::sin(static_cast<float>(x))), Rgba::Hex(0xF0F0F0)); }
    else if (name == "wheat_seed") { for (int k = 0; k < 6; ++k) Oval(b, 4.5f + static_cast<float>(d.Below(8)), 4.5f + static_cast<float>(d.Below(8)), 1.2f, 1.6f, Rgba::Hex(0x6AA83A)); }
    else if (name == "wheat")
    {
        for (int s = 0; s < 4; ++s) Line(b, 5 + s * 2, 14, 6 + s, 3, Rgba::Hex(0xD9B444));
        Line(b, 4, 10, 12, 10, Rgba::Hex(0x9A7A2A));
    }
    else if (name == "apple") { Disc(b, 8, 9, 5, Rgba::Hex(0xD8302A)); Line(b, 8, 3, 9, 5, Rgba::Hex(0x5A3D22)); b.FillRect(9, 3, 2, 1, Rgba::Hex(0x4F9A2E)); b.Set(6, 7, Rgba::Hex(0xFF9A90)); }
    else if (name == "cooked_bread") { Oval(b, 8, 9, 6, 3.5f, Rgba::Hex(0xC08A3A)); for (int x = 5; x < 12; x += 3) b.Set(x, 8, Rgba::Hex(0xE8C070)); }
    else if (name == "raw_cod" || name == "cooked_cod")
    {
        const bool raw = name == "raw_cod";
        Oval(b, 7, 8, 5, 3, raw ? Rgba::Hex(0xA8B8C0) : Rgba::Hex(0xC89A5A));
        Line(b, 12, 8, 14, 6, raw ? Rgba::Hex(0x8898A0) : Rgba::Hex(0xA87A3A), 1);
        Line(b, 12, 8, 14, 10, raw ? Rgba::Hex(0x8898A0) : Rgba::Hex(0xA87A3A), 1);
        b.Set(4, 7, Ink);
    }
    else if (name == "raw_chicken" || name == "cooked_chicken")
    {
        const bool raw = name == "raw_chicken";
        Oval(b, 9, 7, 4.5f, 4, raw ? Rgba::Hex(0xF0B8A8) : Rgba::Hex(0xB8743A));
        Line(b, 6, 10, 3, 13, Rgba::Hex(0xF0E8D8), 2);
    }
    else if (name == "raw_porkchop" || name == "cooked_porkchop")
    {
        const bool raw = name == "raw_porkchop";
        Oval(b, 8, 8, 6, 4.5f, raw ? Rgba::Hex(0xF08A8A) : Rgba::Hex(0xA8643A));
        Oval(b, 10, 8, 2.5f, 2, raw ? Rgba::Hex(0xFFD8D0) : Rgba::Hex(0xD8A070));
    }
    else
    {
        static const std::map<std::string, std::pair<std::uint32_t, std::uint32_t>, std::less<>> creatures = {
            {"Pig", {0xF0A0A0, 0xD87878}}, {"LittlePig", {0xF0A0A0, 0xFFD0D0}}, {"Chicken", {0xF4F4F4, 0xD8302A}},
            {"LittleChicken", {0xF8E870, 0xF4F4F4}}, {"Cow", {0x5A3D22, 0xE8E8E8}}, {"Sheep", {0xE8E8E8, 0xC8A890}},
            {"Zombie", {0x3A8A5A, 0x3A4AA8}}, {"Skeleton", {0xD8D8D0, 0x6A6A6A}}, {"Cod", {0xA8B8C0, 0xC8A060}},
        };
        auto it = creatures.find(name);
        if (it != creatures.end())
        {
            Oval(b, 8, 8.5f, 5, 6, Rgba::Hex(it->second.first));
            for (int k = 0; k < 5; ++k) Disc(b, 5.0f + static_cast<float>(d.Below(7)), 5.0f + static_cast<float>(d.Below(8)), 1.2f, Rgba::Hex(it->second.second));
        }
        else
        {
            known = false;
            outline = false;
            const std::uint64_t h = Hash(name, 0xBAD6E);
            const Rgba base = Rgba::Hex(static_cast<std::uint32_t>(h & 0xFFFFFF));
            Disc(b, 8, 8, 6.5f, base);
            Disc(b, 8, 8, 4, base.Scaled(0.7f));
            b.Set(8, 8, Rgba::Hex(0xFFFFFF));
        }
    }
    if (outline) Outline(b, Ink);
    out = Doubled(b);
    return known;
}

} // namespace Render
