// Flushing the stored settings: each iteration changes N keys (ints, floats
// and strings in turn) and flushes them in one transaction to a database in
// the temporary folder ($TMPDIR), with synchronous=FULL as the game runs it.
#include "platform/stage/storage/SqliteStoredSettings.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
namespace fs = std::filesystem;

void FlushChangedKeys(benchmark::State& state)
{
    std::string folder = (fs::temp_directory_path() / "voxmire-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
    {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("key" + std::to_string(i));
    {
        Stage::SqliteStoredSettings settings(fs::path(folder) / "settings.db");
        int generation = 0;
        for (auto _ : state)
        {
            ++generation;
            for (int i = 0; i < count; ++i)
            {
                switch (i % 3)
                {
                case 0: settings.SetInt(keys[i], generation); break;
                case 1: settings.SetFloat(keys[i], static_cast<float>(generation) * 0.5f); break;
                default: settings.SetString(keys[i], "value " + std::to_string(generation)); break;
                }
            }
            settings.Flush();
        }
        if (settings.CommitCount() < static_cast<int>(state.iterations()))
            state.SkipWithError("a flush did not commit");
        state.SetItemsProcessed(state.iterations() * count);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace

BENCHMARK(FlushChangedKeys)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
