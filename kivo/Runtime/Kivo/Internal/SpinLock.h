// A tiny busy-waiting lock for queues held for a few instructions only.
#pragma once

#include <atomic>

namespace Kivo::Internal
{

class SpinLock
{
public:
    void lock()
    {
        while (_flag.test_and_set(std::memory_order_acquire))
            while (_flag.test(std::memory_order_relaxed)) {}
    }
    void unlock() { _flag.clear(std::memory_order_release); }

private:
    std::atomic_flag _flag;
};

} // namespace Kivo::Internal
