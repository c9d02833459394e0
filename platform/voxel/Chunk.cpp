#include "platform/voxel/Chunk.h"

#include <algorithm>
#include <cstring>

namespace Voxel
{

VoxelCell* Chunk::Cells()
{
    if (_cells && _shared)
    {
        // Someone reads the current cells: they keep them, the chunk writes a copy.
        _cells = std::shared_ptr<ChunkCells>(new ChunkCells(*_cells)); // from the pool
        _shared = false;
    }
    if (!_cells)
    {
        // Default-initialised: every cell is written just below, doubling a copied run (a
        // six-byte cell does not fill in wide stores on its own).
        _cells.reset(new ChunkCells);
        VoxelCell air;
        air.light = _uniformLight;
        VoxelCell* cells = _cells->cells.data();
        cells[0] = air;
        for (std::size_t n = 1; n < ChunkVoxels; n *= 2)
            std::memcpy(cells + n, cells, std::min<std::size_t>(n, ChunkVoxels - n) * sizeof(VoxelCell));
        const bool sky = (_uniformLight >> 4) == MaxLight;
        _cells->skyColumns.fill(sky ? ~0ull : 0ull);
    }
    _cells->faceLight.fill(UnevenFace); // whoever asks for writable cells may change them
    return _cells->cells.data();
}

void Chunk::SummariseFaces()
{
    if (!_cells) return;
    constexpr int strides[3] = {1, ONE_Y_ROW, ONE_Z_ROW};
    const VoxelCell* cells = _cells->cells.data();
    for (int face = 0; face < 6; ++face)
    {
        const int axis = face / 2;
        const int base = (face % 2 == 0 ? 15 : 0) * strides[axis];
        const int sa = strides[(axis + 1) % 3], sb = strides[(axis + 2) % 3];
        const std::uint8_t first = cells[base].light;
        bool even = true;
        for (int a = 0; a < 16 && even; ++a)
            for (int b = 0; b < 16; ++b)
                if (cells[base + a * sa + b * sb].light != first)
                {
                    even = false;
                    break;
                }
        _cells->faceLight[static_cast<std::size_t>(face)] = even ? first : UnevenFace;
    }
}

void Chunk::CompactIfEmpty()
{
    if (!_cells) return;
    const auto& cells = _cells->cells;
    const std::uint8_t light = cells[0].light;
    for (const auto& c : cells)
        if (c.type != AirVoxel || c.light != light || c.flags != 0) return;
    _uniformLight = light;
    _cells.reset();
    _shared = false;
}

bool Chunk::IsSkyColumn(int column) const
{
    if (!_cells) return (_uniformLight >> 4) == MaxLight;
    return (_cells->skyColumns[static_cast<std::size_t>(column >> 6)] >> (column & 63)) & 1u;
}

void Chunk::SetSkyColumn(int column, bool open)
{
    Cells();
    auto& word = _cells->skyColumns[static_cast<std::size_t>(column >> 6)];
    const std::uint64_t bit = 1ull << (column & 63);
    word = open ? (word | bit) : (word & ~bit);
}

} // namespace Voxel
