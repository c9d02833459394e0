// Storage for chunks' cell arrays, shared by every thread of the process.
//
// A chunk's cells are about 24 KiB, made on the workers and freed on the main thread
// when the player leaves them. From the general allocator each array was fresh memory:
// six page faults, and (with the game's memory policy, which maps blocks of that size on
// their own) a map and an unmap, each of which takes the process's address-space lock
// that every faulting thread needs too: threads generating chunks side by side spent
// much of their time in the kernel, waiting for each other. Here arrays come from slabs
// of 2 MiB (85 arrays, one map), and an array freed goes back to its slab for the next one
// (no fault: its pages are there). Memory follows what is live: a slab goes back to the
// system once nothing in it is used and two such slabs are kept already, and beyond one
// slab's worth of free arrays a freed array's pages go back (a walking player frees and
// takes arrays all over the slabs, so slabs seldom empty). Huge pages were tried for the
// slabs: on a busy machine the kernel's compaction to find them cost more than the faults
// they save.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Voxel
{

class CellPool
{
public:
    // The largest block it hands out (a cell array with its summary fits).
    static constexpr std::size_t BlockSize = 24640;
    static constexpr std::size_t SlabSize = std::size_t{2} << 20;
    // Slabs with nothing in use that stay mapped for the next arrays.
    static constexpr std::size_t KeptFreeSlabs = 2;

    // size <= BlockSize; throws std::bad_alloc when the system has no memory.
    static void* Allocate(std::size_t size);
    static void Free(void* block) noexcept;

    struct Counts
    {
        std::size_t slabs = 0;      // mapped
        std::size_t blocksUsed = 0; // handed out and not freed
    };
    static Counts Current();
    // False in builds that check memory (the address sanitizer): blocks then come from the
    // general allocator one by one, so that misuse of one is caught, and Current() counts nothing.
    static bool Pooled();
};

} // namespace Voxel
