#include "platform/stage/tasks/WorkerPool.h"

#include "platform/stage/core/Clock.h"
#include "platform/stage/core/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <limits>

namespace Stage
{

namespace
{
std::atomic<std::uint64_t> jobsStarted{0};
}

std::uint64_t WorkerPool::JobsStartedInProcess() { return jobsStarted.load(); }

WorkerPool::WorkerPool(IClock& clock, unsigned threads) : _clock(clock)
{
    if (threads == 0) threads = 1;
    for (unsigned i = 0; i < threads; ++i) _threads.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void WorkerPool::RunAt(double due, std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        _queue.emplace(std::make_pair(due, _order++), std::move(job));
    }
    _wake.notify_one();
}

void WorkerPool::Run(std::function<void()> job) { RunAt(_clock.Now(), std::move(job)); }

std::size_t WorkerPool::Pending() const
{
    std::lock_guard lock(_mutex);
    return _queue.size() + _running.size();
}

bool WorkerPool::HasDueWork(double t) const
{
    if (!_queue.empty() && _queue.begin()->first.first <= t) return true;
    return !_running.empty() && *_running.begin() <= t;
}

void WorkerPool::WaitDue(double t)
{
    // The clock may have moved: wake workers so they look at the queue again.
    // Notifying under the lock closes the window between a worker's look at
    // the clock and its wait.
    std::unique_lock lock(_mutex);
    // Jobs due by t may run now even if the clock has not reached them yet:
    // whoever waits for them needs them done.
    const double previous = _horizon;
    if (t > _horizon) _horizon = t;
    _wake.notify_all();
    const auto wait = _waits.insert(t);
    _done.wait(lock, [&] { return !HasDueWork(t); });
    _waits.erase(wait);
    _horizon = previous;
}

void WorkerPool::WaitIdle()
{
    std::unique_lock lock(_mutex);
    _wake.notify_all();
    const auto wait = _waits.insert(std::numeric_limits<double>::infinity());
    _done.wait(lock, [&] { return _queue.empty() && _running.empty(); });
    _waits.erase(wait);
}

void WorkerPool::WorkerLoop()
{
    std::unique_lock lock(_mutex);
    for (;;)
    {
        if (_stop) return;
        if (_queue.empty())
        {
            _wake.wait(lock);
            continue;
        }
        const double now = std::max(_clock.Now(), _horizon);
        auto first = _queue.begin();
        const double due = first->first.first;
        if (due > now)
        {
            if (_clock.IsManual())
                _wake.wait(lock);
            else
                _wake.wait_for(lock, std::chrono::duration<double>(due - now));
            continue;
        }
        auto job = std::move(first->second);
        _queue.erase(first);
        auto running = _running.insert(due);
        lock.unlock();
        jobsStarted.fetch_add(1);
        try
        {
            job();
        }
        catch (const std::exception& e)
        {
            Log::Exception(std::string("worker job failed: ") + e.what());
        }
        catch (...)
        {
            Log::Exception("worker job failed");
        }
        lock.lock();
        _running.erase(running);
        // Wake the waiters only once the nearest of them is done waiting (due work by a time
        // implies due work by every later time, so no other waiter can be done before it).
        if (!_waits.empty() && !HasDueWork(*_waits.begin())) _done.notify_all();
    }
}

} // namespace Stage
