// The generation pipeline for one chunk, a pure function of the world content
// and the chunk coordinates: columns, the painter, the trees and vegetation
// that reach into the chunk (from its own requests and from those of the chunk
// below), then light of the chunk on its own. Safe to call from any number of
// threads at once; each thread keeps its own scratch state. The chunks of a
// column share its column table, so a column's noise is computed once however
// many of its chunks are asked for together, and a chunk takes what grows
// into it from the chunk below from that chunk's own painting when both are
// generated together.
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
    // Chunks of one column (same x and z), the column's noise computed once for all of them.
    // Each result is the one Generate gives for its chunk; results come in the given order.
    std::vector<ChunkResult> GenerateColumn(const std::vector<ChunkCoord>& chunks) const;

    const TerrainGenerator& Generator() const { return *_generator; }

private:
    struct Scratch;
    Scratch& ThreadScratch() const;
    // One chunk from the columns in the scratch (filled for its column).
    ChunkResult GenerateFromColumns(Scratch& s, const ChunkCoord& coord) const;

    const WorldContent* _content;
    const TerrainGenerator* _generator;
    std::uint64_t _id;
};

} // namespace Voxel
