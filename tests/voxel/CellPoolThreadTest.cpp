/*
 * Runs the pool from several threads at once and looks for a block with two owners, which would
 * show as a mark overwritten by another value. Each thread counts damage in its own entry, and
 * mailboxes are shared only under their mutex. Once all threads are joined, the main thread frees
 * the mail left over, so the number of blocks in use must return to where it began.
 */
#include "platform/voxel/CellPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace Voxel;

// Threads take blocks, write their mark into them and hand half of them to the next thread,
// which checks the mark and frees them: blocks made on one thread and freed on another, as
// the workers and the main thread do with chunks.
TEST(CellPoolThreads, BlocksTakenAndFreedOnManyThreadsStayApart)
{
    constexpr int Threads = 4;
    constexpr int Rounds = 300;
    const std::size_t before = CellPool::Current().blocksUsed;
    struct Mailbox
    {
        std::mutex mutex;
        std::vector<std::pair<void*, std::uint32_t>> blocks;
    };
    // Sized once and never grown, since a mutex cannot be moved.
    std::vector<Mailbox> boxes(Threads);
    std::vector<int> damaged(Threads, 0);
    const auto mark = [](void* block, std::uint32_t value) {
        auto* words = static_cast<std::uint32_t*>(block);
        // One word in 97 is enough to sample the whole block cheaply; the check must use the same
        // stride.
        for (std::size_t i = 0; i < CellPool::BlockSize / 4; i += 97) words[i] = value;
    };
    const auto intact = [](const void* block, std::uint32_t value) {
        const auto* words = static_cast<const std::uint32_t*>(block);
        for (std::size_t i = 0; i < CellPool::BlockSize / 4; i += 97)
            if (words[i] != value) return false;
        return true;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            std::vector<std::pair<void*, std::uint32_t>> own;
            for (int r = 0; r < Rounds; ++r)
            {
                // Unique for each block, as rounds stay below 100000: thread 2 in round 5 writes
                // 200005.
                const std::uint32_t value = static_cast<std::uint32_t>(t * 100000 + r);
                void* block = CellPool::Allocate(CellPool::BlockSize);
                mark(block, value);
                if (r % 2)
                {
                    // This lock ends before the thread locks its own box, so no thread holds two
                    // at once and the ring cannot deadlock. Thread 3 posts to box 0.
                    std::lock_guard lock(boxes[(t + 1) % Threads].mutex);
                    boxes[(t + 1) % Threads].blocks.emplace_back(block, value);
                }
                else
                    own.emplace_back(block, value);
                std::vector<std::pair<void*, std::uint32_t>> mail;
                {
                    std::lock_guard lock(boxes[t].mutex);
                    // Swapping empties the box under the lock and leaves the rest of the work
                    // outside it.
                    mail.swap(boxes[t].blocks);
                }
                for (auto& m : mail) own.push_back(m);
                // At 21 or more blocks the last ten go, so at least 11 stay held while other
                // threads allocate.
                if (own.size() > 20)
                    for (int k = 0; k < 10; ++k)
                    {
                        if (!intact(own.back().first, own.back().second)) ++damaged[t];
                        CellPool::Free(own.back().first);
                        own.pop_back();
                    }
            }
            for (auto& [block, value] : own)
            {
                if (!intact(block, value)) ++damaged[t];
                CellPool::Free(block);
            }
        });
    // Must come first: the boxes are read without their locks below. A neighbour may post after a
    // thread's last look at its box, so some mail can remain.
    for (auto& th : threads) th.join();
    for (auto& box : boxes)
        for (auto& [block, value] : box.blocks)
        {
            EXPECT_TRUE(intact(block, value));
            CellPool::Free(block);
        }
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(damaged[t], 0) << "thread " << t;
    EXPECT_EQ(CellPool::Current().blocksUsed, before);
}
