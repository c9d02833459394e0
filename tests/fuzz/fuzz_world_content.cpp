// Any texts as the world's content (voxel table, trees, biomes, world
// definition, split from one input at the first three NUL bytes): refused
// or read, and what is read only names voxel types, trees and biomes that
// exist, with tree models inside their documented reach.
#include "platform/stage/core/Log.h"
#include "platform/voxel/WorldContent.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view parts[4] = {"{}", "{}", "{}", "{}"};
    for (int i = 0; i < 4 && !rest.empty(); ++i)
    {
        const auto nul = rest.find('\0');
        parts[i] = rest.substr(0, i == 3 ? rest.size() : nul);
        rest = nul == std::string_view::npos || i == 3 ? std::string_view() : rest.substr(nul + 1);
    }
    Voxel::WorldContent content;
    if (content.LoadFromText(parts[0], parts[1], parts[2], parts[3]))
    {
        const auto types = content.voxels.Count();
        const auto known = [&](Voxel::VoxelType t) { return t < types; };
        for (const auto& t : content.trees)
        {
            if (content.FindTree(t.name) == nullptr) __builtin_trap();
            for (const auto& v : t.voxels)
                if (!known(v.type) || std::abs(v.offset.x) > Voxel::TreeModel::MaxReach ||
                    std::abs(v.offset.z) > Voxel::TreeModel::MaxReach || v.offset.y > Voxel::TreeModel::MaxHeight)
                    __builtin_trap();
        }
        for (const auto& b : content.biomes)
            if (!known(b.voxelTop) || !known(b.voxelDirt)) __builtin_trap();
        const auto& w = content.world;
        if (!known(w.waterVoxel) || !known(w.bedrockVoxel) || w.maxHeight <= w.minHeight ||
            w.visibleDistance < 1 || w.visibleDistance > 32)
            __builtin_trap();
    }
    Stage::Log::Clear();
    return 0;
}
