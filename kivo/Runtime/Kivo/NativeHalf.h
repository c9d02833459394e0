// The installed native half, set once before PluginManager starts.
#pragma once

#include "kivo/Runtime/Kivo/INativeHalf.h"

#include <memory>

namespace Kivo::Internal
{

class NativeHalf
{
public:
    static void Install(std::shared_ptr<INativeHalf> half);
    // The installed half; throws std::logic_error when none is.
    static INativeHalf& Current();
    static bool IsInstalled();
};

} // namespace Kivo::Internal
