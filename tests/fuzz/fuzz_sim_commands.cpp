// Any line as a headless runner command, on one runner per process that
// stays at the home screen: a line that would start, continue, advance or
// restart a game is skipped (one game per input is far too slow to fuzz), so
// what is fuzzed is the command parsing and every command that answers
// without a world. Each line gets a result with "ok" that writes as JSON.
#include "app/Sim.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    static Voxmire::Sim* sim = [] {
        Stage::Log::SetEchoOff();
        char tmpl[] = "/tmp/voxmire-fuzz-sim-XXXXXX";
        return new Voxmire::Sim(fs::path(mkdtemp(tmpl)));
    }();
    const std::string line(reinterpret_cast<const char*>(data), size);
    for (const char* slow : {"new_game", "continue", "advance", "move", "hit", "restart"})
        if (line.find(slow) != std::string::npos) return -1;
    const Stage::Json result = sim->Execute(line);
    const auto ok = result.find("ok");
    if (ok == result.end() || !ok->is_boolean()) __builtin_trap();
    (void)result.dump();
    Stage::Log::Clear();
    return 0;
}
