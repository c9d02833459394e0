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

// Four more vertices at the end of the list.
MeshVertex* Grow(std::vector<MeshVertex>& out)
{
    out.resize(out.size() + 4);
    return out.data() + out.size() - 4;
}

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
    out.opaque.reserve(8192);
    out.cutout.reserve(2048);
    const float tilesPerRow = static_cast<float>(_looks.tilesPerRow > 0 ? _looks.tilesPerRow : 16);
    const auto tileUv = [&](std::uint16_t tile, float lu, float lv, float& u, float& v) {
        const int row = static_cast<int>(tile) / static_cast<int>(tilesPerRow);
        const int col = static_cast<int>(tile) % static_cast<int>(tilesPerRow);
        u = static_cast<float>(col) + lu;
        v = static_cast<float>(row) + lv;
    };
    constexpr int SY = ChunkSnapshot::Span * ChunkSnapshot::Span, SZ = ChunkSnapshot::Span;
    const int tilesPerRowInt = static_cast<int>(tilesPerRow);
    const std::uint8_t* suns = s.Suns();
    const std::uint8_t* points = s.Points();
    // Each face as offsets in the snapshot: the cell in front, and per corner the two side cells.
    struct CornerTable
    {
        int side1, side2;
        int x, y, z;
        float u, v;
    };
    struct FaceTable
    {
        int normal;
        bool vertical; // a side face: texture v runs down the height
        CornerTable corners[4];
    };
    FaceTable faces[6];
    constexpr int stride[3] = {1, SY, SZ};
    for (int f = 0; f < 6; ++f)
    {
        const FaceDef& fd = Faces[f];
        const int ta = fd.axis == 0 ? 1 : 0, tb = fd.axis == 2 ? 1 : 2;
        faces[f].normal = fd.sign * stride[fd.axis];
        faces[f].vertical = fd.axis != 1;
        for (int k = 0; k < 4; ++k)
        {
            const int* cc = fd.corners[k];
            float lu = static_cast<float>(cc[fd.uAxis]);
            if (fd.flipU) lu = 1.0f - lu;
            faces[f].corners[k] = {(cc[ta] ? 1 : -1) * stride[ta], (cc[tb] ? 1 : -1) * stride[tb], cc[0], cc[1], cc[2], lu,
                                   fd.axis == 1 ? static_cast<float>(cc[2]) : 0.0f};
        }
    }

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
                const bool waterTopLowered = look.shape == VoxelShape::Water && types[here + SY] != type;
                const float bx = ox + static_cast<float>(x), by = oy + static_cast<float>(y), bz = oz + static_cast<float>(z);

                for (int f = 0; f < 6; ++f)
                {
                    const FaceTable& ft = faces[f];
                    const int ni = here + ft.normal;
                    if (solid[static_cast<std::size_t>(ni)]) continue;
                    const std::uint16_t nt = types[ni];
                    if ((look.shape == VoxelShape::Water || look.shape == VoxelShape::Glass) && nt == type) continue;
                    if (look.shape == VoxelShape::Water && f == 3 && shape(nt) != VoxelShape::None) continue;

                    const std::uint16_t tile = f == 2 ? look.top : f == 3 ? look.bottom : look.side;
                    const float tu = static_cast<float>(tile % tilesPerRowInt), tv = static_cast<float>(tile / tilesPerRowInt);
                    const int baseSun = suns[ni], basePoint = points[ni];
                    MeshVertex* v = Grow(pass);
                    int ao[4];
                    for (int k = 0; k < 4; ++k)
                    {
                        const CornerTable& ct = ft.corners[k];
                        const int i1 = ni + ct.side1, i2 = ni + ct.side2, ic = ni + ct.side1 + ct.side2;
                        const bool o1 = solid[static_cast<std::size_t>(i1)] != 0;
                        const bool o2 = solid[static_cast<std::size_t>(i2)] != 0;
                        const bool oc = solid[static_cast<std::size_t>(ic)] != 0;
                        ao[k] = AmbientOcclusion(o1, o2, oc);
                        int sun = baseSun, pt = basePoint, count = 1;
                        if (!o1)
                        {
                            sun += suns[i1];
                            pt += points[i1];
                            ++count;
                        }
                        if (!o2)
                        {
                            sun += suns[i2];
                            pt += points[i2];
                            ++count;
                        }
                        if (!oc && !(o1 && o2))
                        {
                            sun += suns[ic];
                            pt += points[ic];
                            ++count;
                        }
                        const float cy = (waterTopLowered && ct.y == 1) ? WaterSurface : static_cast<float>(ct.y);
                        MeshVertex& q = v[k];
                        q.x = bx + static_cast<float>(ct.x);
                        q.y = by + cy;
                        q.z = bz + static_cast<float>(ct.z);
                        q.u = tu + ct.u;
                        q.v = tv + (ft.vertical ? 1.0f - cy : ct.v);
                        q.ao = static_cast<std::uint8_t>(ao[k]);
                        q.sun = static_cast<std::uint8_t>((sun * 17 + count / 2) / count);
                        q.point = static_cast<std::uint8_t>((pt * 17 + count / 2) / count);
                        q.face = static_cast<std::uint8_t>(f);
                    }
                    // Split along the brighter diagonal: start at corner 1 when 1-3 is brighter than 0-2.
                    if (ao[0] + ao[2] < ao[1] + ao[3])
                    {
                        const MeshVertex first = v[0];
                        v[0] = v[1];
                        v[1] = v[2];
                        v[2] = v[3];
                        v[3] = first;
                    }
                }
            }
}

} // namespace Render
