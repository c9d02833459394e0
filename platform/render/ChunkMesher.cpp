#include "platform/render/ChunkMesher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace Render
{

namespace
{
struct FaceDef
{
    int axis; // the normal's axis
    int sign; // +1 or -1
    int corners[4][3];
};

// Corners counter-clockwise seen from outside (right-hand rule on the normal).
constexpr FaceDef Faces[6] = {
    {0, +1, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
    {0, -1, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
    {1, +1, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
    {1, -1, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
    {2, +1, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
    {2, -1, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
};

// The two axes a face lies along: a (ta) and b (tb).
constexpr int AxisA(int axis) { return axis == 0 ? 1 : 0; }
constexpr int AxisB(int axis) { return axis == 2 ? 1 : 2; }

// One cube face as the mesher found it: what it looks like and its four corners' shading, in
// the face's corner order. Two faces with the same record look the same.
struct FaceRecord
{
    std::uint16_t tile;
    std::uint8_t pass; // 0 opaque, 1 cut-out, 2 water
    std::uint8_t lowered;
    std::uint8_t ao[4];
    std::uint8_t sun[4];
    std::uint8_t point[4];
};
static_assert(sizeof(FaceRecord) == 16);
bool Same(const FaceRecord& x, const FaceRecord& y) { return std::memcmp(&x, &y, sizeof(FaceRecord)) == 0; }

// The faces of a chunk as they are found, in cell order; then, one layer of one direction at a
// time, a 16 x 16 grid of them (small enough to stay in the nearest cache) that the merging
// walks, a bit per row saying which are there. Kept per thread.
struct FoundFace
{
    std::uint8_t a, b;
    FaceRecord record;
};
struct FaceScratch
{
    std::vector<FoundFace> found[96]; // by direction * 16 + layer
    std::uint16_t used[6] = {};      // per direction, bit per layer holding a face
    FaceRecord grid[16][16];
    std::uint16_t present[16];
};


// The corner k of face f sits at (da, db) along the face's axes; cornerAt[f][da][db] = k.
struct CornerMap
{
    int at[6][2][2];
    constexpr CornerMap() : at{}
    {
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k < 4; ++k)
            {
                const int* c = Faces[f].corners[k];
                at[f][c[AxisA(Faces[f].axis)]][c[AxisB(Faces[f].axis)]] = k;
            }
    }
};
constexpr CornerMap Corners{};

// A corner's light: the sum of the levels of its 1..4 open cells, averaged and scaled to
// 0..255 ((sum * 17 + count / 2) / count), looked up rather than divided.
struct SmoothTable
{
    std::uint8_t at[5][61];
    constexpr SmoothTable() : at{}
    {
        for (int count = 1; count <= 4; ++count)
            for (int sum = 0; sum <= 15 * count; ++sum) at[count][sum] = static_cast<std::uint8_t>((sum * 17 + count / 2) / count);
    }
};
constexpr SmoothTable Smooth{};

// Whether a face's shading does not change along a (first) or b (second).
bool SameAlong(const FaceRecord& r, int f, bool alongA)
{
    for (int i = 0; i < 2; ++i)
    {
        const int k0 = alongA ? Corners.at[f][0][i] : Corners.at[f][i][0];
        const int k1 = alongA ? Corners.at[f][1][i] : Corners.at[f][i][1];
        if (r.ao[k0] != r.ao[k1] || r.sun[k0] != r.sun[k1] || r.point[k0] != r.point[k1]) return false;
    }
    return true;
}
} // namespace

void ChunkMesher::Mesh(const ChunkSnapshot& s, ChunkMesh& out) const
{
    out.Clear();
    out.coord = s.coord;
    constexpr int N = ChunkSnapshot::Size;
    const auto& looks = _looks.looks;
    const std::uint16_t* types = s.Types();
    // Per-call tables: each type's shape, and which snapshot cells hide their neighbours' faces.
    // Types past the table (the last entry is never a look) read as air.
    constexpr std::size_t TableSize = 1024;
    std::array<VoxelShape, TableSize> shapeOf{};
    std::array<std::uint8_t, TableSize> solidOf{};
    const std::size_t known = std::min<std::size_t>(looks.size(), TableSize - 1);
    for (std::size_t i = 0; i < known; ++i)
    {
        shapeOf[i] = looks[i].shape;
        solidOf[i] = looks[i].shape == VoxelShape::Solid ? 1 : 0;
    }
    const auto shape = [&](std::uint16_t t) { return shapeOf[std::min<std::size_t>(t, TableSize - 1)]; };
    std::array<std::uint8_t, ChunkSnapshot::Cells> solid;
    for (int i = 0; i < ChunkSnapshot::Cells; ++i)
        solid[static_cast<std::size_t>(i)] = solidOf[std::min<std::size_t>(types[i], TableSize - 1)];
    constexpr int SY = ChunkSnapshot::Span * ChunkSnapshot::Span, SZ = ChunkSnapshot::Span;
    const std::uint8_t* suns = s.Suns();
    const std::uint8_t* points = s.Points();
    // Each face as offsets in the snapshot: the cell in front, and per corner the two side cells.
    struct FaceTable
    {
        int normal;
        int side1[4], side2[4];
    };
    FaceTable faces[6];
    constexpr int stride[3] = {1, SY, SZ};
    for (int f = 0; f < 6; ++f)
    {
        const FaceDef& fd = Faces[f];
        const int ta = fd.axis == 0 ? 1 : 0, tb = fd.axis == 2 ? 1 : 2;
        faces[f].normal = fd.sign * stride[fd.axis];
        for (int k = 0; k < 4; ++k)
        {
            const int* cc = fd.corners[k];
            faces[f].side1[k] = (cc[ta] ? 1 : -1) * stride[ta];
            faces[f].side2[k] = (cc[tb] ? 1 : -1) * stride[tb];
        }
    }

    thread_local FaceScratch scratch;
    for (int f = 0; f < 6; ++f)
    {
        for (unsigned layers = scratch.used[f]; layers != 0; layers &= layers - 1)
            scratch.found[f * 16 + std::countr_zero(layers)].clear();
        scratch.used[f] = 0;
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
                    // Two crossed quads in the cell, lit by the cell itself; never merged.
                    const int sun = s.Sun(x, y, z) * 17, pt = s.Point(x, y, z) * 17;
                    for (int diagonal = 0; diagonal < 2; ++diagonal)
                        for (int k = 0; k < 4; ++k)
                            out.cutout.push_back(
                                MeshVertex::Make(x, y, z, MeshVertex::CrossFace + diagonal, k, false, 3, look.side, sun, pt));
                    continue;
                }

                const std::uint8_t pass = look.shape == VoxelShape::Solid ? 0 : look.shape == VoxelShape::Water ? 2 : 1;
                const bool waterTopLowered = look.shape == VoxelShape::Water && types[here + SY] != type;
                const int cell[3] = {x, y, z};

                for (int f = 0; f < 6; ++f)
                {
                    const FaceTable& ft = faces[f];
                    const int ni = here + ft.normal;
                    if (solid[static_cast<std::size_t>(ni)]) continue;
                    const std::uint16_t nt = types[ni];
                    if ((look.shape == VoxelShape::Water || look.shape == VoxelShape::Glass) && nt == type) continue;
                    if (look.shape == VoxelShape::Water && f == 3 && shape(nt) != VoxelShape::None) continue;

                    const int axis = Faces[f].axis;
                    scratch.used[f] = static_cast<std::uint16_t>(scratch.used[f] | (1u << cell[axis]));
                    FoundFace& face = scratch.found[f * 16 + cell[axis]].emplace_back();
                    face.a = static_cast<std::uint8_t>(cell[AxisA(axis)]);
                    face.b = static_cast<std::uint8_t>(cell[AxisB(axis)]);
                    FaceRecord& r = face.record;
                    r.tile = f == 2 ? look.top : f == 3 ? look.bottom : look.side;
                    r.pass = pass;
                    r.lowered = waterTopLowered ? 1 : 0;
                    const int baseSun = suns[ni], basePoint = points[ni];
                    for (int k = 0; k < 4; ++k)
                    {
                        const int i1 = ni + ft.side1[k], i2 = ni + ft.side2[k], ic = i1 + ft.side2[k];
                        const bool o1 = solid[static_cast<std::size_t>(i1)] != 0;
                        const bool o2 = solid[static_cast<std::size_t>(i2)] != 0;
                        const bool oc = solid[static_cast<std::size_t>(ic)] != 0;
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
                        r.ao[k] = static_cast<std::uint8_t>(AmbientOcclusion(o1, o2, oc));
                        r.sun[k] = Smooth.at[count][sun];
                        r.point[k] = Smooth.at[count][pt];
                    }
                }
            }

    // Merge and emit, direction by direction, layer by layer: a face grows along a while the
    // next face is the same and the shading does not change along a, then the run grows along
    // b while the next row holds the same run and the shading does not change along b.
    std::vector<MeshVertex>* passes[3] = {&out.opaque, &out.cutout, &out.water};
    FaceRecord (&records)[16][16] = scratch.grid;
    std::uint16_t* rows = scratch.present;
    for (int key = 0; key < 96; ++key)
    {
        const std::vector<FoundFace>& faces = scratch.found[key];
        if (faces.empty()) continue;
        const int f = key / 16, layer = key % 16;
        const FaceDef& fd = Faces[f];
        const int axis = fd.axis, ta = AxisA(axis), tb = AxisB(axis);
        std::fill_n(rows, 16, std::uint16_t{0});
        for (const FoundFace& face : faces)
        {
            records[face.b][face.a] = face.record;
            rows[face.b] = static_cast<std::uint16_t>(rows[face.b] | (1u << face.a));
        }
        {
            for (int b = 0; b < 16; ++b)
                while (rows[b] != 0)
                {
                    const int a = std::countr_zero(static_cast<unsigned>(rows[b]));
                    const FaceRecord& r = records[b][a];
                    int w = 1, h = 1;
                    if (SameAlong(r, f, true))
                        while (a + w < 16 && (rows[b] >> (a + w) & 1u) && Same(records[b][a + w], r)) ++w;
                    const unsigned run = ((1u << w) - 1u) << a;
                    if (SameAlong(r, f, false))
                        for (; b + h < 16 && (rows[b + h] & run) == run; ++h)
                        {
                            bool same = true;
                            for (int i = a; i < a + w && same; ++i) same = Same(records[b + h][i], r);
                            if (!same) break;
                        }
                    for (int i = b; i < b + h; ++i) rows[i] = static_cast<std::uint16_t>(rows[i] & ~run);

                    MeshVertex v[4];
                    for (int k = 0; k < 4; ++k)
                    {
                        const int* cc = fd.corners[k];
                        int p[3];
                        p[axis] = layer + cc[axis];
                        p[ta] = a + cc[ta] * w;
                        p[tb] = b + cc[tb] * h;
                        v[k] = MeshVertex::Make(p[0], p[1], p[2], f, 0, r.lowered && cc[1] == 1, r.ao[k], r.tile, r.sun[k],
                                                r.point[k]);
                    }
                    // Split along the brighter diagonal: start at corner 1 when 1-3 is brighter than 0-2.
                    if (r.ao[0] + r.ao[2] < r.ao[1] + r.ao[3])
                    {
                        const MeshVertex first = v[0];
                        v[0] = v[1];
                        v[1] = v[2];
                        v[2] = v[3];
                        v[3] = first;
                    }
                    passes[r.pass]->insert(passes[r.pass]->end(), v, v + 4);
                }
        }
    }
}

} // namespace Render
