// The world save: one SQLite file with the seed, one row per modified chunk
// (its cells as zstd-compressed planes, plus the tree index of every tree
// voxel as 32 bits) and one row per saved object with its string map. A save
// is one transaction, so a crash in the middle leaves the previous save.
#pragma once

#include <string>

namespace Voxel
{

class World;

class WorldSave
{
public:
    static bool Save(World& world, const std::string& path);
    static bool Load(World& world, const std::string& path);
    // Cells of one chunk as stored: planes of type low and high bytes, content and opacity
    // (each as the difference from what its type says, so nearly all zero), and flags,
    // compressed together. Light is not kept; it is recomputed when loaded.
    static std::string EncodeCells(const class Chunk& chunk, const class VoxelDefinitions& types);
    static bool DecodeCells(const std::string& blob, class Chunk& into, const class VoxelDefinitions& types);
};

} // namespace Voxel
