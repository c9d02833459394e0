// A copy of one chunk and the one-cell border of its neighbours: all a
// meshing worker reads. The main thread fills it from the world and hands it
// over; the worker never sees live world state. Cells are addressed in chunk
// coordinates from -1 to 16 on each axis (the border included), stored in the
// world's order (x, then z, then y).
#pragma once

#include "platform/voxel/ChunkCoord.h"

#include <array>
#include <cstdint>

namespace Render
{

// Chunks are placed by the world's own coordinates.
using Voxel::ChunkCoord;

class ChunkSnapshot
{
public:
    static constexpr int Size = 16;
    static constexpr int Span = Size + 2;
    static constexpr int Cells = Span * Span * Span;

    ChunkCoord coord;

    // Starts as air in full sunlight.
    ChunkSnapshot() { _sun.fill(15); }

    static constexpr int Index(int x, int y, int z) { return (x + 1) + (z + 1) * Span + (y + 1) * Span * Span; }
    static constexpr bool InRange(int x, int y, int z)
    {
        return x >= -1 && x <= Size && y >= -1 && y <= Size && z >= -1 && z <= Size;
    }

    std::uint16_t Type(int x, int y, int z) const { return _type[Index(x, y, z)]; }
    std::uint8_t Sun(int x, int y, int z) const { return _sun[Index(x, y, z)]; }
    std::uint8_t Point(int x, int y, int z) const { return _point[Index(x, y, z)]; }

    void Set(int x, int y, int z, std::uint16_t type, std::uint8_t sun = 15, std::uint8_t point = 0)
    {
        const int i = Index(x, y, z);
        _type[i] = type;
        _sun[i] = sun;
        _point[i] = point;
    }
    // Every cell, border included.
    void Fill(std::uint16_t type, std::uint8_t sun = 15, std::uint8_t point = 0)
    {
        _type.fill(type);
        _sun.fill(sun);
        _point.fill(point);
    }
    // Raw rows for fast filling: the index of (x, y, z) is Index(x, y, z).
    std::uint16_t* Types() { return _type.data(); }
    std::uint8_t* Suns() { return _sun.data(); }
    std::uint8_t* Points() { return _point.data(); }
    const std::uint16_t* Types() const { return _type.data(); }
    const std::uint8_t* Suns() const { return _sun.data(); }
    const std::uint8_t* Points() const { return _point.data(); }

private:
    std::array<std::uint16_t, Cells> _type{};
    std::array<std::uint8_t, Cells> _sun{};
    std::array<std::uint8_t, Cells> _point{};
};

} // namespace Render
