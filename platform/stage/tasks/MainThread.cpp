#include "platform/stage/tasks/MainThread.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace Stage
{
namespace
{
struct Bound
{
    MainThread::Binding binding;
    std::thread::id thread;
};

std::mutex g_mutex;
// The live hosts in the order they started; the last one is the main thread's.
std::vector<Bound> g_bound;

// The binding in force and its thread; a binding with no host when none is bound.
Bound Current()
{
    std::lock_guard lock(g_mutex);
    return g_bound.empty() ? Bound{} : g_bound.back();
}
} // namespace

bool MainThread::IsCurrent()
{
    const Bound b = Current();
    return b.binding.host == nullptr || std::this_thread::get_id() == b.thread;
}

void MainThread::Post(std::function<void()> fn)
{
    const Bound b = Current();
    if (b.binding.host == nullptr)
    {
        fn();
        return;
    }
    b.binding.post(b.binding.host, std::move(fn));
}

bool MainThread::AfterRealSeconds(double seconds, std::function<void()> fn)
{
    const Bound b = Current();
    if (b.binding.host == nullptr) return false;
    b.binding.afterReal(b.binding.host, seconds, std::move(fn));
    return true;
}

void MainThread::Bind(const Binding& binding)
{
    if (binding.host == nullptr) return;
    std::lock_guard lock(g_mutex);
    g_bound.push_back(Bound{binding, std::this_thread::get_id()});
}

void MainThread::Unbind(const void* host)
{
    std::lock_guard lock(g_mutex);
    g_bound.erase(std::remove_if(g_bound.begin(), g_bound.end(),
                                 [host](const Bound& b) { return b.binding.host == host; }),
                  g_bound.end());
}

} // namespace Stage
