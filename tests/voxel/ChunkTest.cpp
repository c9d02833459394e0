/*
 * Checks how one voxel chunk stores its cells and how world cells map to chunks and local indices.
 * A chunk starts as air without a cell array and answers reads from a uniform light; asking for
 * writable Cells() brings the array into being, and CompactIfEmpty drops it once only air is left.
 * Share hands out a snapshot that later writes leave alone. SummariseFaces has to run after the
 * last write before FaceLight can report an even face.
 */
#include "platform/voxel/Chunk.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Voxel;

TEST(Chunk, IndexLayoutAndCentre)
{
    // x runs fastest, then z, then y: the index is x + 16 * z + 256 * y, so (15, 15, 15) gives 15
    // + 240 + 3840 = 4095.
    EXPECT_EQ(VoxelIndexOf(1, 0, 0), 1);
    EXPECT_EQ(VoxelIndexOf(0, 0, 1), 16);
    EXPECT_EQ(VoxelIndexOf(0, 1, 0), 256);
    EXPECT_EQ(VoxelIndexOf(15, 15, 15), 4095);
    EXPECT_EQ(LocalOf(VoxelIndexOf(3, 9, 12)), glm::ivec3(3, 9, 12));
    // Local x = 0 lies at centre.x - 8.
    const Chunk c({-1, 2, 0});
    EXPECT_EQ(c.Position(), glm::vec3(-8.0f, 40.0f, 8.0f));
    EXPECT_EQ(ChunkOfCell({-1, 32, 15}), ChunkCoord(-1, 2, 0));
    EXPECT_EQ(ChunkOfCell({-16, -17, 16}), ChunkCoord(-1, -2, 1));
    EXPECT_EQ(IndexOfCell({-1, 0, 0}), VoxelIndexOf(15, 0, 0));
}

TEST(Chunk, FloorDivisionRoundsDownForEveryInt)
{
    struct Case
    {
        int a, b, quotient;
    };
    // C++ division truncates towards zero, so -17 / 16 would give -1 where the floor is -2. Exact
    // multiples such as -16 / 16 must not be lowered a second time.
    for (const Case c : {Case{0, 16, 0}, Case{15, 16, 0}, Case{16, 16, 1}, Case{-1, 16, -1}, Case{-16, 16, -1},
                         Case{-17, 16, -2}, Case{INT_MAX, 16, 134217727}, Case{INT_MIN, 16, -134217728},
                         Case{-1, 4, -1}, Case{-5, 4, -2}, Case{INT_MIN, 4, -536870912}, Case{7, 3, 2}, Case{-7, 3, -3},
                         Case{-6, 3, -2}, Case{7, -3, -3}, Case{-7, -3, 2}, Case{INT_MIN, 3, -715827883}})
        EXPECT_EQ(FloorDiv(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    // The chunks of the world's outermost cells, and the distance between them, in range.
    const ChunkCoord lo = ChunkOfCell({INT_MIN, 0, INT_MIN}), hi = ChunkOfCell({INT_MAX, 0, INT_MAX});
    EXPECT_EQ(lo, ChunkCoord(-134217728, 0, -134217728));
    EXPECT_EQ(hi, ChunkCoord(134217727, 0, 134217727));
    // Each axis differs by 134217727 + 134217728 = 268435455, whose square no longer fits an int,
    // so the sum has to be formed in 64 bits.
    EXPECT_EQ(ColumnDistanceSquared(lo, hi), 2 * 268435455ll * 268435455ll);
}

TEST(Chunk, AirChunkHoldsNoCellsUntilWritten)
{
    Chunk c({0, 0, 0});
    EXPECT_FALSE(c.HasCells());
    EXPECT_EQ(c.Get(100).Sun(), MaxLight);
    c.Cells()[100].type = 3;
    EXPECT_TRUE(c.HasCells());
    EXPECT_EQ(c.TypeAt(100), 3);
    // Creating the array must carry the uniform light into the cells that were not written.
    EXPECT_EQ(c.Get(101).Sun(), MaxLight);
    c.CompactIfEmpty();
    EXPECT_TRUE(c.HasCells());
    c.Cells()[100].type = AirVoxel;
    c.CompactIfEmpty();
    EXPECT_FALSE(c.HasCells());
}

TEST(Chunk, SkyColumnsKeepEachColumn)
{
    Chunk c({0, 0, 0});
    c.SetUniformLight(0);
    EXPECT_FALSE(c.IsSkyColumn(70));
    c.SetSkyColumn(70, true);
    EXPECT_TRUE(c.IsSkyColumn(70));
    EXPECT_FALSE(c.IsSkyColumn(71));
    c.SetSkyColumn(70, false);
    EXPECT_FALSE(c.IsSkyColumn(70));
}

TEST(Chunk, ASharedChunkKeepsItsCellsWhileTheChunkWritesACopy)
{
    Chunk chunk(ChunkCoord{0, 0, 0});
    chunk.Cells()[5].type = 3;
    const auto shared = chunk.Share();
    ASSERT_NE(shared, nullptr);
    // The snapshot is still held here, so this write has to go to a separate copy.
    chunk.Cells()[5].type = 4;
    chunk.Cells()[6].type = 7;
    EXPECT_EQ(shared->cells[5].type, 3);
    EXPECT_EQ(shared->cells[6].type, AirVoxel);
    EXPECT_EQ(chunk.TypeAt(5), 4);
    EXPECT_EQ(chunk.TypeAt(6), 7);
    // Not shared any more: writes go to the chunk's own copy, which a new share sees.
    const VoxelCell* own = chunk.Cells();
    EXPECT_EQ(chunk.Cells(), own);
    EXPECT_EQ(chunk.Share()->cells[6].type, 7);
    // An all-air chunk shares nothing.
    EXPECT_EQ(Chunk(ChunkCoord{1, 0, 0}).Share(), nullptr);
}

TEST(Chunk, AFaceIsKnownEvenlyLitFromItsSummaryUntilTheCellsAreWritten)
{
    Chunk chunk(ChunkCoord{0, 0, 0});
    VoxelCell* cells = chunk.Cells();
    for (int i = 0; i < ChunkVoxels; ++i) cells[i].light = PackLight(0, 0);
    // Only x lies on a border; y = 7 and z = 3 are inside, so no other face sees this cell.
    cells[VoxelIndexOf(15, 7, 3)].light = PackLight(9, 0); // on the +x face only
    for (int f = 0; f < 6; ++f) EXPECT_EQ(chunk.FaceLight(f), Chunk::UnevenFace) << "not summarised yet";
    chunk.SummariseFaces();
    EXPECT_EQ(chunk.FaceLight(0), Chunk::UnevenFace);
    for (int f = 1; f < 6; ++f) EXPECT_EQ(chunk.FaceLight(f), 0) << "face " << f;
    // One write voids all six summaries, including those of faces the cell does not touch.
    chunk.Cells()[VoxelIndexOf(0, 0, 0)].light = PackLight(3, 0);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(chunk.FaceLight(f), Chunk::UnevenFace) << "written since";
    // A chunk without cells is evenly lit everywhere.
    Chunk air(ChunkCoord{1, 0, 0});
    air.SetUniformLight(PackLight(MaxLight, 0));
    EXPECT_EQ(air.FaceLight(3), PackLight(MaxLight, 0));
}
