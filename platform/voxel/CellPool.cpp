#include "platform/voxel/CellPool.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
#define VOXMIRE_CELL_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOXMIRE_CELL_POOL 0
#endif
#endif
#ifndef VOXMIRE_CELL_POOL
#define VOXMIRE_CELL_POOL 1
#endif

#if VOXMIRE_CELL_POOL && (defined(__unix__) || defined(__APPLE__))
#include <sys/mman.h>
#define VOXMIRE_CELL_POOL_MMAP 1
#endif

namespace Voxel
{

namespace
{

#if VOXMIRE_CELL_POOL

// A slab's header sits at its start; blocks follow, handed out first from the untouched
// end (so a new slab's pages are touched only as its blocks are used), then from what was freed.
struct Slab
{
    std::uint32_t used = 0;  // blocks handed out
    std::uint32_t fresh = 0; // blocks ever handed out from the untouched end
    std::uint32_t warm = 0;  // freed blocks whose pages are still there
    void* freed = nullptr;   // freed blocks, linked through their first bytes
    const void* owner = nullptr; // the thread taking its blocks (Current), if any
};
// At the start of a freed block (its first bytes are never given back).
struct FreeBlock
{
    FreeBlock* next;
    bool cold; // its pages were given back to the system
};
constexpr std::size_t HeaderSize = 64;
constexpr std::size_t BlocksPerSlab = (CellPool::SlabSize - HeaderSize) / CellPool::BlockSize;
static_assert(sizeof(Slab) <= HeaderSize);
static_assert(CellPool::BlockSize % 64 == 0 && BlocksPerSlab > 0);

struct Pool
{
    std::mutex mutex;
    std::set<Slab*> withRoom; // slabs with a block to hand out, lowest address first
    std::size_t slabs = 0;
    std::size_t freeSlabs = 0; // slabs with nothing in use
    std::size_t blocksUsed = 0;
    std::size_t warmFree = 0; // freed blocks whose pages are still there
};
// Freed blocks beyond this many give their pages back: while the player walks, blocks are freed
// and taken all over the slabs, and a slab seldom empties; without a bound its free blocks
// would keep their memory.
constexpr std::size_t WarmFreeBlocks = BlocksPerSlab;

Pool& ThePool()
{
    static Pool* pool = new Pool; // never destroyed: blocks may be freed during exit
    return *pool;
}

void* MapSlab()
{
#ifdef VOXMIRE_CELL_POOL_MMAP
    // Twice the size, then the ends cut off, for a slab aligned to its size (a block finds
    // its slab by rounding its address down, and an aligned slab can be one huge page).
    const std::size_t span = 2 * CellPool::SlabSize;
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + CellPool::SlabSize - 1) & ~(CellPool::SlabSize - 1);
    if (aligned > start) munmap(p, aligned - start);
    const std::uintptr_t end = aligned + CellPool::SlabSize;
    if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
    return reinterpret_cast<void*>(aligned);
#else
    return ::operator new(CellPool::SlabSize, std::align_val_t{CellPool::SlabSize});
#endif
}

// Gives back the whole pages of a freed block but the one its link lives in.
void GiveBackPages(void* block) noexcept
{
#ifdef VOXMIRE_CELL_POOL_MMAP
    constexpr std::uintptr_t Page = 4096;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + sizeof(FreeBlock) + Page - 1) & ~(Page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + CellPool::BlockSize) & ~(Page - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
#else
    (void)block;
#endif
}

void UnmapSlab(void* slab) noexcept
{
#ifdef VOXMIRE_CELL_POOL_MMAP
    munmap(slab, CellPool::SlabSize);
#else
    ::operator delete(slab, std::align_val_t{CellPool::SlabSize});
#endif
}

// The slab this thread takes its blocks from. Threads side by side take from slabs of their own,
// so that their first touches of fresh pages do not queue on the same page table's lock (a slab
// is one page table's span) and one thread's slab stays in its own cache.
struct Current
{
    Slab* slab = nullptr;
    ~Current(); // the thread ends: its slab is anyone's
};
thread_local Current current;

char* BlockAt(Slab* slab, std::size_t i) { return reinterpret_cast<char*>(slab) + HeaderSize + i * CellPool::BlockSize; }

bool HasRoom(const Slab* slab) { return slab->freed || slab->fresh < BlocksPerSlab; }

// Caller holds the pool's lock: an unowned slab with nothing in use beyond the kept ones goes.
bool ReleaseIfSpare(Pool& pool, Slab* slab)
{
    if (slab->used != 0 || slab->owner || pool.freeSlabs <= CellPool::KeptFreeSlabs) return false;
    pool.withRoom.erase(slab);
    --pool.freeSlabs;
    --pool.slabs;
    pool.warmFree -= slab->warm;
    return true;
}

Current::~Current()
{
    if (!slab) return;
    Pool& pool = ThePool();
    Slab* unmap = nullptr;
    {
        std::lock_guard lock(pool.mutex);
        slab->owner = nullptr;
        if (ReleaseIfSpare(pool, slab)) unmap = slab;
    }
    if (unmap)
    {
        unmap->~Slab();
        UnmapSlab(unmap);
    }
}

#endif

} // namespace

void* CellPool::Allocate(std::size_t size)
{
    if (size > BlockSize) throw std::bad_alloc();
#if VOXMIRE_CELL_POOL
    Pool& pool = ThePool();
    std::unique_lock lock(pool.mutex);
    Slab* slab = current.slab;
    if (!slab || !HasRoom(slab))
    {
        // The lowest unowned slab with room, or a new one.
        if (slab) slab->owner = nullptr;
        slab = nullptr;
        for (Slab* s : pool.withRoom)
            if (!s->owner)
            {
                slab = s;
                break;
            }
        if (!slab)
        {
            // Mapped without the lock: other threads go on taking and freeing blocks meanwhile.
            lock.unlock();
            slab = new (MapSlab()) Slab;
            lock.lock();
            pool.withRoom.insert(slab);
            ++pool.slabs;
            ++pool.freeSlabs;
        }
        slab->owner = &current;
        current.slab = slab;
    }
    void* block;
    if (slab->freed)
    {
        auto* node = static_cast<FreeBlock*>(slab->freed);
        slab->freed = node->next;
        if (!node->cold)
        {
            --slab->warm;
            --pool.warmFree;
        }
        block = node;
    }
    else
        block = BlockAt(slab, slab->fresh++);
    if (slab->used++ == 0) --pool.freeSlabs;
    if (!HasRoom(slab)) pool.withRoom.erase(slab);
    ++pool.blocksUsed;
    return block;
#else
    return ::operator new(size);
#endif
}

void CellPool::Free(void* block) noexcept
{
    if (!block) return;
#if VOXMIRE_CELL_POOL
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(SlabSize - 1));
    Pool& pool = ThePool();
    Slab* unmap = nullptr;
    std::unique_lock lock(pool.mutex);
    auto* node = static_cast<FreeBlock*>(block);
    node->cold = pool.warmFree >= WarmFreeBlocks && slab->used > 1;
    if (node->cold)
    {
        // Not linked yet, so no other thread can take it while its pages go.
        lock.unlock();
        GiveBackPages(block);
        lock.lock();
    }
    else
    {
        ++slab->warm;
        ++pool.warmFree;
    }
    const bool hadRoom = HasRoom(slab);
    node->next = static_cast<FreeBlock*>(slab->freed);
    slab->freed = node;
    --pool.blocksUsed;
    if (!hadRoom) pool.withRoom.insert(slab);
    if (--slab->used == 0)
    {
        ++pool.freeSlabs;
        if (ReleaseIfSpare(pool, slab)) unmap = slab;
    }
    lock.unlock();
    if (unmap)
    {
        unmap->~Slab();
        UnmapSlab(unmap);
    }
#else
    ::operator delete(block);
#endif
}

CellPool::Counts CellPool::Current()
{
#if VOXMIRE_CELL_POOL
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return {pool.slabs, pool.blocksUsed};
#else
    return {};
#endif
}

bool CellPool::Pooled() { return VOXMIRE_CELL_POOL != 0; }

} // namespace Voxel
