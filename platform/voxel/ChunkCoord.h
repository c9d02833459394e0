// Chunk coordinates and the conversions between world positions, chunks and
// voxel indices. A chunk covers 16 world units per axis; chunk (0,0,0) spans
// [0,16) and its position (centre) is (8,8,8).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>

namespace Voxel
{

using ChunkCoord = glm::ivec3;

inline constexpr int ChunkSize = 16;
inline constexpr int ONE_Z_ROW = 16;
inline constexpr int ONE_Y_ROW = 256;
inline constexpr int ChunkVoxels = 4096;

inline int FloorDiv16(int v) { return v >> 4; } // arithmetic shift floors
inline int Mod16(int v) { return v & 15; }

inline int VoxelIndexOf(int x, int y, int z) { return x + z * ONE_Z_ROW + y * ONE_Y_ROW; }
inline glm::ivec3 LocalOf(int index) { return {index & 15, index >> 8, (index >> 4) & 15}; }

inline glm::ivec3 WorldCell(const glm::vec3& p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
            static_cast<int>(std::floor(p.z))};
}
inline ChunkCoord ChunkOfCell(const glm::ivec3& c) { return {FloorDiv16(c.x), FloorDiv16(c.y), FloorDiv16(c.z)}; }
inline int IndexOfCell(const glm::ivec3& c) { return VoxelIndexOf(Mod16(c.x), Mod16(c.y), Mod16(c.z)); }
inline glm::ivec3 ChunkOrigin(const ChunkCoord& c) { return c * ChunkSize; }
inline glm::vec3 ChunkCentre(const ChunkCoord& c) { return glm::vec3(c * ChunkSize) + glm::vec3(8.0f); }
inline glm::ivec3 CellOf(const ChunkCoord& chunk, int index) { return ChunkOrigin(chunk) + LocalOf(index); }

// 21 bits per axis, enough for ±16 million world units.
inline std::uint64_t ChunkKey(const ChunkCoord& c)
{
    constexpr std::uint64_t mask = (1ull << 21) - 1;
    return (static_cast<std::uint64_t>(c.x) & mask) | ((static_cast<std::uint64_t>(c.y) & mask) << 21) |
           ((static_cast<std::uint64_t>(c.z) & mask) << 42);
}

// Ordering used wherever results are applied "in chunk coordinate order".
inline bool ChunkLess(const ChunkCoord& a, const ChunkCoord& b)
{
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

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
