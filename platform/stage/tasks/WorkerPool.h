// Worker threads for work that leaves the main thread (chunk generation and
// meshing, the simulated native half's replies). A job is due at a time of
// the host's clock; the host's Step waits for every job due by the new time
// before it runs the frame, so under the manual clock results arrive at the
// same frame on any machine. Jobs never touch main-thread state: they hand
// results back through Host::Post or a queue of their owner.
//
// Work is handed over in batches: one lock and at most one wake-up per idle
// worker for a whole batch, and workers take the batch's next job themselves
// (an atomic counter), so the hot path has no lock and needs no other thread.
// A thread that waits for due batch work takes jobs from it too instead of
// sleeping, where there is a core for it. A pool with nothing due costs a
// waiter one uncontended lock and wakes nobody.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace Stage
{

class IClock;

class WorkerPool
{
    struct Batch;

public:
    // A batch handed over, to wait for on its own.
    class BatchHandle
    {
    public:
        BatchHandle() = default;
        // Every job of the batch has finished (true for an empty handle).
        bool Done() const;

    private:
        friend class WorkerPool;
        explicit BatchHandle(std::shared_ptr<Batch> batch) : _batch(std::move(batch)) {}
        std::shared_ptr<Batch> _batch;
    };

    WorkerPool(IClock& clock, unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs job on a worker once the clock reaches due (seconds of the clock). Only workers run it.
    void RunAt(double due, std::function<void()> job);
    // Runs job as soon as a worker is free.
    void Run(std::function<void()> job);
    // Runs body(0) .. body(count - 1) once the clock reaches due, on the workers and on any
    // thread waiting for them (body must be safe on any thread, the main thread included).
    // Jobs start in index order; they may finish in any order.
    BatchHandle RunBatchAt(double due, std::size_t count, std::function<void(std::size_t)> body);
    // Blocks until every job of the batch has finished, whatever its due time, running its
    // jobs on this thread meanwhile.
    void Wait(const BatchHandle& batch);

    // Blocks until every job due at or before t has finished (including jobs those jobs queued
    // that are also due by t); such jobs may run before the clock reaches their time. The
    // waiting thread runs due batch jobs itself meanwhile, when the process has more cores than
    // workers (otherwise it would only take turns with them).
    void WaitDue(double t);
    // Waits as WaitDue(t) does while the caller uses results as they come. progress runs on
    // this thread without the pool's lock: it does what it can with the jobs finished so far
    // and returns the flag (set by a job) that lets it do more, or null once it needs nothing
    // more. Until that flag is set this thread runs due batch jobs itself where it helps, or
    // sleeps; a job that finishes wakes it only once its flag is set (on a single core it sleeps
    // until nothing is due: waking early would only take turns with the workers). Returns when
    // progress returns null, or when nothing due by t is left (progress then runs once more).
    void WaitDue(double t, const std::function<const std::atomic<bool>*()>& progress);
    // Blocks until no job is queued or running (jobs due later run now).
    void WaitIdle();

    unsigned ThreadCount() const { return static_cast<unsigned>(_threads.size()); }
    // The cores the process could run on when the pool started (its affinity).
    unsigned Cores() const { return _cores; }
    // Jobs queued or running.
    std::size_t Pending() const;
    // How many times a worker has woken from sleep (for tests: an idle pool stays asleep).
    std::uint64_t WakeUps() const { return _wakeUps.load(std::memory_order_relaxed); }

    // Jobs started by every pool of the process so far (on workers or on threads that wait). The
    // single-threaded test suites check that it stays put while a test runs.
    static std::uint64_t JobsStartedInProcess();

private:
    struct Batch
    {
        double due = 0;
        std::uint64_t order = 0;
        std::size_t count = 0;
        bool anyThread = false; // waiters may run its jobs
        std::function<void(std::size_t)> body;
        std::atomic<std::size_t> next{0}; // the next index to take
        std::atomic<std::size_t> left{0}; // jobs not finished
    };
    using Key = std::pair<double, std::uint64_t>;

    void Submit(std::shared_ptr<Batch> batch);
    void WorkerLoop();
    // Takes and runs the batch's jobs until none is left to take. Called without the lock.
    void Drain(const std::shared_ptr<Batch>& batch);
    // Takes and runs one job of the batch; false when none was left to take. Called without the lock.
    bool RunOne(const std::shared_ptr<Batch>& batch);
    // The first queued batch due by t with a job left to take (and one waiters may run, when
    // forWaiter); caller holds _mutex.
    std::shared_ptr<Batch> FirstRunnable(double t, bool forWaiter) const;
    bool HasDueWork(double t) const; // caller holds _mutex
    void WakeFor(double t); // caller holds _mutex: wakes idle workers for batch jobs due by t

    IClock& _clock;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    // Every batch with a job not finished, by due time and hand-over order. A batch whose jobs
    // are all taken stays until its last job finishes; there are at most as many of those as
    // threads running jobs.
    std::map<Key, std::shared_ptr<Batch>> _queue;
    std::multiset<double> _waits; // what each waiter waits for: jobs due by then (idle: infinity)
    std::uint64_t _order = 0;
    double _horizon = -1e300; // the latest due time someone is waiting for
    unsigned _idle = 0;       // workers asleep on _wake
    unsigned _batchWaits = 0; // threads in Wait(batch)
    // Threads in WaitDue with progress, and the flags they sleep on: a finished job wakes them
    // once one of those is set.
    std::atomic<unsigned> _progressWaits{0};
    std::vector<const std::atomic<bool>*> _awaited;
    bool _waitersHelp = true; // WaitDue runs batch jobs (more cores than workers)
    bool _earlyProgress = true; // a progress wait wakes for its flag (more than one core)
    unsigned _cores = 1;
    std::atomic<std::uint64_t> _wakeUps{0};
    bool _stop = false;
    std::vector<std::thread> _threads;
};

} // namespace Stage
