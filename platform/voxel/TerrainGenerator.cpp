#include "platform/voxel/TerrainGenerator.h"

#include <algorithm>
#include <cmath>

namespace Voxel
{

void TerrainGenerator::Init(const WorldContent& content)
{
    _content = &content;
    const std::uint64_t seed = content.world.seed;
    _height = Noise(seed * 4 + 0);
    _mountains = Noise(seed * 4 + 1);
    _moisture = Noise(seed * 4 + 2);
    _temperature = Noise(seed * 4 + 3);
}

ColumnInfo TerrainGenerator::Column(int wx, int wz) const
{
    const auto& w = _content->world;
    const float x = static_cast<float>(wx), z = static_cast<float>(wz);
    const float h = _height.Fractal2D(x / w.heightScale, z / w.heightScale, w.heightOctaves);
    // Mountain ranges: a slow mask that lifts and roughens the hills where it is high.
    const float m = _mountains.Sample2D(x / (w.heightScale * 5.0f), z / (w.heightScale * 5.0f));
    const float mask = std::clamp((m - 0.05f) * 3.0f, 0.0f, 1.0f);
    const float ground = w.baseHeight + w.heightAmplitude * (h + mask * mask * (1.2f + 1.6f * h));
    ColumnInfo c;
    c.groundLevel = std::clamp(static_cast<int>(std::floor(ground)), w.minHeight, w.maxHeight);
    c.moisture = std::clamp(0.5f + 0.75f * _moisture.Fractal2D(x / w.moistureScale, z / w.moistureScale, 2), 0.0f, 1.0f);
    const float altitude = std::max(0.0f, ground - w.baseHeight - w.heightAmplitude) * 0.01f;
    c.temperature =
        std::clamp(0.5f + 0.75f * _temperature.Fractal2D(x / w.temperatureScale, z / w.temperatureScale, 2) - altitude,
                   0.0f, 1.0f);
    c.biome = w.defaultBiome;
    for (const auto& b : _content->biomes)
        if (c.moisture >= b.moistureMin && c.moisture <= b.moistureMax && c.temperature >= b.temperatureMin &&
            c.temperature <= b.temperatureMax)
        {
            c.biome = b.index;
            break;
        }
    return c;
}

void TerrainGenerator::FillColumns(ChunkBuild& build) const
{
    const glm::ivec3 o = ChunkOrigin(build.Coord());
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) build.heightChunkData[static_cast<std::size_t>(x + z * 16)] = Column(o.x + x, o.z + z);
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
        for (int y = std::min(top - b, 15); y >= 0; --y)
        {
            const int wy = b + y;
            VoxelType t = wy > col.groundLevel ? w.waterVoxel : (wy == col.groundLevel ? biome.voxelTop : biome.voxelDirt);
            if (wy <= w.minHeight && w.bedrockVoxel != AirVoxel) t = w.bedrockVoxel;
            if (t != AirVoxel) build.SetVoxel(c + y * ONE_Y_ROW, t);
        }
        if (top - b < 16) build.aboveSurface = true;
        painted = true;
    }
    build.chunk.SetAboveSurface(build.aboveSurface);
    return painted;
}

} // namespace Voxel
