// The platform half of the thread helper. It is built with two callbacks the
// native side may call to run queued work on the main thread.
#pragma once

#include <functional>

namespace Kivo::Internal
{

using RunCallback = std::function<void()>;
using RunDelayedCallback = std::function<void(int key)>;

class IThreadImpl
{
public:
    virtual ~IThreadImpl() = default;
};

} // namespace Kivo::Internal
