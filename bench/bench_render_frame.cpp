// Frame time of the client at visible distance 8: the game's world (seed 42)
// with its HUD, in a hidden 1280 x 720 window, every frame finished on the
// GPU. Needs a display; under CI run it with Mesa's software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render_frame
// The figure is reported, not a target.
#include "game/Client/OffscreenRun.h"
#include "platform/render/SceneRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

static void BM_FrameAtVisibleDistance8(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        return state.SkipWithError("no display (run under xvfb-run)");
    Voxmire::Client::ScreenshotOptions options;
    options.seed = 42;
    options.hour = 10;
    Voxmire::Client::OffscreenRun run(options);
    if (!run.Ok()) return state.SkipWithError(run.Error().c_str());
    for (int i = 0; i < 10; ++i) run.Frame(); // the start area is meshed and uploaded first
    for (auto _ : state) state.SetIterationTime(run.Frame() / 1000.0);
    state.counters["chunks_drawn"] = run.Stats().chunksDrawn;
    state.counters["quads"] = static_cast<double>(run.Stats().quads);
    state.SetLabel(run.RendererName());
}
BENCHMARK(BM_FrameAtVisibleDistance8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
