// Frame time of the client at visible distance 8 and 12: the game's world
// (seed 42, 10:00) with its HUD, in a hidden 1280 x 720 window; a frame is
// the game's step, the drawing, the swap that presents it and the GPU's
// finish. Needs a display; under CI run it with Mesa's software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render_frame
// The figure is reported, not a target.
#include "game/Client/OffscreenRun.h"
#include "platform/render/ChunkMesh.h"
#include "platform/render/SceneRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

static void BM_Frame(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        return state.SkipWithError("no display (run under xvfb-run)");
    Voxmire::Client::ScreenshotOptions options;
    options.seed = 42;
    options.hour = 10;
    options.visibleDistance = static_cast<int>(state.range(0));
    Voxmire::Client::OffscreenRun run(options);
    if (!run.Ok()) return state.SkipWithError(run.Error().c_str());
    // The area streams in, is meshed and uploaded first.
    for (int i = 0; i < 30; ++i) run.Frame();
    for (auto _ : state) state.SetIterationTime(run.Frame() / 1000.0);
    state.counters["chunks_drawn"] = run.Stats().chunksDrawn;
    state.counters["chunks_meshed"] = static_cast<double>(run.Stats().chunksLoaded);
    state.counters["quads"] = static_cast<double>(run.Stats().quads);
    state.counters["vertex_bytes"] = static_cast<double>(run.Stats().quads * 4 * sizeof(Render::MeshVertex));
    state.SetLabel(run.RendererName());
}
BENCHMARK(BM_Frame)->ArgName("distance")->Arg(8)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
