// The voxel world's background work on the host's worker pool, so that one
// clock and one wait decide when generated chunks arrive.
#pragma once

#include "platform/stage/tasks/WorkerPool.h"
#include "platform/voxel/IJobRunner.h"

namespace World
{

class WorldJobRunner final : public Voxel::IJobRunner
{
public:
    explicit WorldJobRunner(Stage::WorkerPool& pool) : _pool(pool) {}
    void RunAt(double due, std::function<void()> job) override { _pool.RunAt(due, std::move(job)); }
    void WaitDue(double clockSeconds) override { _pool.WaitDue(clockSeconds); }
    int ThreadCount() const override { return static_cast<int>(_pool.ThreadCount()); }

private:
    Stage::WorkerPool& _pool;
};

} // namespace World
