// Linked into each layer's single-threaded test program: a test there must
// not hand work to worker threads, since ThreadSanitizer runs only the
// threaded programs. A test that does fails here and names where it belongs.
#include "platform/stage/tasks/WorkerPool.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

class SingleThreadCheck : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { _before = Stage::WorkerPool::JobsStartedInProcess(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        const std::uint64_t jobs = Stage::WorkerPool::JobsStartedInProcess() - _before;
        EXPECT_EQ(jobs, 0u) << "this test ran work on worker threads: move it to a file of the layer's "
                               "threaded tests (THREADED in its CMakeLists.txt), which ThreadSanitizer runs";
    }
    std::uint64_t _before = 0;
};

[[maybe_unused]] const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new SingleThreadCheck);
    return true;
}();

} // namespace
