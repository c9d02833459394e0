// One frame of a started game that nothing happens in: the headless runner's
// world scene after a new game (seed 42), the player standing still, stepped
// frame by frame on the manual clock as `voxmire sim` steps it. Reports the
// wall time a frame, the process's context switches a frame (every thread's,
// from getrusage) and the share of its CPU time spent in the kernel.
#include "game/Voxmire/GameApp.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace
{
struct Usage
{
    long switches = 0;
    double user = 0, system = 0;
    static Usage Now()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return {u.ru_nvcsw + u.ru_nivcsw, static_cast<double>(u.ru_utime.tv_sec) + u.ru_utime.tv_usec * 1e-6,
                static_cast<double>(u.ru_stime.tv_sec) + u.ru_stime.tv_usec * 1e-6};
    }
};

std::filesystem::path FreshDir()
{
    const auto dir = std::filesystem::temp_directory_path() /
                     ("voxmire-idle-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    return dir;
}
} // namespace

static void BM_IdleFrame(benchmark::State& state)
{
    const auto dir = FreshDir();
    {
        Voxmire::GameOptions options;
        options.dataDir = dir;
        options.workers = static_cast<unsigned>(state.range(0));
        Voxmire::GameApp game(options);
        game.NewGame(42);
        if (!game.InGame()) state.SkipWithError("the game did not start");
        game.Advance(2.0); // what the start left behind settles
        const Usage before = Usage::Now();
        for (auto _ : state) game.Host().Step(1.0 / 60.0);
        const Usage after = Usage::Now();
        const double frames = static_cast<double>(state.iterations());
        state.counters["switches_per_frame"] = static_cast<double>(after.switches - before.switches) / frames;
        const double cpu = (after.user - before.user) + (after.system - before.system);
        state.counters["kernel_share"] = cpu > 0 ? (after.system - before.system) / cpu : 0.0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_IdleFrame)->ArgName("workers")->Arg(2)->Arg(14)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
