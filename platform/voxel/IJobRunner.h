// Where the world sends its background work. A job is due at a point of the
// host clock; WaitDue(t) returns once every job due at or before t has run, so
// a manual clock sees the same results whatever the speed of the machine.
#pragma once

#include <functional>

namespace Voxel
{

class IJobRunner
{
public:
    virtual ~IJobRunner() = default;
    virtual void RunAt(double dueClockSeconds, std::function<void()> job) = 0;
    virtual void WaitDue(double clockSeconds) = 0;
    // Threads that run jobs (0: jobs run on the caller, inside RunAt).
    virtual int ThreadCount() const = 0;
};

// Runs every job at once on the calling thread.
class InlineJobRunner final : public IJobRunner
{
public:
    void RunAt(double, std::function<void()> job) override { job(); }
    void WaitDue(double) override {}
    int ThreadCount() const override { return 0; }
};

} // namespace Voxel
