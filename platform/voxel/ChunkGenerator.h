// The generation pipeline for one chunk, a pure function of the world content
// and the chunk coordinates: columns, the painter, the trees and vegetation
// that reach into the chunk (from its own requests and from those of the chunk
// below), then light of the chunk on its own. Safe to call from any number of
// threads at once; each thread keeps its own scratch state.
#pragma once

#include "platform/voxel/ChunkBuild.h"
#include "platform/voxel/TerrainGenerator.h"

#include <memory>
#include <vector>

namespace Voxel
{

struct ChunkResult
{
    ChunkCoord coord{0};
    Chunk chunk;
    bool painted = false;
    std::vector<PlacedTree> trees;
    std::vector<SummonRequest> summons;
};

class ChunkGenerator
{
public:
    ChunkGenerator(const WorldContent& content, const TerrainGenerator& generator);

    ChunkResult Generate(const ChunkCoord& coord) const;

    const TerrainGenerator& Generator() const { return *_generator; }

private:
    struct Scratch;
    Scratch& ThreadScratch() const;

    const WorldContent* _content;
    const TerrainGenerator* _generator;
    std::uint64_t _id;
};

} // namespace Voxel
