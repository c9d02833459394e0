/*
 * Generates terrain from a seed in columns of 16 by 16 cells and full world height, and keeps a
 * type, a sunlight and a torch light level for each cell. EnsureAround creates columns through
 * Generate, which lays ground, plants and trees and then calls LightSun. Sunlight stays within one
 * column, but torch light crosses borders, so Relight works on all columns at once and is called
 * separately. Snapshot copies a chunk with its border, so later edits do not show in the copy.
 */
#include "platform/render/PreviewWorld.h"

#include "platform/render/PixelKit.h"
#include "platform/render/VoxelLooks.h"

#include <algorithm>
#include <cmath>
#include <deque>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
#pragma GCC diagnostic pop

namespace Render
{

namespace
{
constexpr int N = 16;
constexpr int SeaLevel = 24;
// Rounds down where plain division rounds towards zero: -1 gives -((1 + 15) / 16) = -1 and -17
// gives -2. Without it the cells on both sides of 0 would share a column.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::size_t CellIndex(int x, int y, int z) { return static_cast<std::size_t>(x + z * N + y * N * N); }

// A hash instead of a running random generator, so a spot gets the same number whatever order the
// columns are generated in. Callers alter the seed or swap the arguments to get a different draw
// for the same spot.
std::uint64_t Mix(std::uint64_t seed, int x, int z)
{
    std::uint64_t h = seed ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0x9E3779B97F4A7C15ull);
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(z)) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h;
}
} // namespace

PreviewWorld::PreviewWorld(std::uint64_t seed, VoxelLookTable& looks, TextureAtlas& atlas) : _seed(seed), _looks(looks)
{
    auto add = [&](const char* name) {
        const auto found = looks.Find(name);
        return found ? found : VoxelLooks::Add(looks, atlas, name);
    };
    _stone = add("stone");
    _dirt = add("dirt_block");
    _grassBlock = add("grass_block");
    _sand = add("sand");
    _water = add("water");
    _gravel = add("gravel");
    _grass = add("grass");
    _torch = add("torch");
    _bedrock = add("bedrock");
    _ores[0] = add("coal_ore");
    _ores[1] = add("iron_ore");
    _ores[2] = add("gold_ore");
    _ores[3] = add("diamond_ore");
    // The order matters: Generate picks logs and leaves by index, with 0 oak, 1 birch and 2
    // spruce.
    const char* woods[3] = {"oak", "birch", "spruce"};
    for (int i = 0; i < 3; ++i)
    {
        _logs[i] = add((std::string(woods[i]) + "_log").c_str());
        _leaves[i] = add((std::string(woods[i]) + "_leaves").c_str());
    }
    _flowers[0] = add("flower_red");
    _flowers[1] = add("flower_yellow");
    add("cobblestone");
    add("oak_planks");
    add("glass");
}

float PreviewWorld::Ground(int wx, int wz) const
{
    // The seed picks a slice through 3D noise, and x and z move within it. Hills of 0.5 and detail
    // of 0.5 give 27 + 7 + 1 = 35. World coordinates go in, so the ground runs on across column
    // borders.
    const float s = static_cast<float>(_seed % 1024);
    const float x = static_cast<float>(wx), z = static_cast<float>(wz);
    const float hills = stb_perlin_fbm_noise3(x / 96.0f, s, z / 96.0f, 2.0f, 0.5f, 4);
    const float detail = stb_perlin_noise3(x / 24.0f, s + 7, z / 24.0f, 0, 0, 0);
    return 27.0f + hills * 14.0f + detail * 2.0f;
}

PreviewWorld::Column* PreviewWorld::ColumnAt(int cx, int cz)
{
    auto it = _columns.find({cx, cz});
    return it == _columns.end() ? nullptr : it->second.get();
}

const PreviewWorld::Column* PreviewWorld::ColumnAt(int cx, int cz) const
{
    auto it = _columns.find({cx, cz});
    return it == _columns.end() ? nullptr : it->second.get();
}

void PreviewWorld::Generate(int cx, int cz, Column& c)
{
    const std::size_t cells = static_cast<std::size_t>(N * N * Height);
    c.types.assign(cells, 0);
    c.sun.assign(cells, 0);
    c.point.assign(cells, 0);
    auto put = [&](int x, int y, int z, std::uint16_t t) {
        if (x >= 0 && x < N && z >= 0 && z < N && y >= 0 && y < Height) c.types[CellIndex(x, y, z)] = t;
    };
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x)
        {
            const int wx = cx * N + x, wz = cz * N + z;
            // Keeps 11 cells free above the ground; the tallest tree, a trunk of 5 and two layers
            // of leaves above it, needs 7.
            const int h = std::clamp(static_cast<int>(Ground(wx, wz)), 4, Height - 12);
            const bool beach = h <= SeaLevel + 1;
            for (int y = 0; y <= h; ++y)
            {
                std::uint16_t t = _stone;
                if (y == 0) t = _bedrock;
                else if (y == h) t = beach ? _sand : _grassBlock;
                else if (y >= h - 3) t = beach ? _sand : _dirt;
                else
                {
                    const std::uint64_t r = Mix(_seed ^ static_cast<std::uint64_t>(y) * 131, wx, wz) % 1000;
                    // The limits add up: coal takes 12 in 1000, iron the next 6, gold 3, diamond
                    // 2, gravel 7. An ore above its height falls through to gravel: r 15 at y 40
                    // fails iron, gold and diamond and ends there.
                    if (r < 12) t = _ores[0];
                    else if (r < 18 && y < 30) t = _ores[1];
                    else if (r < 21 && y < 18) t = _ores[2];
                    else if (r < 23 && y < 12) t = _ores[3];
                    else if (r < 30) t = _gravel;
                }
                put(x, y, z, t);
            }
            for (int y = h + 1; y <= SeaLevel; ++y) put(x, y, z, _water);
            if (beach) continue;
            const std::uint64_t r = Mix(_seed, wx, wz) % 1000;
            // One draw decides both: 0 to 89 is grass, 90 to 99 a flower chosen by odd or even,
            // and the rest stays bare.
            if (r < 90) put(x, h + 1, z, _grass);
            else if (r < 100) put(x, h + 1, z, _flowers[r % 2]);
        }
    // Trees, whole inside the column so no chunk waits on its neighbour.
    for (int z = 2; z < N - 2; ++z)
        for (int x = 2; x < N - 2; ++x)
        {
            const int wx = cx * N + x, wz = cz * N + z;
            if (Mix(_seed ^ 0x7EE, wx, wz) % 1000 >= 14) continue;
            const int h = std::clamp(static_cast<int>(Ground(wx, wz)), 4, Height - 12);
            if (h <= SeaLevel + 1 || c.types[CellIndex(x, h, z)] != _grassBlock) continue;
            const int kind = h > 34 ? 2 : static_cast<int>(Mix(_seed, wz, wx) % 3 == 0);
            const int trunk = 4 + static_cast<int>(Mix(_seed, wx + 1, wz) % 2);
            for (int y = h + 1; y <= h + trunk; ++y) put(x, y, z, _logs[kind]);
            const int top = h + trunk;
            for (int y = top - 2; y <= top + 1; ++y)
            {
                // Spruce narrows from radius 3 at top - 2 to 0 at top + 1; the other kinds have
                // two layers of radius 2, then two of 1.
                const int radius = kind == 2 ? std::max(0, (top + 1 - y)) : (y >= top ? 1 : 2);
                for (int dz = -radius; dz <= radius; ++dz)
                    for (int dx = -radius; dx <= radius; ++dx)
                    {
                        if (std::abs(dx) == radius && std::abs(dz) == radius && radius > 1 &&
                            Mix(_seed, wx + dx * 7, wz + dz * 3 + y) % 2)
                            continue;
                        // Leaves replace only air and grass, so trunks and hillsides keep their
                        // blocks.
                        if (c.types[CellIndex(x + dx, y, z + dz)] == 0 || c.types[CellIndex(x + dx, y, z + dz)] == _grass)
                            put(x + dx, y, z + dz, _leaves[kind]);
                    }
            }
            put(x, top + 2, z, _leaves[kind]);
        }
    LightSun(c);
}

void PreviewWorld::LightSun(Column& c)
{
    for (int z = 0; z < N; ++z)
        for (int x = 0; x < N; ++x)
        {
            // Full sky light enters at the top. Three water cells under open sky hold 13, 11 and
            // 9; leaves dim by 2 as well, but not below 4, and water not below 2. Shapes not named
            // here pass the light on undimmed.
            int level = 15;
            for (int y = Height - 1; y >= 0; --y)
            {
                const std::uint16_t t = c.types[CellIndex(x, y, z)];
                const VoxelShape shape = _looks.Get(t).shape;
                if (shape == VoxelShape::Solid) level = std::max(0, level - 15);
                else if (shape == VoxelShape::Leaves) level = std::max(4, level - 2);
                else if (shape == VoxelShape::Water) level = std::max(2, level - 2);
                c.sun[CellIndex(x, y, z)] = static_cast<std::uint8_t>(shape == VoxelShape::Solid ? 0 : level);
                if (shape == VoxelShape::Solid) level = 0;
            }
        }
    // Soften: an open cell takes one less than its brightest open neighbour in the column's layer.
    for (int pass = 0; pass < 3; ++pass)
        for (int y = 0; y < Height; ++y)
            for (int z = 0; z < N; ++z)
                for (int x = 0; x < N; ++x)
                {
                    const std::size_t i = CellIndex(x, y, z);
                    if (_looks.Get(c.types[i]).Occludes()) continue;
                    int best = c.sun[i];
                    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (const auto& o : d)
                    {
                        const int nx = x + o[0], nz = z + o[1];
                        // Neighbouring columns are left out, so the result does not depend on
                        // which of them exist and Set can redo one column alone.
                        if (nx < 0 || nz < 0 || nx >= N || nz >= N) continue;
                        // Each step sideways costs 3: an open cell beside one at 15 rises to 12,
                        // the next to 9. Cells only get brighter here.
                        best = std::max(best, c.sun[CellIndex(nx, y, nz)] - 3);
                    }
                    c.sun[i] = static_cast<std::uint8_t>(best);
                }
}

void PreviewWorld::EnsureAround(int wx, int wz, int radius)
{
    const int ccx = FloorDiv(wx, N), ccz = FloorDiv(wz, N);
    for (int cz = ccz - radius; cz <= ccz + radius; ++cz)
        for (int cx = ccx - radius; cx <= ccx + radius; ++cx)
        {
            // Columns that exist are kept, and with them the edits made through Set.
            if (ColumnAt(cx, cz)) continue;
            auto column = std::make_unique<Column>();
            Generate(cx, cz, *column);
            _columns[{cx, cz}] = std::move(column);
        }
}

void PreviewWorld::Relight()
{
    // Torch light: a flood fill from every light-giving cell, one level lost a step.
    std::deque<std::array<int, 4>> open;
    // Starts from nothing, because light left by a removed torch cannot be told from another
    // torch's. All columns are cleared before the fill begins, or a later clear would wipe light
    // that had already crossed a border.
    for (auto& [key, column] : _columns)
    {
        std::fill(column->point.begin(), column->point.end(), 0);
        for (int y = 0; y < Height; ++y)
            for (int z = 0; z < N; ++z)
                for (int x = 0; x < N; ++x)
                {
                    const std::uint8_t l = _looks.Get(column->types[CellIndex(x, y, z)]).light;
                    if (l == 0) continue;
                    column->point[CellIndex(x, y, z)] = l;
                    open.push_back({key.first * N + x, y, key.second * N + z, l});
                }
    }
    while (!open.empty())
    {
        const auto [x, y, z, l] = open.front();
        open.pop_front();
        if (l <= 1) continue;
        const int d[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const auto& o : d)
        {
            const int nx = x + o[0], ny = y + o[1], nz = z + o[2];
            if (ny < 0 || ny >= Height) continue;
            Column* c = ColumnAt(FloorDiv(nx, N), FloorDiv(nz, N));
            if (c == nullptr) continue;
            const std::size_t i = CellIndex(nx - FloorDiv(nx, N) * N, ny, nz - FloorDiv(nz, N) * N);
            // A cell is queued again only if its level rises, which is what ends the fill.
            // Occluding cells take no light, though one that gives light still seeds its
            // neighbours.
            if (_looks.Get(c->types[i]).Occludes() || c->point[i] >= l - 1) continue;
            c->point[i] = static_cast<std::uint8_t>(l - 1);
            open.push_back({nx, ny, nz, l - 1});
        }
    }
}

bool PreviewWorld::IsReady(const ChunkCoord& coord) const
{
    return coord.y >= 0 && coord.y * N < Height && ColumnAt(coord.x, coord.z) != nullptr;
}

std::uint16_t PreviewWorld::Get(int wx, int wy, int wz) const
{
    if (wy < 0 || wy >= Height) return 0;
    const int cx = FloorDiv(wx, N), cz = FloorDiv(wz, N);
    const Column* c = ColumnAt(cx, cz);
    // For wx -1 the column is -1 and the local x is -1 + 16 = 15.
    return c ? c->types[CellIndex(wx - cx * N, wy, wz - cz * N)] : 0;
}

// Cells outside the generated world are ignored silently. Sunlight is redone for the whole column,
// as softening spreads a change sideways. Torch light is not touched, so adding or removing a
// light source needs Relight afterwards.
void PreviewWorld::Set(int wx, int wy, int wz, std::uint16_t type)
{
    if (wy < 0 || wy >= Height) return;
    const int cx = FloorDiv(wx, N), cz = FloorDiv(wz, N);
    Column* c = ColumnAt(cx, cz);
    if (c == nullptr) return;
    c->types[CellIndex(wx - cx * N, wy, wz - cz * N)] = type;
    LightSun(*c);
}

// Gives the first y above the topmost solid or water cell, so ground at 27 returns 28. Leaves are
// passed over, and 1 is the answer when nothing is found.
int PreviewWorld::SurfaceY(int wx, int wz) const
{
    for (int y = Height - 1; y > 0; --y)
    {
        const auto shape = _looks.Get(Get(wx, y - 1, wz)).shape;
        if (shape == VoxelShape::Solid || shape == VoxelShape::Water) return y;
    }
    return 1;
}

std::vector<ChunkCoord> PreviewWorld::Chunks() const
{
    std::vector<ChunkCoord> out;
    for (const auto& [key, column] : _columns)
        for (int cy = 0; cy * N < Height; ++cy) out.push_back({key.first, cy, key.second});
    return out;
}

void PreviewWorld::Snapshot(const ChunkCoord& coord, ChunkSnapshot& out) const
{
    out.coord = coord;
    const int bx = coord.x * N, by = coord.y * N, bz = coord.z * N;
    std::uint16_t* types = out.Types();
    std::uint8_t* suns = out.Suns();
    std::uint8_t* points = out.Points();
    // From -1 to 16 makes 18 cells an axis, the chunk plus a border of one. Border cells may lie
    // in another column, so the column is looked up for each x and z.
    for (int z = -1; z <= N; ++z)
        for (int x = -1; x <= N; ++x)
        {
            const int wx = bx + x, wz = bz + z;
            const int cx = FloorDiv(wx, N), cz = FloorDiv(wz, N);
            const Column* c = ColumnAt(cx, cz);
            const int lx = wx - cx * N, lz = wz - cz * N;
            for (int y = -1; y <= N; ++y)
            {
                const int wy = by + y;
                const int i = ChunkSnapshot::Index(x, y, z);
                if (c == nullptr || wy < 0 || wy >= Height)
                {
                    types[i] = 0;
                    // Cells that do not exist read as air in full sun, or in darkness below the
                    // world. A snapshot taken before a neighbouring column is generated therefore
                    // shows open air on that side.
                    suns[i] = static_cast<std::uint8_t>(wy < 0 ? 0 : 15);
                    points[i] = 0;
                    continue;
                }
                const std::size_t ci = CellIndex(lx, wy, lz);
                types[i] = c->types[ci];
                suns[i] = c->sun[ci];
                points[i] = c->point[ci];
            }
        }
}

} // namespace Render
