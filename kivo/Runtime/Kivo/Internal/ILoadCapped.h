#pragma once

namespace Kivo::Internal
{

// An ad that refuses load requests for a while after each one.
class ILoadCapped
{
public:
    virtual ~ILoadCapped() = default;
    // Real seconds until a load request would go out again (0: now).
    virtual double LoadCapRemaining() const = 0;
};

} // namespace Kivo::Internal
