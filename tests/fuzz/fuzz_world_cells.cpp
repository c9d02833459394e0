// Any bytes as one saved chunk's cells: refused, or decoded to cells whose
// types the world knows; what is decoded encodes and decodes to the same.
#include "platform/stage/Log.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/WorldSave.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    // The first byte: how many voxel types the world knows.
    const std::size_t typeCount = data[0];
    const std::string blob(reinterpret_cast<const char*>(data) + 1, size - 1);
    Voxel::Chunk chunk(Voxel::ChunkCoord{1, -2, 3});
    if (Voxel::WorldSave::DecodeCells(blob, chunk, typeCount))
    {
        for (int i = 0; i < Voxel::ChunkVoxels; ++i)
        {
            const Voxel::VoxelCell c = chunk.Get(i);
            if (c.type >= typeCount && !(c.type == Voxel::AirVoxel && c.content == 0)) __builtin_trap();
            if (c.opacity > Voxel::FullOpacity || c.content > 1) __builtin_trap();
        }
        Voxel::Chunk again(chunk.Coord());
        if (!Voxel::WorldSave::DecodeCells(Voxel::WorldSave::EncodeCells(chunk), again, typeCount)) __builtin_trap();
        for (int i = 0; i < Voxel::ChunkVoxels; ++i)
        {
            const Voxel::VoxelCell a = chunk.Get(i), b = again.Get(i);
            if (a.type != b.type || a.content != b.content || a.opacity != b.opacity || a.flags != b.flags)
                __builtin_trap();
        }
    }
    Stage::Log::Clear();
    return 0;
}
