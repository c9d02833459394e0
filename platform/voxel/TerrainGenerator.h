// The engine's terrain generator. It owns the world's noise and answers, for
// every column, the ground height, the moisture and the biome; PaintChunk
// turns those into cells. Games derive from it and paint their own way. All
// operations are const after Init, so any number of workers can share one.
#pragma once

#include "platform/voxel/ChunkBuild.h"
#include "platform/voxel/Noise.h"
#include "platform/voxel/WorldContent.h"

namespace Voxel
{

class TerrainGenerator
{
public:
    TerrainGenerator() = default;
    virtual ~TerrainGenerator() = default;
    TerrainGenerator(const TerrainGenerator&) = delete;
    TerrainGenerator& operator=(const TerrainGenerator&) = delete;

    // Seeds the noise from the world's seed; derived generators build their tables here.
    virtual void Init(const WorldContent& content);

    // The column at world (wx, wz): ground level, moisture, temperature and biome.
    ColumnInfo Column(int wx, int wz) const;
    // The slow fields (moisture, temperature, mountain mask, the two slowest octaves of the
    // height) are sampled every 4 cells and
    // interpolated between: they change over hundreds of cells, and this saves most samples.
    static constexpr int LatticeStep = 4;
    // Fills the build's column table for the chunk's 256 columns.
    void FillColumns(ChunkBuild& build) const;
    // The same for the columns of any chunk (x + z * 16).
    void FillColumns(const ChunkCoord& chunk, std::array<ColumnInfo, 256>& columns) const;
    // Paints one chunk from its column table; true when at least one column was painted.
    virtual bool PaintChunk(ChunkBuild& build) const;

    const WorldContent& Content() const { return *_content; }

private:
    struct Slow
    {
        float moisture, temperature, mask, hills; // hills: the two slowest height octaves
    };
    Slow SlowAt(int lx, int lz) const; // at lattice point (lx, lz) * LatticeStep
    ColumnInfo Finish(int wx, int wz, const Slow& slow) const;

    const WorldContent* _content = nullptr;
    Noise _height;
    Noise _mountains;
    Noise _moisture;
    Noise _temperature;
    float _heightNorm = 1.0f; // Noise::FractalNorm of the height's octaves
};

} // namespace Voxel
