// Any bytes as one saved chunk's cells: refused, or decoded to cells whose
// types the world knows; what is decoded encodes and decodes to the same.
#include "platform/stage/core/Log.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/WorldSave.h"

#include "platform/voxel/VoxelDefinitions.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// A table of n voxel types (air and n - 1 others), made once per size.
const Voxel::VoxelDefinitions& Types(std::size_t n)
{
    static std::array<std::unique_ptr<Voxel::VoxelDefinitions>, 257> tables;
    auto& t = tables[n];
    if (!t)
    {
        t = std::make_unique<Voxel::VoxelDefinitions>();
        for (std::size_t i = t->Count(); i < n; ++i)
        {
            Voxel::VoxelDefinition d;
            d.name = "type" + std::to_string(i);
            d.opacity = static_cast<std::uint8_t>(i % 16);
            d.content = static_cast<std::uint8_t>(i % 2);
            t->Register(d);
        }
    }
    return *t;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    // The first byte: how many voxel types the world knows.
    const Voxel::VoxelDefinitions& types = Types(data[0]);
    const std::size_t typeCount = types.Count();
    const std::string blob(reinterpret_cast<const char*>(data) + 1, size - 1);
    Voxel::Chunk chunk(Voxel::ChunkCoord{1, -2, 3});
    if (Voxel::WorldSave::DecodeCells(blob, chunk, types))
    {
        for (int i = 0; i < Voxel::ChunkVoxels; ++i)
        {
            const Voxel::VoxelCell c = chunk.Get(i);
            if (c.type >= typeCount && !(c.type == Voxel::AirVoxel && c.content == 0)) __builtin_trap();
            if (c.opacity > Voxel::FullOpacity || c.content > 1) __builtin_trap();
        }
        Voxel::Chunk again(chunk.Coord());
        if (!Voxel::WorldSave::DecodeCells(Voxel::WorldSave::EncodeCells(chunk, types), again, types)) __builtin_trap();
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
