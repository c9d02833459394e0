// Worker threads for work that leaves the main thread (chunk generation and
// meshing, the simulated native half's replies). A job is due at a time of
// the host's clock; the host's Step waits for every job due by the new time
// before it runs the frame, so under the manual clock results arrive at the
// same frame on any machine. Jobs never touch main-thread state: they hand
// results back through Host::Post or a queue of their owner.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <thread>
#include <vector>

namespace Stage
{

class IClock;

class WorkerPool
{
public:
    WorkerPool(IClock& clock, unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs job on a worker once the clock reaches due (seconds of the clock).
    void RunAt(double due, std::function<void()> job);
    // Runs job as soon as a worker is free.
    void Run(std::function<void()> job);

    // Blocks until every job due at or before t has finished (including jobs
    // those jobs queued that are also due by t); such jobs may run before the
    // clock reaches their time.
    void WaitDue(double t);
    // Blocks until no job is queued or running.
    void WaitIdle();

    unsigned ThreadCount() const { return static_cast<unsigned>(_threads.size()); }
    std::size_t Pending() const;

    // Jobs started on the workers of every pool of the process so far. The
    // single-threaded test suites check that it stays put while a test runs.
    static std::uint64_t JobsStartedInProcess();

private:
    struct Job
    {
        double due;
        std::uint64_t order;
        std::function<void()> fn;
    };
    void WorkerLoop();
    bool HasDueWork(double t) const; // caller holds _mutex

    IClock& _clock;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::multimap<std::pair<double, std::uint64_t>, std::function<void()>> _queue;
    std::multiset<double> _running;
    std::multiset<double> _waits; // what each waiter waits for: jobs due by then (idle: infinity)
    std::uint64_t _order = 0;
    double _horizon = -1e300; // the latest due time someone is waiting for
    bool _stop = false;
    std::vector<std::thread> _threads;
};

} // namespace Stage
