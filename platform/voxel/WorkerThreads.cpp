/*
 * Runs jobs on a fixed set of threads and lets a caller wait for those due by a clock time. RunAt
 * enters a job in both _queue and _pending; Loop takes it from the queue before running it and
 * from _pending only afterwards, so WaitDue covers running jobs too. The due time only sorts and
 * groups: a job may start as soon as a worker is free.
 */
#include "platform/voxel/WorkerThreads.h"

#include <algorithm>

namespace Voxel
{

WorkerThreads::WorkerThreads(int threads)
{
    threads = std::max(1, threads);
    for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { Loop(); });
}

WorkerThreads::~WorkerThreads()
{
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void WorkerThreads::RunAt(double due, std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        const std::uint64_t order = _nextOrder++;
        Job j{due, order, std::move(job)};
        auto at = std::upper_bound(_queue.begin(), _queue.end(), j, [](const Job& a, const Job& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        _queue.insert(at, std::move(j));
        _pending.emplace(due, order);
    }
    _wake.notify_one();
}

void WorkerThreads::WaitDue(double clockSeconds)
{
    std::unique_lock lock(_mutex);
    _done.wait(lock, [&] { return _pending.empty() || _pending.begin()->first > clockSeconds; });
}

void WorkerThreads::Loop()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
            // Stopping still drains the queue, so the destructor returns only after the queued
            // jobs have run.
            if (_stop && _queue.empty()) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        job.fn();
        {
            std::lock_guard lock(_mutex);
            _pending.erase(_pending.find({job.due, job.order}));
        }
        _done.notify_all();
    }
}

} // namespace Voxel
