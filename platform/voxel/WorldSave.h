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
    // Cells of one chunk as stored (type low and high bytes, content, opacity and flag planes),
    // compressed; light is not kept, it is recomputed when loaded.
    static std::string EncodeCells(const class Chunk& chunk);
    static bool DecodeCells(const std::string& blob, class Chunk& into, std::size_t typeCount);
};

} // namespace Voxel
