// The world save: one SQLite file holding up to two save points of a world,
// the current one and the previous one. A save point is the seed, the clock,
// one row per modified chunk (its cells as zstd-compressed planes, plus the
// tree index of every tree voxel as 32 bits), the root cell of every tree its
// voxels belong to, and one row per saved object with its string map; it is
// numbered by the generation of the game's save point it belongs to. A tree
// voxel of no tree (placed by the player, or saved while the game has no
// tree registry) is saved as an ordinary voxel with its own stored value,
// NoTree; only the leaves of a falling tree are left out.
//
// A save is one transaction, so a crash in the middle leaves the previous
// state. It replaces the current save point, and first moves it to the
// previous one when the other store of the game holds it too (the caller says
// which generations that store holds), so a kill between the two stores'
// commits always leaves one save point that both hold.
//
// Reading never needs write access to the folder. A file that is unusable as
// a save (not a database, damaged pages, a folder, a foreign layout) is moved
// aside next to itself, never deleted; rows that SQLite reads but that do not
// decode are skipped, and a copy of the file is left before anything can
// overwrite it. Every SQLite error is checked: a save that cannot be read
// whole is never taken for an empty one.
#pragma once

#include "platform/voxel/ChunkCoord.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Voxel
{

class World;
class Chunk;
class VoxelDefinitions;

enum class WorldSaveState
{
    Missing,     // no file at the path
    Readable,    // the file reads whole
    Unusable,    // the file itself is not a usable save (it is moved aside by Read and Save)
    Unavailable, // it cannot be read now for a reason that is not the file's (I/O, busy, a read-only
                 // folder with an unfinished write, a save point it does not hold); left as it is
};

// One save point of a file, as its meta rows say.
struct WorldSavePoint
{
    std::int64_t generation = 0; // 0 for saves written before save points were numbered
    std::optional<std::uint64_t> seed;
};

// What a save file holds, read without a world and without changing anything on disk.
struct WorldSaveInfo
{
    WorldSaveState state = WorldSaveState::Missing;
    std::string reason; // why it is not readable
    std::optional<WorldSavePoint> current;
    std::optional<WorldSavePoint> previous;

    bool Holds(std::int64_t generation) const
    {
        return (current && current->generation == generation) || (previous && previous->generation == generation);
    }
};

// One save point as read from a file: every row SQLite holds for it, not yet decoded.
struct SavedWorld
{
    struct ChunkRow
    {
        bool placeable = false; // coordinates that name a chunk
        ChunkCoord coord{0};
        std::string cells;
        std::string trees;
    };
    struct TreeRoot
    {
        glm::ivec3 cell{0};
        int tree = 0;
    };
    struct ObjectRow
    {
        std::string kind;
        glm::vec3 position{0.0f};
        std::optional<std::string> data;
    };

    std::filesystem::path file;
    int format = 1; // of the save point's meta rows
    WorldSavePoint point;
    std::optional<float> timeOfDay;
    std::vector<ChunkRow> chunks;
    std::vector<TreeRoot> roots;
    std::vector<ObjectRow> objects;
};

struct WorldSaveOptions
{
    // The generation of the save point written.
    std::int64_t generation = 0;
    // The generations the game's other store holds: the file's current save point is kept as
    // its previous one when it is one of these (and is not the one being written again).
    std::vector<std::int64_t> keepIfHeld;
};

struct WorldSaveResult
{
    bool ok = false;
    WorldSaveState state = WorldSaveState::Missing; // what the file was found to be (reads)
    std::string error;                              // why it failed, in words for a log line
    std::filesystem::path movedTo;                  // an unusable file found at the path went here
    std::filesystem::path copiedTo;                 // a copy of a file whose damaged rows were skipped
    int skippedRows = 0;
    WorldSaveInfo after; // the save points the file holds after a save
};

class WorldSave
{
public:
    // Writes the world as the save point options.generation.
    static WorldSaveResult Save(World& world, const std::string& path, const WorldSaveOptions& options = {});

    // What the file holds; nothing is moved or written.
    static WorldSaveInfo Inspect(const std::string& path);
    // Reads one save point (the current one when no generation is asked for) in full.
    static WorldSaveResult Read(const std::string& path, std::optional<std::int64_t> generation, SavedWorld& out);
    // Puts a save point read before streaming starts into the world: chunks, tree roots, trees
    // (registered through AddToTreeController, then the tree-counter rule), then objects.
    static WorldSaveResult Apply(World& world, const SavedWorld& saved);
    // Read, then Apply.
    static WorldSaveResult Load(World& world, const std::string& path,
                                std::optional<std::int64_t> generation = std::nullopt);

    // Cells of one chunk as stored: planes of type low and high bytes, content and opacity
    // (each as the difference from what its type says, so nearly all zero), and flags,
    // compressed together with a checksum. Light is not kept; it is recomputed when loaded.
    static std::string EncodeCells(const Chunk& chunk, const VoxelDefinitions& types);
    static bool DecodeCells(const std::string& blob, Chunk& into, const VoxelDefinitions& types);
};

} // namespace Voxel
