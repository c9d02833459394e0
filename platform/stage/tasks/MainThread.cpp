/*
 * Routes work to the bound host, with one mutex guarding the binding and the main thread's id
 * together.
 */
#include "platform/stage/tasks/MainThread.h"

#include <mutex>
#include <thread>

namespace Stage
{
namespace
{
std::mutex g_mutex;
MainThread::Binding g_binding;
std::thread::id g_mainId;
} // namespace

bool MainThread::IsCurrent()
{
    std::lock_guard lock(g_mutex);
    return g_binding.host == nullptr || std::this_thread::get_id() == g_mainId;
}

void MainThread::Post(std::function<void()> fn)
{
    Binding b;
    {
        // Copied under the lock but called outside it, because fn may call MainThread again and
        // the mutex is not recursive.
        std::lock_guard lock(g_mutex);
        b = g_binding;
    }
    if (b.host == nullptr)
    {
        fn();
        return;
    }
    b.post(b.host, std::move(fn));
}

bool MainThread::AfterRealSeconds(double seconds, std::function<void()> fn)
{
    Binding b;
    {
        std::lock_guard lock(g_mutex);
        b = g_binding;
    }
    if (b.host == nullptr) return false;
    b.afterReal(b.host, seconds, std::move(fn));
    return true;
}

void MainThread::Bind(const Binding& binding)
{
    std::lock_guard lock(g_mutex);
    g_binding = binding;
    // The calling thread becomes the main thread, so a host must bind from there.
    g_mainId = std::this_thread::get_id();
}

} // namespace Stage
