// A small pool of worker threads behind IJobRunner: jobs run in the order
// they are due (then in the order given), each on whichever worker is free.
#pragma once

#include "platform/voxel/IJobRunner.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace Voxel
{

class WorkerThreads final : public IJobRunner
{
public:
    explicit WorkerThreads(int threads);
    ~WorkerThreads() override;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    void RunAt(double dueClockSeconds, std::function<void()> job) override;
    void WaitDue(double clockSeconds) override;
    int ThreadCount() const override { return static_cast<int>(_threads.size()); }

private:
    struct Job
    {
        double due;
        std::uint64_t order;
        std::function<void()> fn;
    };
    void Loop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::deque<Job> _queue;                           // kept sorted by (due, order)
    std::multiset<std::pair<double, std::uint64_t>> _pending; // queued or running
    std::uint64_t _nextOrder = 0;
    bool _stop = false;
    std::vector<std::thread> _threads;
};

} // namespace Voxel
