/*
 * Checks a block allocator through its counters and the bytes it hands out, then through a chunk
 * that keeps its cells there. Take and Give move blocks in bulk so that a test can fill whole
 * slabs. The counters outlive a single test, so each test that counts blocks first takes a reading
 * or requires an empty pool, and all of them give back what they took. Slab counts are checked
 * only where the pool is in use.
 */
#include "platform/voxel/CellPool.h"
#include "platform/voxel/Chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

using namespace Voxel;

namespace
{
// 64 bytes of each slab are left out of the room for blocks, and the division drops any remainder
// too small for a whole block.
constexpr std::size_t PerSlab = (CellPool::SlabSize - 64) / CellPool::BlockSize;

std::vector<void*> Take(std::size_t n)
{
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < n; ++i) blocks.push_back(CellPool::Allocate(CellPool::BlockSize));
    return blocks;
}

void Give(std::vector<void*>& blocks)
{
    for (void* b : blocks) CellPool::Free(b);
    // Emptying the list keeps a second Give from freeing the same blocks again.
    blocks.clear();
}
} // namespace

TEST(CellPool, BlocksAreApartAlignedAndKeepWhatIsWrittenInThem)
{
    const auto before = CellPool::Current();
    std::vector<void*> blocks = Take(2 * PerSlab + 10); // more than two slabs
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % 64, 0u);
        // Neighbouring blocks get different bytes: block 250 holds 250 and block 251 starts again
        // at 0. All blocks are filled before any is checked, so a write that spills into another
        // block shows up.
        std::memset(blocks[i], static_cast<int>(i % 251), CellPool::BlockSize);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
        ASSERT_TRUE(std::all_of(bytes, bytes + CellPool::BlockSize, [&](unsigned char b) { return b == i % 251; }))
            << "block " << i << " was written over";
    }
    std::vector<std::uintptr_t> at;
    for (void* b : blocks) at.push_back(reinterpret_cast<std::uintptr_t>(b));
    std::sort(at.begin(), at.end());
    // In sorted order, a gap smaller than a block means an overlap; a gap of 0 would be the same
    // block handed out twice.
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], CellPool::BlockSize);
    if (CellPool::Pooled())
    {
        EXPECT_EQ(CellPool::Current().blocksUsed, before.blocksUsed + blocks.size());
        EXPECT_GE(CellPool::Current().slabs, before.slabs + 3);
    }
    Give(blocks);
    EXPECT_EQ(CellPool::Current().blocksUsed, before.blocksUsed);
}

TEST(CellPool, FreedBlocksAreTakenAgainAndEmptySlabsBeyondTheKeptOnesGoBack)
{
    if (!CellPool::Pooled()) GTEST_SKIP() << "blocks come from the general allocator in this build";
    const auto before = CellPool::Current();
    // Blocks still in use would take up places in the slabs, and the exact count of five below
    // would no longer follow.
    ASSERT_EQ(before.blocksUsed, 0u) << "the test counts the pool's slabs from empty";
    std::vector<void*> blocks = Take(5 * PerSlab);
    EXPECT_EQ(CellPool::Current().slabs, 5u);

    // A block freed from a full slab is the next one handed out: no new memory for it.
    const std::size_t slabs = CellPool::Current().slabs;
    void* freed = blocks[PerSlab / 2];
    CellPool::Free(freed);
    // A request for 100 bytes still takes a whole block. Getting the same address back also keeps
    // the list valid: it again names each live block once, so Give can free them all.
    void* again = CellPool::Allocate(100);
    EXPECT_EQ(again, freed);
    EXPECT_EQ(CellPool::Current().slabs, slabs);

    Give(blocks);
    EXPECT_EQ(CellPool::Current().blocksUsed, 0u);
    // The kept ones, and the one this thread takes its blocks from if it is not one of them.
    const std::size_t kept = CellPool::Current().slabs;
    EXPECT_GE(kept, CellPool::KeptFreeSlabs);
    EXPECT_LE(kept, CellPool::KeptFreeSlabs + 1);

    // What is kept serves the next blocks without mapping more.
    blocks = Take(kept * PerSlab);
    EXPECT_EQ(CellPool::Current().slabs, kept);
    Give(blocks);
}

TEST(CellPool, ARequestLargerThanABlockIsRefused)
{
    EXPECT_THROW(CellPool::Allocate(CellPool::BlockSize + 1), std::bad_alloc);
    void* b = CellPool::Allocate(CellPool::BlockSize);
    EXPECT_NE(b, nullptr);
    CellPool::Free(b);
    CellPool::Free(nullptr); // nothing to do
}

TEST(CellPool, AChunksCellsAndTheCopyItWritesWhileSharedComeFromThePool)
{
    if (!CellPool::Pooled()) GTEST_SKIP() << "blocks come from the general allocator in this build";
    const std::size_t before = CellPool::Current().blocksUsed;
    Chunk chunk({0, 0, 0});
    chunk.Cells()[7].type = 3;
    // The chunk's cells cost one block, however few of them were written.
    EXPECT_EQ(CellPool::Current().blocksUsed, before + 1);
    {
        const auto shared = chunk.Share();
        chunk.Cells()[7].type = 4; // the reader keeps the old cells; the chunk writes a copy
        EXPECT_EQ(CellPool::Current().blocksUsed, before + 2);
        EXPECT_EQ(shared->cells[7].type, 3);
        EXPECT_EQ(chunk.Get(7).type, 4);
    }
    // The shared view has gone out of scope, and the old cells went with it; only the chunk's own
    // copy is left.
    EXPECT_EQ(CellPool::Current().blocksUsed, before + 1);
    // Cell 7 is the only one that was set, so turning it to air leaves the chunk empty and lets
    // CompactIfEmpty give the block back.
    chunk.Cells()[7].type = AirVoxel;
    chunk.CompactIfEmpty();
    EXPECT_FALSE(chunk.HasCells());
    EXPECT_EQ(CellPool::Current().blocksUsed, before);
}
