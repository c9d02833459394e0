#pragma once

#include "platform/stage/tasks/Task.h"

#include <functional>

namespace Kivo::Internal
{

template <class Result> class IAsyncHelper
{
public:
    virtual ~IAsyncHelper() = default;
    virtual bool IsProcessing() const = 0;
    // Runs the processor only when nothing is pending; every caller gets the pending operation's result.
    virtual Stage::Task<Result> Process(const std::function<void()>& processor,
                                        std::function<void(Result)> finalizer) = 0;
    virtual void Resolve(Result result) = 0;
};

} // namespace Kivo::Internal
