#pragma once

namespace Kivo::Internal
{

class ICapper
{
public:
    virtual ~ICapper() = default;
    virtual bool IsCapped() const = 0;
    // Capped for the interval from now; the caller does not wait.
    virtual void Cap() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

} // namespace Kivo::Internal
