// Runs an undo function once, on the first Dispose.
#pragma once

#include <functional>

namespace Kivo
{

class ScopeGuard
{
public:
    explicit ScopeGuard(std::function<void()> rollback);
    void Dispose();

private:
    std::function<void()> _rollback;
    bool _disposed = false;
};

} // namespace Kivo
