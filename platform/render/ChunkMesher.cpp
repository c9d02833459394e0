#include "platform/render/ChunkMesher.h"

#include <algorithm>
#include <array>

namespace Render
{

namespace
{
struct FaceDef
{
    int axis;     // the normal's axis
    int sign;     // +1 or -1
    int corners[4][3];
    int uAxis;    // texture u follows this axis
    bool flipU;
};

// Corners counter-clockwise seen from outside (right-hand rule on the normal).
constexpr FaceDef Faces[6] = {
    {0, +1, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, 2, true},
    {0, -1, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, 2, false},
    {1, +1, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, 0, false},
    {1, -1, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, 0, false},
    {2, +1, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 0, false},
    {2, -1, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 0, true},
};

struct Corner
{
    float x, y, z, u, v;
    std::uint8_t ao, sun, point;
};

void EmitQuad(std::vector<MeshVertex>& out, const Corner (&c)[4], std::uint8_t face)
{
    // Split along the brighter diagonal: start at corner 1 when 1-3 is brighter than 0-2.
    const int start = (c[0].ao + c[2].ao < c[1].ao + c[3].ao) ? 1 : 0;
    for (int k = 0; k < 4; ++k)
    {
        const Corner& q = c[(start + k) & 3];
        out.push_back({q.x, q.y, q.z, q.u, q.v, q.ao, q.sun, q.point, face});
    }
}
} // namespace

void ChunkMesher::Mesh(const ChunkSnapshot& s, ChunkMesh& out) const
{
    out.Clear();
    out.coord = s.coord;
    constexpr int N = ChunkSnapshot::Size;
    const float ox = static_cast<float>(s.coord.x * N), oy = static_cast<float>(s.coord.y * N),
                oz = static_cast<float>(s.coord.z * N);
    const auto& looks = _looks.looks;
    const std::uint16_t* types = s.Types();
    // Per-call tables: each type's shape, and which snapshot cells hide their neighbours' faces.
    std::array<VoxelShape, 1024> shapeOf{};
    const std::size_t known = std::min<std::size_t>(looks.size(), shapeOf.size());
    for (std::size_t i = 0; i < known; ++i) shapeOf[i] = looks[i].shape;
    const auto shape = [&](std::uint16_t t) { return t < known ? shapeOf[t] : VoxelShape::None; };
    std::array<std::uint8_t, ChunkSnapshot::Cells> solid;
    for (int i = 0; i < ChunkSnapshot::Cells; ++i) solid[static_cast<std::size_t>(i)] = shape(types[i]) == VoxelShape::Solid;
    const auto occludes = [&](int x, int y, int z) { return solid[static_cast<std::size_t>(ChunkSnapshot::Index(x, y, z))] != 0; };
    out.opaque.reserve(2048);
    const float tilesPerRow = static_cast<float>(_looks.tilesPerRow > 0 ? _looks.tilesPerRow : 16);
    const auto tileUv = [&](std::uint16_t tile, float lu, float lv, float& u, float& v) {
        const int row = static_cast<int>(tile) / static_cast<int>(tilesPerRow);
        const int col = static_cast<int>(tile) % static_cast<int>(tilesPerRow);
        u = static_cast<float>(col) + lu;
        v = static_cast<float>(row) + lv;
    };
    constexpr int SY = ChunkSnapshot::Span * ChunkSnapshot::Span, SZ = ChunkSnapshot::Span;

    for (int y = 0; y < N; ++y)
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x)
            {
                const int here = ChunkSnapshot::Index(x, y, z);
                const std::uint16_t type = types[here];
                if (type == 0 || type >= known) continue;
                if (solid[static_cast<std::size_t>(here)] && solid[static_cast<std::size_t>(here + 1)] &&
                    solid[static_cast<std::size_t>(here - 1)] && solid[static_cast<std::size_t>(here + SY)] &&
                    solid[static_cast<std::size_t>(here - SY)] && solid[static_cast<std::size_t>(here + SZ)] &&
                    solid[static_cast<std::size_t>(here - SZ)])
                    continue; // buried
                const VoxelLook& look = looks[type];
                if (look.shape == VoxelShape::None) continue;

                if (look.shape == VoxelShape::Cross)
                {
                    const std::uint8_t sun = static_cast<std::uint8_t>(s.Sun(x, y, z) * 17);
                    const std::uint8_t pt = static_cast<std::uint8_t>(s.Point(x, y, z) * 17);
                    const float px = ox + static_cast<float>(x), py = oy + static_cast<float>(y),
                                pz = oz + static_cast<float>(z);
                    const float a = 0.15f, b = 0.85f;
                    const float diag[2][4] = {{a, a, b, b}, {a, b, b, a}}; // x0 z0 x1 z1
                    for (const auto& d : diag)
                    {
                        Corner c[4];
                        const float xs[4] = {d[0], d[2], d[2], d[0]}, zs[4] = {d[1], d[3], d[3], d[1]};
                        const float ys[4] = {0, 0, 1, 1};
                        for (int k = 0; k < 4; ++k)
                        {
                            c[k] = {px + xs[k], py + ys[k], pz + zs[k], 0, 0, 3, sun, pt};
                            tileUv(look.side, (k == 1 || k == 2) ? 1.0f : 0.0f, 1.0f - ys[k], c[k].u, c[k].v);
                        }
                        EmitQuad(out.cutout, c, 6);
                    }
                    continue;
                }

                std::vector<MeshVertex>& pass = look.shape == VoxelShape::Solid   ? out.opaque
                                                : look.shape == VoxelShape::Water ? out.water
                                                                                  : out.cutout;
                const bool waterTopLowered =
                    look.shape == VoxelShape::Water && types[ChunkSnapshot::Index(x, y + 1, z)] != type;

                for (int f = 0; f < 6; ++f)
                {
                    const FaceDef& fd = Faces[f];
                    int n[3] = {x, y, z};
                    n[fd.axis] += fd.sign;
                    const int ni = ChunkSnapshot::Index(n[0], n[1], n[2]);
                    if (solid[static_cast<std::size_t>(ni)]) continue;
                    const std::uint16_t nt = types[ni];
                    if ((look.shape == VoxelShape::Water || look.shape == VoxelShape::Glass) && nt == type) continue;
                    if (look.shape == VoxelShape::Water && f == 3 && shape(nt) != VoxelShape::None) continue;

                    const std::uint16_t tile = fd.axis == 1 ? (fd.sign > 0 ? look.top : look.bottom) : look.side;
                    const int ta = fd.axis == 0 ? 1 : 0; // the two tangent axes
                    const int tb = fd.axis == 2 ? 1 : 2;
                    Corner c[4];
                    for (int k = 0; k < 4; ++k)
                    {
                        const int* cc = fd.corners[k];
                        int s1[3] = {n[0], n[1], n[2]}, s2[3] = {n[0], n[1], n[2]};
                        s1[ta] += cc[ta] ? 1 : -1;
                        s2[tb] += cc[tb] ? 1 : -1;
                        int cn[3] = {s1[0], s1[1], s1[2]};
                        cn[tb] += cc[tb] ? 1 : -1;
                        const bool o1 = occludes(s1[0], s1[1], s1[2]);
                        const bool o2 = occludes(s2[0], s2[1], s2[2]);
                        const bool oc = occludes(cn[0], cn[1], cn[2]);
                        const int ao = AmbientOcclusion(o1, o2, oc);

                        int sun = s.Sun(n[0], n[1], n[2]), pt = s.Point(n[0], n[1], n[2]), count = 1;
                        if (!o1)
                        {
                            sun += s.Sun(s1[0], s1[1], s1[2]);
                            pt += s.Point(s1[0], s1[1], s1[2]);
                            ++count;
                        }
                        if (!o2)
                        {
                            sun += s.Sun(s2[0], s2[1], s2[2]);
                            pt += s.Point(s2[0], s2[1], s2[2]);
                            ++count;
                        }
                        if (!oc && !(o1 && o2))
                        {
                            sun += s.Sun(cn[0], cn[1], cn[2]);
                            pt += s.Point(cn[0], cn[1], cn[2]);
                            ++count;
                        }
                        float cy = static_cast<float>(cc[1]);
                        if (waterTopLowered && cc[1] == 1) cy = WaterSurface;
                        c[k].x = ox + static_cast<float>(x + cc[0]);
                        c[k].y = oy + static_cast<float>(y) + cy;
                        c[k].z = oz + static_cast<float>(z + cc[2]);
                        c[k].ao = static_cast<std::uint8_t>(ao);
                        c[k].sun = static_cast<std::uint8_t>((sun * 17 + count / 2) / count);
                        c[k].point = static_cast<std::uint8_t>((pt * 17 + count / 2) / count);
                        float lu = static_cast<float>(cc[fd.uAxis]);
                        if (fd.flipU) lu = 1.0f - lu;
                        const float lv = fd.axis == 1 ? static_cast<float>(cc[2]) : 1.0f - cy;
                        tileUv(tile, lu, lv, c[k].u, c[k].v);
                    }
                    EmitQuad(pass, c, static_cast<std::uint8_t>(f));
                }
            }
}

} // namespace Render
