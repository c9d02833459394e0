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
struct Wood
{
    Palette bark, planks, leaves;
    Rgba mark; // birch's dark bark marks
};

const std::map<std::string, Wood, std::less<>>& Woods()
{
    static const std::map<std::string, Wood, std::less<>> woods = {
        {"oak", {Shades({0x6B5233, 0x5A4329, 0x7A603D, 0x4E3A23}), Shades({0xB08D57, 0xA3834F, 0xBC9962, 0x8F7143}),
                 Shades({0x3F8A2A, 0x357A23, 0x4C9A33, 0x2C6A1C}), Rgba::Hex(0x3A2A18)}},
        {"spruce", {Shades({0x4A3520, 0x3E2C1A, 0x563F27, 0x33240F}), Shades({0x7A5A38, 0x6E5032, 0x866440, 0x5E432A}),
                    Shades({0x2E5E34, 0x27512C, 0x366B3C, 0x1F4424}), Rgba::Hex(0x261A0E)}},
        {"birch", {Shades({0xD8D4C8, 0xCFCABB, 0xE3DFD3, 0xBDB8A8}), Shades({0xD6C48A, 0xCDB97E, 0xDFCD96, 0xBFAD72}),
                   Shades({0x6A9A3E, 0x5E8C36, 0x78A84A, 0x517A2E}), Rgba::Hex(0x2A2A26)}},
        {"jungle", {Shades({0x5C4A22, 0x4F3F1C, 0x6A5629, 0x423414}), Shades({0xB0805A, 0xA37450, 0xBC8C66, 0x8F6646}),
                    Shades({0x2F8A1F, 0x267A18, 0x389A27, 0x1E6A12}), Rgba::Hex(0x33280F)}},
        {"acacia", {Shades({0x6E6A5E, 0x625E53, 0x7A766A, 0x555147}), Shades({0xC0643A, 0xB25A33, 0xCC7044, 0x9E4E2B}),
                    Shades({0x5A8A2A, 0x4F7C24, 0x669832, 0x436A1D}), Rgba::Hex(0x3C3A33)}},
        {"dark", {Shades({0x3E2D1A, 0x342515, 0x48351F, 0x2A1E10}), Shades({0x4A3220, 0x402B1B, 0x553A26, 0x362416}),
                  Shades({0x2A6A1A, 0x235C15, 0x317A20, 0x1B4C10}), Rgba::Hex(0x1E150B)}},
    };
    return woods;
}

const Palette Dirt = Shades({0x79553A, 0x6B4A2F, 0x86603F, 0x5A3D26});
const Palette Grass = Shades({0x6DAE44, 0x5E9C3A, 0x7CBF4E, 0x4E8A30});
const Palette Stone = Shades({0x8A8A8A, 0x7D7D7D, 0x959595, 0x6E6E6E});
const Palette Sand = Shades({0xDBCB8E, 0xE3D49B, 0xD2C083, 0xC9B677});
const Palette Water = Shades({0x3A6FE0, 0x2F5FD0, 0x4A7FEA});

void StoneBase(Bitmap& b, Dice& d, std::uint64_t seed)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float n = Smooth(seed, static_cast<float>(x), static_cast<float>(y), 4) * 0.6f + d.Unit() * 0.4f;
            b.Set(x, y, Stone[static_cast<std::size_t>(std::clamp(n * 4.0f, 0.0f, 3.0f))]);
        }
}

void Ore(Bitmap& b, Dice& d, std::uint64_t seed, Rgba light, Rgba dark)
{
    StoneBase(b, d, seed);
    for (int k = 0; k < 5; ++k)
    {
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
        const int seam = (board * 7 + 3 + d.Below(4)) % 16;
        for (int y = y0; y < y0 + 3; ++y) b.Set(seam, y, p[3]);
        for (int k = 0; k < 3; ++k) b.Set(d.Below(16), y0 + d.Below(3), p[1]); // grain
    }
}

void LogSide(Bitmap& b, Dice& d, const Wood& w, bool birch)
{
    for (int x = 0; x < 16; ++x)
    {
        const int stripe = d.Below(4);
        for (int y = 0; y < 16; ++y)
        {
            Rgba c = w.bark[static_cast<std::size_t>((stripe + (d.Below(5) == 0 ? 1 : 0)) % 4)];
            if (!birch && (x % 4 == 0) && d.Below(3)) c = w.bark[3];
            b.Set(x, y, c);
        }
    }
    if (birch)
        for (int k = 0; k < 6; ++k)
        {
            const int y = d.Below(16), x = d.Below(13);
            for (int i = 0; i < 2 + d.Below(3); ++i) b.Set(x + i, y, w.mark);
        }
    for (int x = 0; x < 16; ++x) // a darker row where one log meets the next
    {
        b.Set(x, 0, b.Get(x, 0).Scaled(0.8f));
        b.Set(x, 15, b.Get(x, 15).Scaled(0.8f));
    }
}

void LogTop(Bitmap& b, Dice& d, const Wood& w)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            Rgba c = (static_cast<int>(r) % 2 == 0) ? w.planks[0] : w.planks[1];
            if (r > 6.6f) c = w.bark[static_cast<std::size_t>(d.Below(3))];
            b.Set(x, y, c);
        }
}

void Leaves(Bitmap& b, Dice& d, const Palette& p)
{
    Noise(b, d, p);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (d.Below(7) == 0) b.Set(x, y, {0, 0, 0, 0}); // holes the cut-out pass lets the sky through
}

void Cobble(Bitmap& b, Dice& d)
{
    // Stones as cells around jittered centres, mortar where two cells meet.
    float cx[9], cy[9];
    for (int i = 0; i < 9; ++i)
    {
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
                            second = best;
                            best = dd;
                            which = i;
                        }
                        else if (dd < second)
                            second = dd;
                    }
            Rgba c = Stone[static_cast<std::size_t>(which % 3)];
            if (std::sqrt(second) - std::sqrt(best) < 1.1f) c = Rgba::Hex(0x555555);
            else if (d.Below(6) == 0) c = c.Scaled(1.1f);
            b.Set(x, y, c);
        }
}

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
            x += (dx != 0 ? dx : d.Below(3) - 1);
            y += (dy != 0 ? dy : d.Below(3) - 1);
        }
    }
}

void Stalks(Bitmap& b, Dice& d, int stage)
{
    b = Bitmap(16, 16);
    const float t = static_cast<float>(stage) / 7.0f;
    const Rgba green = Rgba::Hex(0x4F9A2E), ripe = Rgba::Hex(0xD9B444);
    const Rgba c = Rgba::Mix(green, ripe, t);
    const int height = 3 + stage * 12 / 7;
    for (int s = 0; s < 5; ++s)
    {
        const int x = 1 + s * 3 + d.Below(2);
        for (int y = 15; y > 15 - height; --y) b.Set(x, y, y < 15 - height + 3 && stage >= 5 ? ripe.Scaled(0.9f) : c);
        if (stage >= 4) b.Set(x + 1, 15 - height + 1, ripe);
    }
}

void Sapling(Bitmap& b, Dice& d, const Wood& w)
{
    b = Bitmap(16, 16);
    Line(b, 8, 15, 8, 8, w.bark[0]);
    for (int k = 0; k < 26; ++k)
    {
        const int x = 4 + d.Below(9), y = 2 + d.Below(8);
        b.Set(x, y, w.leaves[static_cast<std::size_t>(d.Below(4))]);
    }
    Line(b, 8, 11, 5, 8, w.leaves[1]);
    Line(b, 8, 10, 11, 7, w.leaves[1]);
}

void TallGrass(Bitmap& b, Dice& d)
{
    b = Bitmap(16, 16);
    for (int s = 0; s < 7; ++s)
    {
        int x = 1 + s * 2 + d.Below(2);
        const int h = 6 + d.Below(8);
        for (int y = 15; y > 15 - h; --y)
        {
            b.Set(x, y, Grass[static_cast<std::size_t>(d.Below(4))]);
            if (d.Below(5) == 0) x += d.Below(3) - 1;
        }
    }
}

void Torch(Bitmap& b)
{
    b = Bitmap(16, 16);
    b.FillRect(7, 6, 2, 10, Rgba::Hex(0x7A5A38));
    b.FillRect(7, 4, 2, 2, Rgba::Hex(0xFFD34A));
    b.Set(7, 3, Rgba::Hex(0xFFF3B0));
    b.Set(8, 4, Rgba::Hex(0xFF9A2A));
}

void Door(Bitmap& b, Dice& d, const Wood& w, bool top)
{
    Planks(b, d, w.planks);
    for (int y = 0; y < 16; ++y)
    {
        b.Set(0, y, w.planks[3]);
        b.Set(15, y, w.planks[3]);
    }
    if (top)
        b.FillRect(4, 3, 8, 6, Rgba::Hex(0xA8D0E0, 200));
    else
        b.Set(12, 3, Rgba::Hex(0x3A3A3A));
}
} // namespace

namespace
{
// Other names the world's definitions use for tiles painted here.
std::string Canonical(const std::string& name)
{
    if (name == "lava") return "lavar";
    if (name == "tall_grass") return "grass";
    if (name == "chest") return "chest_side";
    if (name.rfind("wheat_stage_", 0) == 0 && name.size() == 13 && name[12] >= '0' && name[12] <= '7')
    {
        static const char stages[] = {'0', '2', '4', '7', '7', '7', '7', '7'};
        return std::string("wheat_") + stages[name[12] - '0'];
    }
    return name;
}
} // namespace

bool TilePainter::Paint(const std::string& requested, Bitmap& b)
{
    const std::string name = Canonical(requested);
    b = Bitmap(Size, Size);
    const std::uint64_t seed = Hash(name, Seed);
    Dice d(seed);
    auto is = [&](std::string_view n) { return name == n; };
    auto ends = [&](std::string_view suffix) {
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    auto wood = [&](std::string_view suffix) -> const Wood* {
        if (!ends(suffix)) return nullptr;
        auto it = Woods().find(std::string_view(name).substr(0, name.size() - suffix.size()));
        return it == Woods().end() ? nullptr : &it->second;
    };

    if (is("dirt")) { Noise(b, d, Dirt); for (int k = 0; k < 4; ++k) b.Set(d.Below(16), d.Below(16), Rgba::Hex(0x9A8A7A)); return true; }
    if (is("grass_top")) { Noise(b, d, Grass); return true; }
    if (is("grass_side"))
    {
        Noise(b, d, Dirt);
        for (int x = 0; x < 16; ++x)
        {
            const int fringe = 2 + d.Below(3);
            for (int y = 0; y < fringe; ++y) b.Set(x, y, Grass[static_cast<std::size_t>(d.Below(4))]);
        }
        return true;
    }
    if (is("stone")) { StoneBase(b, d, seed); return true; }
    if (is("cobblestone")) { Cobble(b, d); return true; }
    if (is("bedrock")) { Noise(b, d, Shades({0x3A3A3A, 0x555555, 0x222222, 0x6A6A6A})); return true; }
    if (is("sand")) { Noise(b, d, Sand); return true; }
    if (is("gravel"))
    {
        Noise(b, d, Shades({0x8A8078, 0x7A716A, 0x9A918A, 0x5E5650}));
        for (int k = 0; k < 10; ++k) b.FillRect(d.Below(15), d.Below(15), 2, 2, Rgba::Hex(d.Below(2) ? 0x6A625C : 0xA8A098));
        return true;
    }
    if (is("coal_ore")) { Ore(b, d, seed, Rgba::Hex(0x3C3C3C), Rgba::Hex(0x1E1E1E)); return true; }
    if (is("iron_ore")) { Ore(b, d, seed, Rgba::Hex(0xD8AF93), Rgba::Hex(0xAF8A6E)); return true; }
    if (is("gold_ore")) { Ore(b, d, seed, Rgba::Hex(0xFCE25A), Rgba::Hex(0xD8A82A)); return true; }
    if (is("diamond_ore")) { Ore(b, d, seed, Rgba::Hex(0x7DF5FA), Rgba::Hex(0x2FB9C6)); return true; }
    if (is("water"))
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const float wave = std::sin(static_cast<float>(x) * 0.8f + static_cast<float>(y) * 0.4f);
                Rgba c = Water[wave > 0.6f ? 2 : (d.Below(3) == 0 ? 1 : 0)];
                c.a = 190;
                b.Set(x, y, c);
            }
        return true;
    }
    if (is("lavar"))
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const float n = Smooth(seed, static_cast<float>(x), static_cast<float>(y), 4);
                b.Set(x, y, n > 0.6f ? Rgba::Hex(0xFFD04A) : (n > 0.35f ? Rgba::Hex(0xF57A1E) : Rgba::Hex(0xC8400F)));
            }
        return true;
    }
    if (is("glass"))
    {
        b = Bitmap(16, 16, Rgba::Hex(0xDDF2F8, 40));
        Frame(b, Rgba::Hex(0xE8F6FA, 230));
        Line(b, 3, 5, 6, 2, Rgba::Hex(0xFFFFFF, 200));
        Line(b, 9, 13, 12, 10, Rgba::Hex(0xFFFFFF, 160));
        return true;
    }
    if (is("crafting_table_top"))
    {
        Planks(b, d, Woods().at("oak").planks);
        Frame(b, Rgba::Hex(0x5A4329));
        for (int i = 1; i < 15; ++i)
        {
            b.Set(i, 5, Rgba::Hex(0x6B5233));
            b.Set(i, 10, Rgba::Hex(0x6B5233));
            b.Set(5, i, Rgba::Hex(0x6B5233));
            b.Set(10, i, Rgba::Hex(0x6B5233));
        }
        return true;
    }
    if (is("crafting_table_side") || is("crafting_table_front"))
    {
        Planks(b, d, Woods().at("oak").planks);
        b.FillRect(0, 0, 16, 3, Rgba::Hex(0x6B5233));
        if (is("crafting_table_front"))
        {
            Line(b, 3, 12, 7, 5, Rgba::Hex(0x7A7A7A)); // a saw
            b.FillRect(9, 5, 4, 2, Rgba::Hex(0x8A8A8A)); // a hammer
            Line(b, 11, 7, 11, 12, Rgba::Hex(0x5A4329));
        }
        else
        {
            Line(b, 4, 5, 4, 12, Rgba::Hex(0x5A4329));
            Line(b, 11, 5, 11, 12, Rgba::Hex(0x5A4329));
        }
        return true;
    }
    if (is("furnace_side") || is("furnace_top") || is("furnace_front"))
    {
        Cobble(b, d);
        if (is("furnace_top")) return true;
        b.FillRect(0, 0, 16, 2, Rgba::Hex(0x6E6E6E));
        if (is("furnace_front"))
        {
            b.FillRect(4, 8, 8, 5, Rgba::Hex(0x1A1A1A));
            b.FillRect(5, 11, 6, 2, Rgba::Hex(0xE0702A));
            b.FillRect(4, 4, 8, 2, Rgba::Hex(0x3A3A3A));
        }
        return true;
    }
    if (is("chest_front") || is("chest_side") || is("chest_top"))
    {
        const Palette wood = Shades({0xA8782F, 0x9A6C28, 0xB8863A, 0x6E4A1A});
        Planks(b, d, wood);
        Frame(b, Rgba::Hex(0x4A3010));
        if (!is("chest_top")) for (int x = 0; x < 16; ++x) b.Set(x, 6, Rgba::Hex(0x4A3010));
        if (is("chest_front")) b.FillRect(7, 5, 2, 4, Rgba::Hex(0xC8C8C8));
        return true;
    }
    if (is("torch")) { Torch(b); return true; }
    if (is("grass")) { TallGrass(b, d); return true; }
    if (is("white")) { b = Bitmap(16, 16, Rgba::Hex(0xFFFFFF)); return true; }
    if (is("noise")) { Noise(b, d, Shades({0xF0F0F0, 0xE4E4E4, 0xFAFAFA, 0xD8D8D8})); return true; }
    if (name.rfind("wheat_", 0) == 0 && name.size() == 7 && name[6] >= '0' && name[6] <= '7')
    {
        Stalks(b, d, name[6] - '0');
        return true;
    }
    if (name.rfind("crack_", 0) == 0 && name.size() == 7 && name[6] >= '0' && name[6] <= '9')
    {
        Crack(b, d, name[6] - '0');
        return true;
    }
    if (name.rfind("flower_", 0) == 0)
    {
        b = Bitmap(16, 16);
        Line(b, 8, 15, 8, 7, Grass[3]);
        b.Set(7, 11, Grass[0]);
        const Rgba petal = Rgba::Hex(static_cast<std::uint32_t>(Hash(name, 7) & 0xFFFFFF) | 0x404040);
        Disc(b, 8.0f, 5.5f, 2.6f, name == "flower_red" ? Rgba::Hex(0xD8302A) : (name == "flower_yellow" ? Rgba::Hex(0xF2D23A) : petal));
        b.Set(8, 5, Rgba::Hex(0xF8E080));
        return true;
    }
    if (const Wood* w = wood("_log")) { LogSide(b, d, *w, name == "birch_log"); return true; }
    if (const Wood* w = wood("_log_top")) { LogTop(b, d, *w); return true; }
    if (const Wood* w = wood("_planks")) { Planks(b, d, w->planks); return true; }
    if (const Wood* w = wood("_leaves")) { Leaves(b, d, w->leaves); return true; }
    if (const Wood* w = wood("_sapling")) { Sapling(b, d, *w); return true; }
    if (const Wood* w = wood("_door_top")) { Door(b, d, *w, true); return true; }
    if (const Wood* w = wood("_door_bottom")) { Door(b, d, *w, false); return true; }
    if (is("sapling")) { Sapling(b, d, Woods().at("oak")); return true; }

    // No rule: a speckled square in a colour of the name's own.
    const std::uint64_t h = Hash(name, 99);
    const Rgba base = Rgba::Hex(static_cast<std::uint32_t>(h & 0xFFFFFF));
    Noise(b, d, {base, base.Scaled(0.9f), base.Scaled(1.1f), base.Scaled(0.75f)});
    Frame(b, base.Scaled(0.6f));
    return false;
}

} // namespace Render
