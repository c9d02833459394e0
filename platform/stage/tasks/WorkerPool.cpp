#include "platform/stage/tasks/WorkerPool.h"

#include "platform/stage/core/Clock.h"
#include "platform/stage/core/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <limits>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace Stage
{

namespace
{
// Jobs started by every pool of the process (on workers, or on a thread that waits and helps).
std::atomic<std::uint64_t> jobsStarted{0};

// The cores this process may run on (its affinity, where the system tells), at least one.
unsigned AvailableCores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}
} // namespace

std::uint64_t WorkerPool::JobsStartedInProcess() { return jobsStarted.load(); }

WorkerPool::WorkerPool(IClock& clock, unsigned threads) : _clock(clock)
{
    if (threads == 0) threads = 1;
    // A waiter that ran jobs beside as many workers as there are cores would only take turns
    // with them on the same cores.
    const unsigned cores = AvailableCores();
    _cores = cores;
    _waitersHelp = cores > threads;
    // On one core, a waiter woken to use results early would only take turns with the workers.
    _earlyProgress = cores > 1;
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
    auto batch = std::make_shared<Batch>();
    batch->due = due;
    batch->count = 1;
    batch->body = [job = std::move(job)](std::size_t) { job(); };
    Submit(std::move(batch));
}

void WorkerPool::Run(std::function<void()> job) { RunAt(_clock.Now(), std::move(job)); }

WorkerPool::BatchHandle WorkerPool::RunBatchAt(double due, std::size_t count, std::function<void(std::size_t)> body)
{
    if (count == 0) return {};
    auto batch = std::make_shared<Batch>();
    batch->due = due;
    batch->count = count;
    batch->anyThread = true;
    batch->body = std::move(body);
    Submit(batch);
    return BatchHandle(std::move(batch));
}

bool WorkerPool::BatchHandle::Done() const { return !_batch || _batch->left.load(std::memory_order_acquire) == 0; }

void WorkerPool::Wait(const BatchHandle& handle)
{
    if (handle.Done()) return;
    const auto& batch = handle._batch;
    if (batch->anyThread) Drain(batch);
    std::unique_lock lock(_mutex);
    ++_batchWaits;
    _done.wait(lock, [&] { return batch->left.load(std::memory_order_acquire) == 0; });
    --_batchWaits;
}

void WorkerPool::Submit(std::shared_ptr<Batch> batch)
{
    batch->left.store(batch->count, std::memory_order_relaxed);
    unsigned wake = 0;
    bool all = false;
    {
        std::lock_guard lock(_mutex);
        batch->order = _order++;
        const double due = batch->due;
        const std::size_t count = batch->count;
        _queue.emplace(Key{due, batch->order}, std::move(batch));
        if (_idle > 0)
        {
            if (due <= std::max(_clock.Now(), _horizon))
                wake = static_cast<unsigned>(std::min<std::size_t>(count, _idle));
            else if (!_clock.IsManual())
                all = true; // sleepers recompute when the nearest job is due
            // Under the manual clock a job due later waits for a waiter (WaitDue) to want it.
        }
        all = all || wake >= _idle;
    }
    if (all)
        _wake.notify_all();
    else
        for (unsigned i = 0; i < wake; ++i) _wake.notify_one();
}

std::size_t WorkerPool::Pending() const
{
    std::lock_guard lock(_mutex);
    std::size_t n = 0;
    for (const auto& [key, batch] : _queue) n += batch->left.load(std::memory_order_relaxed);
    return n;
}

bool WorkerPool::HasDueWork(double t) const { return !_queue.empty() && _queue.begin()->first.first <= t; }

std::shared_ptr<WorkerPool::Batch> WorkerPool::FirstRunnable(double t, bool forWaiter) const
{
    for (const auto& [key, batch] : _queue)
    {
        if (key.first > t) break;
        if (forWaiter && !batch->anyThread) continue;
        if (batch->next.load(std::memory_order_relaxed) < batch->count) return batch;
    }
    return nullptr;
}

void WorkerPool::WakeFor(double t)
{
    if (_idle == 0) return;
    std::size_t jobs = 0;
    for (const auto& [key, batch] : _queue)
    {
        if (key.first > t || jobs >= _idle) break;
        const std::size_t taken = batch->next.load(std::memory_order_relaxed);
        if (taken < batch->count) jobs += batch->count - taken;
    }
    if (jobs >= _idle)
        _wake.notify_all();
    else
        for (std::size_t i = 0; i < jobs; ++i) _wake.notify_one();
}

void WorkerPool::Drain(const std::shared_ptr<Batch>& batch)
{
    while (RunOne(batch))
    {
    }
}

bool WorkerPool::RunOne(const std::shared_ptr<Batch>& batch)
{
    const std::size_t i = batch->next.fetch_add(1, std::memory_order_relaxed);
    if (i >= batch->count) return false;
    jobsStarted.fetch_add(1, std::memory_order_relaxed);
    try
    {
        batch->body(i);
    }
    catch (const std::exception& e)
    {
        Log::Exception(std::string("worker job failed: ") + e.what());
    }
    catch (...)
    {
        Log::Exception("worker job failed");
    }
    const bool last = batch->left.fetch_sub(1, std::memory_order_acq_rel) == 1;
    // Read and written back, so that either a waiter that starts later reads it after this job
    // (and sees the flag the job set) or this job sees the waiter.
    const unsigned progressWaits = _progressWaits.fetch_add(0, std::memory_order_acq_rel);
    if (!last)
    {
        if (progressWaits > 0)
        {
            std::lock_guard lock(_mutex);
            if (std::any_of(_awaited.begin(), _awaited.end(), [](const auto* f) { return f->load(std::memory_order_acquire); }))
                _done.notify_all();
        }
        return true;
    }
    // The batch's last job: it leaves the queue, and waiters whose work is all done wake.
    std::lock_guard lock(_mutex);
    _queue.erase(Key{batch->due, batch->order});
    // Due work by a time is due work by every later time, so once the nearest waiter is
    // done waiting the others may be too; before that none is.
    if (_batchWaits > 0 || progressWaits > 0 ||
        (!_waits.empty() && !HasDueWork(*_waits.begin())))
        _done.notify_all();
    return true;
}

void WorkerPool::WaitDue(double t)
{
    std::unique_lock lock(_mutex);
    if (!HasDueWork(t)) return; // nothing due: nobody is woken
    // Jobs due by t may run now even if the clock has not reached them yet: whoever waits for
    // them needs them done.
    const double previous = _horizon;
    if (t > _horizon) _horizon = t;
    WakeFor(t);
    const auto wait = _waits.insert(t);
    while (HasDueWork(t))
    {
        if (auto batch = _waitersHelp ? FirstRunnable(t, true) : nullptr)
        {
            lock.unlock();
            Drain(batch);
            lock.lock();
            continue;
        }
        _done.wait(lock);
    }
    _waits.erase(wait);
    _horizon = previous;
}

void WorkerPool::WaitDue(double t, const std::function<const std::atomic<bool>*()>& progress)
{
    std::unique_lock lock(_mutex);
    if (!HasDueWork(t))
    {
        lock.unlock();
        progress();
        return;
    }
    const double previous = _horizon;
    if (t > _horizon) _horizon = t;
    WakeFor(t);
    const auto wait = _waits.insert(t);
    _progressWaits.fetch_add(1, std::memory_order_acq_rel);
    // The caller's progress may throw: the wait is taken back all the same.
    struct Leave
    {
        WorkerPool& pool;
        std::unique_lock<std::mutex>& lock;
        std::multiset<double>::iterator wait;
        double previous;
        ~Leave()
        {
            if (!lock.owns_lock()) lock.lock();
            pool._progressWaits.fetch_sub(1, std::memory_order_relaxed);
            pool._waits.erase(wait);
            pool._horizon = previous;
        }
    } leave{*this, lock, wait, previous};
    for (;;)
    {
        const bool due = HasDueWork(t);
        lock.unlock();
        const std::atomic<bool>* flag = progress();
        lock.lock();
        if (!flag || !due) break;
        if (flag->load(std::memory_order_acquire)) continue;
        if (auto batch = _waitersHelp ? FirstRunnable(t, true) : nullptr)
        {
            lock.unlock();
            RunOne(batch);
            lock.lock();
            continue;
        }
        if (!_earlyProgress)
        {
            _done.wait(lock, [&] { return !HasDueWork(t); });
            continue;
        }
        _awaited.push_back(flag);
        _done.wait(lock, [&] { return flag->load(std::memory_order_acquire) || !HasDueWork(t); });
        _awaited.erase(std::find(_awaited.begin(), _awaited.end(), flag));
    }
}

void WorkerPool::WaitIdle() { WaitDue(std::numeric_limits<double>::infinity()); }

void WorkerPool::WorkerLoop()
{
    std::unique_lock lock(_mutex);
    for (;;)
    {
        if (_stop) return;
        const double now = std::max(_clock.Now(), _horizon);
        if (auto batch = FirstRunnable(now, false))
        {
            lock.unlock();
            Drain(batch);
            lock.lock();
            continue;
        }
        ++_idle;
        // The nearest job not yet due: on the real clock, sleep until it is.
        double nearest = std::numeric_limits<double>::infinity();
        if (!_clock.IsManual())
            for (const auto& [key, batch] : _queue)
                if (key.first > now && batch->next.load(std::memory_order_relaxed) < batch->count)
                {
                    nearest = key.first;
                    break;
                }
        if (nearest < std::numeric_limits<double>::infinity())
            _wake.wait_for(lock, std::chrono::duration<double>(nearest - now));
        else
            _wake.wait(lock);
        --_idle;
        _wakeUps.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace Stage
