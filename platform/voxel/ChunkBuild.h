// One chunk being generated on a worker, with the worker's scratch state: the
// column table the painter reads, its generation counter, the biomes present,
// and everything the painter asks of the world. Nothing here touches the live
// world; what needs the main thread (summons, tree registrations) is queued
// and carried out when the chunk is swapped in.
#pragma once

#include "platform/voxel/Chunk.h"
#include "platform/voxel/SeededRandom.h"
#include "platform/voxel/WorldContent.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace Voxel
{

// One column of the chunk being painted (the painter's heightChunkData).
struct ColumnInfo
{
    int groundLevel = 0;
    float moisture = 0.0f;
    float temperature = 0.0f;
    int biome = -1;
};

struct TreeRequest
{
    glm::ivec3 root{0}; // the surface voxel the tree grows from
    int model = -1;
};

struct VegetationRequest
{
    glm::ivec3 cell{0};
    VoxelType type = AirVoxel;
};

struct SummonRequest
{
    std::string kind;
    glm::vec3 position{0.0f};
    float chance = 0.0f;
};

// The part of one tree that lies in this chunk, to register with the world's tree registry.
struct PlacedTree
{
    glm::ivec3 root{0};
    int model = -1;
    std::vector<std::uint16_t> voxels; // voxel indices in this chunk, in the model's order
};

class ChunkBuild
{
public:
    explicit ChunkBuild(const WorldContent& content) : content(&content), random(content.world.seed) {}

    // Starts a new chunk: empty cells, cleared requests, the chunk's own random stream.
    void Reset(const ChunkCoord& coord);

    ChunkCoord Coord() const { return chunk.Coord(); }
    glm::ivec3 Centre() const { return ChunkOrigin(chunk.Coord()) + glm::ivec3(8); }
    VoxelCell* Cells()
    {
        // The chunk being built is nobody else's: once made, its cells stay where they are.
        if (!_cells) _cells = chunk.Cells();
        return _cells;
    }
    // Writes a voxel of a type with the type's content and opacity and cleared flags.
    void SetVoxel(int index, VoxelType type);

    // What the painter asks of the world.
    void RequestTree(const glm::ivec3& root, int model) { trees.push_back({root, model}); }
    void RequestVegetationAbove(const glm::ivec3& cell, VoxelType type) { vegetationAbove.push_back({cell, type}); }
    void SummonMob(std::string kind, const glm::vec3& position, float chance)
    {
        summons.push_back({std::move(kind), position, chance});
    }

    const WorldContent* content;
    Chunk chunk;
    std::array<ColumnInfo, 256> heightChunkData{};
    // The highest top (ground or water, whichever is higher) among the columns, when the engine
    // filled them; Unknown otherwise. A chunk whose bottom lies above it is open sky.
    static constexpr int Unknown = std::numeric_limits<int>::max();
    int highestTop = Unknown;
    int generation = 0;
    // Per biome: the generation in which it was last present (the painter's biomeGeneration).
    std::vector<int> biomeGeneration;
    bool aboveSurface = false;
    // Set when only the painter's tree and vegetation requests are wanted (the chunk below
    // a chunk being built): a painter may then skip fills that request nothing.
    bool requestsOnly = false;
    SeededRandom random;
    std::vector<TreeRequest> trees;
    std::vector<VegetationRequest> vegetationAbove;
    std::vector<SummonRequest> summons;
    std::vector<PlacedTree> placedTrees;

private:
    VoxelCell* _cells = nullptr; // the chunk's cells once made
};

} // namespace Voxel
