// Messages per second from a native thread, through the library's
// main-thread dispatcher, to a bridge handler: the whole road of a native
// report (bridge platform half, RunOnLibraryThread, the queue and its
// monitor, the per-frame drain, the handler table).
#include "kivo/Runtime/Kivo/Internal/MessageBridge.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/phone/NativeHost.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Library
{
    Library()
    {
        Stage::HostOptions options;
        options.workers = 1;
        host = std::make_unique<Stage::Host>(options);
        native = Phone::NativeHost::Create(*host);
        Kivo::PluginManager::InitializePlugins(*host, *native);
    }
    ~Library()
    {
        Kivo::PluginManager::Shutdown();
        native.reset();
        host.reset();
    }
    std::unique_ptr<Stage::Host> host;
    std::shared_ptr<Phone::NativeHost> native;
};

// The frames drain while the native threads send, as in a running game.
void NativeThreadsToHandler(benchmark::State& state)
{
    Stage::Log::SetEchoOff();
    Library library;
    const int threads = static_cast<int>(state.range(0));
    const int perThread = static_cast<int>(state.range(1));
    std::int64_t handled = 0;
    std::size_t bytes = 0;
    Kivo::PluginManager::Bridge().RegisterHandler(
        [&](const std::string& message) {
            ++handled;
            bytes += message.size();
        },
        "Bench_report");
    const std::string payload = R"({"code": 3, "message": "No fill."})";
    for (auto _ : state)
    {
        const std::int64_t target = handled + static_cast<std::int64_t>(threads) * perThread;
        std::vector<std::thread> senders;
        for (int t = 0; t < threads; ++t)
            senders.emplace_back([&] {
                for (int i = 0; i < perThread; ++i) library.native->SendFromNative("Bench_report", payload);
            });
        while (handled < target) library.host->Step(0.0);
        for (auto& s : senders) s.join();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * threads * perThread);
}
BENCHMARK(NativeThreadsToHandler)->Args({1, 20000})->Args({8, 2500})->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
