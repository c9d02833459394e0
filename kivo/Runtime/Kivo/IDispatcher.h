#pragma once

#include <functional>

namespace Kivo
{

class IDispatcher
{
public:
    virtual ~IDispatcher() = default;
    // May be called from any thread; the action runs on the main thread.
    virtual void Dispatch(std::function<void()> action) = 0;
};

} // namespace Kivo
