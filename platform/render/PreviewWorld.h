// A small generated world the client shows until a game scene gives it the
// voxel world: rolling grass hills, sand at the water's edge, stone and ores
// below, oak, birch and spruce trees, tall grass and flowers, a few torches
// near the start. Light is simple (sun by depth below the open sky, torch
// light spread by a flood fill) but the cells it hands the mesher have the
// world's layout, so the renderer works on it exactly as on the real world.
#pragma once

#include "platform/render/IChunkSource.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/VoxelLook.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Render
{

class PreviewWorld : public IChunkSource
{
public:
    PreviewWorld(std::uint64_t seed, VoxelLookTable& looks, TextureAtlas& atlas);

    static constexpr int Height = 64; // chunks 0..3 high

    // Generates every chunk column within radius chunks of the column holding (wx, wz).
    void EnsureAround(int wx, int wz, int radius);
    // Lights the torches (after EnsureAround, so their light crosses chunk borders).
    void Relight();

    bool IsReady(const ChunkCoord& coord) const override;
    void Snapshot(const ChunkCoord& coord, ChunkSnapshot& out) const override;

    std::uint16_t Get(int wx, int wy, int wz) const;
    void Set(int wx, int wy, int wz, std::uint16_t type);
    int SurfaceY(int wx, int wz) const; // the y of the first open cell above the ground
    std::vector<ChunkCoord> Chunks() const;

private:
    struct Column
    {
        std::vector<std::uint16_t> types; // 16 x 16 x Height, x + z*16 + y*256
        std::vector<std::uint8_t> sun, point;
    };
    Column* ColumnAt(int cx, int cz);
    const Column* ColumnAt(int cx, int cz) const;
    void Generate(int cx, int cz, Column& column);
    void LightSun(Column& column);
    float Ground(int wx, int wz) const;

    std::uint64_t _seed;
    VoxelLookTable& _looks;
    std::map<std::pair<int, int>, std::unique_ptr<Column>> _columns;
    std::uint16_t _stone, _dirt, _grassBlock, _sand, _water, _gravel, _grass, _torch, _bedrock;
    std::uint16_t _ores[4];
    std::uint16_t _logs[3], _leaves[3], _flowers[2];
};

} // namespace Render
