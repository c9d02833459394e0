/*
 * Keeps one process-wide pointer behind a mutex; both are function-local statics, so they exist on
 * first use, whatever the order of static initialisation.
 */
#include "kivo/Runtime/Kivo/NativeHalf.h"

#include <mutex>
#include <stdexcept>

namespace Kivo::Internal
{
namespace
{
std::mutex& SlotMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<INativeHalf>& Slot()
{
    static std::shared_ptr<INativeHalf> half;
    return half;
}
} // namespace

void NativeHalf::Install(std::shared_ptr<INativeHalf> half)
{
    std::lock_guard lock(SlotMutex());
    Slot() = std::move(half);
}

// The lock covers only the lookup, so the half must stay installed while a caller uses the
// reference.
INativeHalf& NativeHalf::Current()
{
    std::lock_guard lock(SlotMutex());
    if (!Slot()) throw std::logic_error("Kivo: no native half is installed");
    return *Slot();
}

bool NativeHalf::IsInstalled()
{
    std::lock_guard lock(SlotMutex());
    return Slot() != nullptr;
}

} // namespace Kivo::Internal
