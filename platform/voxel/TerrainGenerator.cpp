/*
 * Works out ground height, climate and biome for world columns and paints chunks from them. Slowly
 * changing values are sampled on a coarse lattice and blended between its points, then the finer
 * height octaves are added per column. Init comes first, as the other methods read the content and
 * noises it sets. FillColumns stores a chunk's columns in the build and PaintChunk reads them
 * there, so the columns must be filled before painting.
 */
#include "platform/voxel/TerrainGenerator.h"

#include <algorithm>
#include <cmath>

namespace Voxel
{

void TerrainGenerator::Init(const WorldContent& content)
{
    // Only the address is kept, so content must outlive its use here; a changed seed or octave
    // count needs another Init.
    _content = &content;
    const std::uint64_t seed = content.world.seed;
    // Neighbouring world seeds share no noise: seed 1 takes 4 to 7, seed 2 takes 8 to 11.
    _height = Noise(seed * 4 + 0);
    _mountains = Noise(seed * 4 + 1);
    _moisture = Noise(seed * 4 + 2);
    _temperature = Noise(seed * 4 + 3);
    _heightNorm = Noise::FractalNorm(content.world.heightOctaves);
}

TerrainGenerator::Slow TerrainGenerator::SlowAt(int lx, int lz) const
{
    const auto& w = _content->world;
    const float x = static_cast<float>(lx * LatticeStep), z = static_cast<float>(lz * LatticeStep);
    Slow s;
    s.moisture = 0.5f + 0.75f * _moisture.Fractal2D(x / w.moistureScale, z / w.moistureScale, 2);
    s.temperature = 0.5f + 0.75f * _temperature.Fractal2D(x / w.temperatureScale, z / w.temperatureScale, 2);
    const float m = _mountains.Sample2D(x / (w.heightScale * 5.0f), z / (w.heightScale * 5.0f));
    // Zero up to m = 0.05, then rising to 1 near 0.38; m = 0.25 gives 0.6.
    s.mask = std::clamp((m - 0.05f) * 3.0f, 0.0f, 1.0f);
    // Capped at heightOctaves so the sum holds no octave that _heightNorm leaves out.
    s.hills = _height.Octaves2D(x / w.heightScale, z / w.heightScale, 0, std::min(2, w.heightOctaves));
    return s;
}

ColumnInfo TerrainGenerator::Finish(int wx, int wz, const Slow& slow) const
{
    const auto& w = _content->world;
    const float x = static_cast<float>(wx), z = static_cast<float>(wz);
    const float h = (slow.hills + _height.Octaves2D(x / w.heightScale, z / w.heightScale, 2, w.heightOctaves)) / _heightNorm;
    // Mountain ranges: a slow mask that lifts and roughens the hills where it is high.
    const float mask = slow.mask;
    // The squared mask eases the ranges in: with h = 0.5 and mask = 0.5 the bracket is 0.5 + 0.25
    // * 2 = 1, one full amplitude above the base.
    const float ground = w.baseHeight + w.heightAmplitude * (h + mask * mask * (1.2f + 1.6f * h));
    ColumnInfo c;
    c.groundLevel = std::clamp(static_cast<int>(std::floor(ground)), w.minHeight, w.maxHeight);
    c.moisture = std::clamp(slow.moisture, 0.0f, 1.0f);
    // Cooling starts one amplitude above the base height and takes 0.01 per voxel, so 30 voxels
    // higher costs 0.3.
    const float altitude = std::max(0.0f, ground - w.baseHeight - w.heightAmplitude) * 0.01f;
    c.temperature = std::clamp(slow.temperature - altitude, 0.0f, 1.0f);
    c.biome = w.defaultBiome;
    // Bounds are inclusive and the first match wins, so the order of the biomes settles overlaps;
    // with no match the default stays.
    for (const auto& b : _content->biomes)
        if (c.moisture >= b.moistureMin && c.moisture <= b.moistureMax && c.temperature >= b.temperatureMin &&
            c.temperature <= b.temperatureMax)
        {
            c.biome = b.index;
            break;
        }
    return c;
}

ColumnInfo TerrainGenerator::Column(int wx, int wz) const
{
    const int lx = FloorDiv(wx, LatticeStep), lz = FloorDiv(wz, LatticeStep);
    const float fx = static_cast<float>(wx - lx * LatticeStep) / LatticeStep;
    const float fz = static_cast<float>(wz - lz * LatticeStep) / LatticeStep;
    const Slow a = SlowAt(lx, lz), b = SlowAt(lx + 1, lz), c = SlowAt(lx, lz + 1), d = SlowAt(lx + 1, lz + 1);
    auto mix = [&](float Slow::*f) {
        const float top = a.*f + (b.*f - a.*f) * fx, bottom = c.*f + (d.*f - c.*f) * fx;
        return top + (bottom - top) * fz;
    };
    return Finish(wx, wz, Slow{mix(&Slow::moisture), mix(&Slow::temperature), mix(&Slow::mask), mix(&Slow::hills)});
}

void TerrainGenerator::FillColumns(ChunkBuild& build) const { FillColumns(build.Coord(), build.heightChunkData); }

void TerrainGenerator::FillColumns(const ChunkCoord& chunk, std::array<ColumnInfo, 256>& columns) const
{
    const glm::ivec3 o = ChunkOrigin(chunk);
    // One point more than there are cells, since the last cell blends toward the chunk's far edge.
    // LatticeStep must divide 16: a step of 4 gives 5 points.
    constexpr int N = 16 / LatticeStep + 1;
    const int lx0 = FloorDiv(o.x, LatticeStep), lz0 = FloorDiv(o.z, LatticeStep);
    Slow lattice[N][N];
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) lattice[j][i] = SlowAt(lx0 + i, lz0 + j);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
        {
            const int i = x / LatticeStep, j = z / LatticeStep;
            const float fx = static_cast<float>(x % LatticeStep) / LatticeStep;
            const float fz = static_cast<float>(z % LatticeStep) / LatticeStep;
            const Slow &a = lattice[j][i], &b = lattice[j][i + 1], &c = lattice[j + 1][i], &d = lattice[j + 1][i + 1];
            auto mix = [&](float Slow::*f) {
                const float top = a.*f + (b.*f - a.*f) * fx, bottom = c.*f + (d.*f - c.*f) * fx;
                return top + (bottom - top) * fz;
            };
            columns[static_cast<std::size_t>(x + z * 16)] =
                Finish(o.x + x, o.z + z,
                       Slow{mix(&Slow::moisture), mix(&Slow::temperature), mix(&Slow::mask), mix(&Slow::hills)});
        }
}

bool TerrainGenerator::PaintChunk(ChunkBuild& build) const
{
    // Plain layers: the biome's top voxel, its underground voxel below, water up to the water level.
    const auto& w = _content->world;
    const int b = ChunkOrigin(build.Coord()).y;
    const int water = w.EffectiveWaterLevel();
    bool painted = false;
    for (int c = 0; c < 256; ++c)
    {
        const ColumnInfo& col = build.heightChunkData[static_cast<std::size_t>(c)];
        const int top = std::max(col.groundLevel, water);
        if (top < b)
        {
            build.aboveSurface = true;
            continue;
        }
        const int biomeIndex = col.biome >= 0 ? col.biome : w.defaultBiome;
        if (biomeIndex < 0) continue;
        const auto& biome = _content->biomes[static_cast<std::size_t>(biomeIndex)];
        // Starts at the surface or the chunk's top layer, whichever is lower: with b = 32 and top
        // = 40, y runs from 8 down to 0.
        for (int y = std::min(top - b, 15); y >= 0; --y)
        {
            const int wy = b + y;
            VoxelType t = wy > col.groundLevel ? w.waterVoxel : (wy == col.groundLevel ? biome.voxelTop : biome.voxelDirt);
            // Bedrock replaces even the surface voxel where the ground is clamped to minHeight;
            // air as the bedrock voxel turns this off.
            if (wy <= w.minHeight && w.bedrockVoxel != AirVoxel) t = w.bedrockVoxel;
            if (t != AirVoxel) build.SetVoxel(c + y * ONE_Y_ROW, t);
        }
        // A surface in the chunk's very top layer, top - b = 15, still counts.
        if (top - b < 16) build.aboveSurface = true;
        painted = true;
    }
    build.chunk.SetAboveSurface(build.aboveSurface);
    return painted;
}

} // namespace Voxel
