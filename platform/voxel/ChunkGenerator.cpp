#include "platform/voxel/ChunkGenerator.h"

#include "platform/voxel/LightEngine.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace Voxel
{

struct ChunkGenerator::Scratch
{
    explicit Scratch(const WorldContent& content) : build(content), below(content), light(content.voxels) {}
    std::uint64_t owner = 0;
    ChunkBuild build;
    ChunkBuild below;
    LightEngine light;
    // The column table of the column being generated, and its extremes.
    std::array<ColumnInfo, 256> columns{};
    int lowestGround = 0, highestGround = 0, lowestTop = 0, highestTop = 0;
    // Once a column table (its own function, so profiles show what a column costs).
    [[gnu::noinline]] void Summarise(int water);
    // What the last chunk generated asked of the chunk above it (its tree and vegetation
    // requests), valid for the chunk above `requester` in this column.
    bool haveRequests = false;
    ChunkCoord requester{0};
    std::vector<TreeRequest> requestedTrees;
    std::vector<VegetationRequest> requestedVegetation;
};

void ChunkGenerator::Scratch::Summarise(int water)
{
    lowestGround = lowestTop = std::numeric_limits<int>::max();
    highestGround = highestTop = std::numeric_limits<int>::min();
    for (const auto& col : columns)
    {
        lowestGround = std::min(lowestGround, col.groundLevel);
        highestGround = std::max(highestGround, col.groundLevel);
        const int top = std::max(col.groundLevel, water);
        lowestTop = std::min(lowestTop, top);
        highestTop = std::max(highestTop, top);
    }
}

namespace
{
std::atomic<std::uint64_t> g_nextGeneratorId{1};

// Places the part of each requested tree that lies in the chunk. A tree voxel takes an
// empty cell, a vegetation cell, or (a log) a leaf cell; whatever else is there stays.
void PlaceTrees(ChunkBuild& build, const std::vector<TreeRequest>& requests, std::vector<PlacedTree>& placed,
                bool shadeSky)
{
    const auto& content = *build.content;
    const ChunkCoord coord = build.Coord();
    const int top = ChunkOrigin(coord).y + 16;
    for (const auto& request : requests)
    {
        if (request.model < 0 || request.model >= static_cast<int>(content.trees.size())) continue;
        const auto& model = content.trees[static_cast<std::size_t>(request.model)];
        PlacedTree tree{request.root, request.model, {}};
        for (const auto& v : model.voxels)
        {
            const glm::ivec3 cell = request.root + v.offset;
            const ChunkCoord at = ChunkOfCell(cell);
            if (at.x != coord.x || at.z != coord.z) continue;
            if (at.y != coord.y)
            {
                // A crown above the chunk keeps the sky off the column below it.
                if (shadeSky && cell.y >= top) build.chunk.SetSkyColumn(Mod16(cell.x) + Mod16(cell.z) * 16, false);
                continue;
            }
            const int index = IndexOfCell(cell);
            const VoxelType existing = build.chunk.TypeAt(index);
            const auto& here = content.voxels.Get(existing);
            const auto& mine = content.voxels.Get(v.type);
            if (existing == AirVoxel || here.isVegetation || (mine.isLog && here.isLeave))
            {
                build.SetVoxel(index, v.type);
                tree.voxels.push_back(static_cast<std::uint16_t>(index));
            }
        }
        if (!tree.voxels.empty()) placed.push_back(std::move(tree));
    }
}
} // namespace

ChunkGenerator::ChunkGenerator(const WorldContent& content, const TerrainGenerator& generator)
    : _content(&content), _generator(&generator), _id(g_nextGeneratorId.fetch_add(1))
{
}

ChunkGenerator::Scratch& ChunkGenerator::ThreadScratch() const
{
    thread_local std::unique_ptr<Scratch> scratch;
    if (!scratch || scratch->owner != _id)
    {
        scratch = std::make_unique<Scratch>(*_content);
        scratch->owner = _id;
    }
    return *scratch;
}

ChunkResult ChunkGenerator::Generate(const ChunkCoord& coord) const
{
    Scratch& s = ThreadScratch();
    _generator->FillColumns(coord, s.columns);
    s.Summarise(_content->world.EffectiveWaterLevel());
    s.haveRequests = false;
    return GenerateFromColumns(s, coord);
}

std::vector<ChunkResult> ChunkGenerator::GenerateColumn(const std::vector<ChunkCoord>& chunks) const
{
    std::vector<ChunkResult> results;
    results.reserve(chunks.size());
    Scratch& s = ThreadScratch();
    s.haveRequests = false;
    bool filled = false;
    ChunkCoord column{0};
    for (const auto& coord : chunks)
    {
        if (!filled || coord.x != column.x || coord.z != column.z)
        {
            _generator->FillColumns(coord, s.columns);
            s.Summarise(_content->world.EffectiveWaterLevel());
            s.haveRequests = false;
            filled = true;
            column = coord;
        }
        results.push_back(GenerateFromColumns(s, coord));
    }
    return results;
}

ChunkResult ChunkGenerator::GenerateFromColumns(Scratch& s, const ChunkCoord& coord) const
{
    ChunkBuild& build = s.build;
    const auto& world = _content->world;
    build.Reset(coord);
    build.requestsOnly = false;
    build.heightChunkData = s.columns;
    build.highestTop = s.highestTop;
    ChunkResult result;
    result.coord = coord;
    result.painted = _generator->PaintChunk(build);

    // Columns whose surface lies in the chunk below may grow trees or vegetation into this one.
    // When the chunk below was just painted, its requests are at hand; otherwise paint it again
    // (requests only) to learn them. Either way the requests are the same: a painter's requests
    // do not depend on the fills it skips in that mode.
    const int b = ChunkOrigin(coord).y;
    const int water = world.EffectiveWaterLevel();
    std::vector<TreeRequest> fromBelow;
    if (world.enableTrees || world.enableVegetation)
    {
        const std::vector<VegetationRequest>* vegetation = nullptr;
        if (s.haveRequests && s.requester == coord - glm::ivec3(0, 1, 0))
        {
            vegetation = &s.requestedVegetation;
            fromBelow = std::move(s.requestedTrees);
        }
        else
        {
            bool surfaceBelow = false;
            if (s.highestGround >= std::max(b - 16, water) && s.lowestGround < b)
                for (const auto& col : build.heightChunkData)
                    if (col.groundLevel >= b - 16 && col.groundLevel < b && col.groundLevel >= water) surfaceBelow = true;
            if (surfaceBelow)
            {
                ChunkBuild& below = s.below;
                below.Reset(coord - glm::ivec3(0, 1, 0));
                below.requestsOnly = true;
                below.heightChunkData = build.heightChunkData;
                _generator->PaintChunk(below);
                vegetation = &below.vegetationAbove;
                fromBelow = below.trees;
            }
        }
        if (vegetation)
            for (const auto& v : *vegetation)
            {
                if (ChunkOfCell(v.cell) != coord) continue;
                const int index = IndexOfCell(v.cell);
                if (build.chunk.TypeAt(index) == AirVoxel) build.SetVoxel(index, v.type);
            }
    }

    // Sky: a column is open when neither ground nor water reaches above the chunk.
    const bool allOpen = s.highestTop < b + 16, allClosed = s.lowestTop >= b + 16;
    if (build.chunk.HasCells() || !(allOpen || allClosed))
        for (int c = 0; c < 256; ++c)
        {
            const auto& col = build.heightChunkData[static_cast<std::size_t>(c)];
            build.chunk.SetSkyColumn(c, std::max(col.groundLevel, water) < b + 16);
        }
    else
        build.chunk.SetUniformLight(PackLight(allOpen ? MaxLight : 0, 0));

    if (world.enableTrees)
    {
        PlaceTrees(build, fromBelow, build.placedTrees, false);
        PlaceTrees(build, build.trees, build.placedTrees, true);
    }

    if (build.chunk.HasCells()) s.light.LightChunkAlone(build.chunk);
    build.chunk.CompactIfEmpty();
    build.chunk.SummariseFaces(); // for the seams with its neighbours when it is swapped in
    build.chunk.SetAboveSurface(build.aboveSurface);

    result.chunk = std::move(build.chunk);
    result.trees = std::move(build.placedTrees);
    result.summons = std::move(build.summons);
    build.placedTrees.clear();
    build.summons.clear();
    // For the chunk above, if it comes next.
    s.haveRequests = true;
    s.requester = coord;
    s.requestedTrees.swap(build.trees);
    s.requestedVegetation.swap(build.vegetationAbove);
    return result;
}

} // namespace Voxel
