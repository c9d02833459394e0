/*
 * The flag is set and the function moved out before it runs, so a nested Dispose does nothing.
 */
#include "kivo/Runtime/Kivo/ScopeGuard.h"

namespace Kivo
{

ScopeGuard::ScopeGuard(std::function<void()> rollback) : _rollback(std::move(rollback)) {}

void ScopeGuard::Dispose()
{
    if (_disposed) return;
    _disposed = true;
    auto rollback = std::move(_rollback);
    _rollback = nullptr;
    if (rollback) rollback();
}

} // namespace Kivo
