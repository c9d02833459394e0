// The world's packaged content, loaded once for a benchmark program (it aborts
// when the content cannot be read: a benchmark on no content measures nothing).
#pragma once

#include "platform/voxel/WorldContent.h"

#include <cstdlib>

namespace Bench
{

inline const Voxel::WorldContent& Content()
{
    static const Voxel::WorldContent content = [] {
        auto c = Voxel::WorldContent::Load();
        if (!c) std::abort();
        return *c;
    }();
    return content;
}

} // namespace Bench
