// A 16 x 16 x 16 block of cells, indexed x + z*16 + y*256. A chunk that holds
// only air keeps no cell array at all, just one uniform light byte, so the
// sky above the terrain costs a few dozen bytes per chunk. Writing anything
// but air (or an uneven light) into such a chunk allocates its cells.
//
// The cell array can be shared, read-only, with other threads (Share: a
// mesher's view of the chunk as it is now). The chunk never writes a shared
// array: its next write copies the cells first, so what was shared stays as
// it was for as long as anyone holds it, and an unshared chunk pays nothing.
#pragma once

#include "platform/voxel/CellPool.h"
#include "platform/voxel/ChunkCoord.h"
#include "platform/voxel/VoxelCell.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Voxel
{

// The cell array of a non-empty chunk and, beside it, which columns receive
// the full sky at the chunk's top face when the chunk above is not loaded.
struct ChunkCells
{
    std::array<VoxelCell, ChunkVoxels> cells;
    std::array<std::uint64_t, 4> skyColumns{}; // bit c: column c (x + z*16) is open to the sky
    // Per face (+x, -x, +y, -y, +z, -z): the light byte every cell of the face's layer holds,
    // or Chunk::UnevenFace (different, or not known since the cells were last written).
    std::array<std::uint16_t, 6> faceLight{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

    // From the process's cell pool (CellPool.h), whichever thread makes or frees them.
    static void* operator new(std::size_t size) { return CellPool::Allocate(size); }
    static void operator delete(void* block) noexcept { CellPool::Free(block); }
};
static_assert(sizeof(ChunkCells) <= CellPool::BlockSize && alignof(ChunkCells) <= 64);

class Chunk
{
public:
    Chunk() = default;
    explicit Chunk(ChunkCoord coord) : _coord(coord) {}
    Chunk(Chunk&&) = default;
    Chunk& operator=(Chunk&&) = default;
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    ChunkCoord Coord() const { return _coord; }
    // The chunk position is its centre.
    glm::vec3 Position() const { return ChunkCentre(_coord); }

    bool HasCells() const { return _cells != nullptr; }
    VoxelCell Get(int index) const
    {
        if (_cells) return _cells->cells[static_cast<std::size_t>(index)];
        VoxelCell air;
        air.light = _uniformLight;
        return air;
    }
    VoxelType TypeAt(int index) const { return _cells ? _cells->cells[static_cast<std::size_t>(index)].type : AirVoxel; }
    // Writable cells, allocating them (air with the uniform light) on first use, copying them
    // first when they are shared.
    VoxelCell* Cells();
    const VoxelCell* CellsIfAny() const { return _cells ? _cells->cells.data() : nullptr; }
    // The cells as they are now, for reading on any thread while the chunk goes on changing
    // (null for a chunk without cells: it is all air with UniformLight()).
    std::shared_ptr<const ChunkCells> Share() const
    {
        _shared = _cells != nullptr;
        return _cells;
    }
    const ChunkCells* Storage() const { return _cells.get(); }
    ChunkCells* Storage()
    {
        if (_cells) Cells();
        return _cells.get();
    }
    void SetStorage(std::unique_ptr<ChunkCells> cells)
    {
        _cells = std::move(cells);
        _shared = false;
    }
    // Frees the cell array when every cell is air with the same light.
    void CompactIfEmpty();

    // The light byte every cell of a face's layer holds (faces +x, -x, +y, -y, +z, -z), or
    // UnevenFace. Known after SummariseFaces until the cells are next written (Cells()).
    static constexpr std::uint16_t UnevenFace = 0xFFFF;
    std::uint16_t FaceLight(int face) const { return _cells ? _cells->faceLight[static_cast<std::size_t>(face)] : _uniformLight; }
    void SummariseFaces();

    bool IsSkyColumn(int column) const;
    void SetSkyColumn(int column, bool open);

    std::uint8_t UniformLight() const { return _uniformLight; }
    void SetUniformLight(std::uint8_t light) { _uniformLight = light; }

    // The chunk was changed by play (placed, destroyed, set): it is kept and saved.
    bool IsModified() const { return _modified; }
    void SetModified(bool value) { _modified = value; }
    // The painter's flag: some column of this chunk reaches the surface or lies above it.
    bool IsAboveSurface() const { return _aboveSurface; }
    void SetAboveSurface(bool value) { _aboveSurface = value; }
    // Cells changed by play since the chunk was generated or loaded.
    std::uint32_t ChangedVoxels() const { return _changedVoxels; }
    void AddChangedVoxel() { ++_changedVoxels; }
    void SetChangedVoxels(std::uint32_t n) { _changedVoxels = n; }

private:
    ChunkCoord _coord{0};
    std::uint32_t _changedVoxels = 0;
    std::uint8_t _uniformLight = PackLight(MaxLight, 0);
    bool _modified = false;
    bool _aboveSurface = false;
    mutable bool _shared = false; // _cells is held elsewhere too: copy before writing
    std::shared_ptr<ChunkCells> _cells;
};

} // namespace Voxel
