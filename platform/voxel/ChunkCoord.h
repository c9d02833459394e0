// Chunk coordinates and the conversions between world cells, chunks and
// voxel indices. A chunk covers 16 world units per axis; chunk (0,0,0) spans
// [0,16) and its position (centre) is (8,8,8). ChunkCoord is the one type for
// a chunk's place everywhere (world, save, meshing, drawing); cells and
// offsets stay glm::ivec3, so a cell cannot be passed where a chunk is meant.
#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>

namespace Voxel
{

inline constexpr int ChunkSize = 16;
inline constexpr int ONE_Z_ROW = 16;
inline constexpr int ONE_Y_ROW = 256;
inline constexpr int ChunkVoxels = 4096;

// a / b rounded towards minus infinity (b != 0; the quotient must fit an int). A constant
// power-of-two divisor becomes an arithmetic shift.
constexpr int FloorDiv(int a, int b)
{
    if (b > 0 && (b & (b - 1)) == 0) return a >> std::countr_zero(static_cast<unsigned>(b));
    const int q = a / b;
    return q - ((a % b != 0) & ((a < 0) != (b < 0)));
}

inline int Mod16(int v) { return v & 15; }

struct ChunkCoord
{
    int x = 0, y = 0, z = 0;

    // Ordered by x, then y, then z: the order wherever results are applied "in chunk
    // coordinate order".
    friend constexpr bool operator==(const ChunkCoord&, const ChunkCoord&) = default;
    friend constexpr auto operator<=>(const ChunkCoord&, const ChunkCoord&) = default;
    // The chunk d chunks away along each axis.
    constexpr ChunkCoord operator+(const glm::ivec3& d) const { return {x + d.x, y + d.y, z + d.z}; }
    constexpr ChunkCoord operator-(const glm::ivec3& d) const { return {x - d.x, y - d.y, z - d.z}; }
};

inline int VoxelIndexOf(int x, int y, int z) { return x + z * ONE_Z_ROW + y * ONE_Y_ROW; }
inline glm::ivec3 LocalOf(int index) { return {index & 15, index >> 8, (index >> 4) & 15}; }

inline glm::ivec3 WorldCell(const glm::vec3& p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
            static_cast<int>(std::floor(p.z))};
}
constexpr ChunkCoord ChunkOfCell(const glm::ivec3& c)
{
    return {FloorDiv(c.x, ChunkSize), FloorDiv(c.y, ChunkSize), FloorDiv(c.z, ChunkSize)};
}
inline int IndexOfCell(const glm::ivec3& c) { return VoxelIndexOf(Mod16(c.x), Mod16(c.y), Mod16(c.z)); }
// The chunk's lowest cell on every axis.
constexpr glm::ivec3 ChunkOrigin(const ChunkCoord& c) { return {c.x * ChunkSize, c.y * ChunkSize, c.z * ChunkSize}; }
inline glm::vec3 ChunkCentre(const ChunkCoord& c) { return glm::vec3(ChunkOrigin(c)) + glm::vec3(8.0f); }
inline glm::ivec3 CellOf(const ChunkCoord& chunk, int index) { return ChunkOrigin(chunk) + LocalOf(index); }

// Squared distance between two chunks' columns (x and z), in chunks, in 64 bits: exact for
// any two chunks of the world.
constexpr std::int64_t ColumnDistanceSquared(const ChunkCoord& a, const ChunkCoord& b)
{
    const std::int64_t dx = static_cast<std::int64_t>(a.x) - b.x, dz = static_cast<std::int64_t>(a.z) - b.z;
    return dx * dx + dz * dz;
}

// 21 bits per axis, enough for ±16 million world units.
inline std::uint64_t ChunkKey(const ChunkCoord& c)
{
    constexpr std::uint64_t mask = (1ull << 21) - 1;
    return (static_cast<std::uint64_t>(c.x) & mask) | ((static_cast<std::uint64_t>(c.y) & mask) << 21) |
           ((static_cast<std::uint64_t>(c.z) & mask) << 42);
}
// The same packing for a cell: distinct for cells within ±2^20 of the origin on each axis.
inline std::uint64_t CellKey(const glm::ivec3& c) { return ChunkKey({c.x, c.y, c.z}); }

inline bool ChunkLess(const ChunkCoord& a, const ChunkCoord& b) { return a < b; }

struct ChunkKeyHash
{
    std::size_t operator()(std::uint64_t k) const
    {
        k ^= k >> 29;
        k *= 0xBF58476D1CE4E5B9ull;
        k ^= k >> 32;
        return static_cast<std::size_t>(k);
    }
};

} // namespace Voxel
