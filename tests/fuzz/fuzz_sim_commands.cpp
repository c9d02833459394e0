// Headless runner lines (Voxmire::Sim::Execute, the voxmire_sim library) on a
// started world. One runner per process starts a new game once (and again
// every few thousand inputs, so that edited chunks do not pile up), with a
// visible distance of 2 chunks so that a far teleport streams little; each
// input is up to 16 lines, run from the same place: the player stands at the
// start point when the first line runs. Lines that would start, continue or
// restart a game are skipped (a game per input is far too slow to fuzz), and
// so are lines that would step more than 600 frames; everything else runs,
// walking, hitting, heights and voxels included. Every line gets a result
// with a boolean "ok" that writes as JSON.
#include "app/sim/Sim.h"
#include "game/World/GameWorld.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/World.h"
#include "platform/stage/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr int LinesPerInput = 16;
constexpr int InputsPerGame = 5000;
constexpr double FrameBudget = 600;
constexpr int VisibleDistance = 2;

struct Runner
{
    fs::path dir;
    std::unique_ptr<Voxmire::Sim> sim;
    std::string home; // the teleport line that puts the player back at the start
    int inputs = 0;

    Runner()
    {
        Stage::Log::SetEchoOff();
        char tmpl[] = "/tmp/voxmire-fuzz-sim-XXXXXX";
        dir = mkdtemp(tmpl);
        StartGame();
    }

    void StartGame()
    {
        sim.reset();
        fs::remove_all(dir / "data");
        sim = std::make_unique<Voxmire::Sim>(dir / "data");
        if (!sim->Execute(R"({"cmd":"new_game","seed":42})")["ok"].get<bool>()) __builtin_trap();
        // A small visible distance: every far teleport streams a new area in, and the streaming
        // code is the same at any distance.
        World::GameWorld::Instance()->GetWorld().SetVisibleDistance(VisibleDistance);
        const auto height = sim->Execute(R"({"cmd":"height","at":[0.5,0.5]})");
        if (!height["ok"].get<bool>() || !height["height"].is_number()) __builtin_trap();
        home = R"({"cmd":"teleport","at":[0.5,)" + std::to_string(height["height"].get<double>() + 0.5) + R"(,0.5]})";
        Stage::Log::Clear();
    }
};

// Whether the line is worth running here: not a game start, and not more frames than the budget.
bool Runnable(const std::string& line)
{
    const auto command = Stage::Json::parse(line, nullptr, false);
    if (!command.is_object()) return true; // the runner's refusal is what is fuzzed
    const auto cmd = command.find("cmd");
    if (cmd != command.end() && cmd->is_string())
        for (const char* slow : {"new_game", "continue", "restart"})
            if (*cmd == slow) return false;
    const auto number = [&](const char* name, double fallback) {
        const auto it = command.find(name);
        return it != command.end() && it->is_number() ? it->get<double>() : fallback;
    };
    // Values beyond what any command accepts are refused at once: those lines run.
    const double seconds = number("seconds", 0), fps = number("fps", 60);
    return seconds * fps <= FrameBudget || seconds > 86400 || fps > 1000;
}

void Check(const Stage::Json& result)
{
    const auto ok = result.find("ok");
    if (ok == result.end() || !ok->is_boolean()) __builtin_trap();
    if (!*ok && !result.value("error", Stage::Json()).is_string()) __builtin_trap();
    (void)result.dump(); // throws, and so aborts, on text that is not UTF-8
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Runner runner;
    if (++runner.inputs % InputsPerGame == 0) runner.StartGame();
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    bool placed = false;
    for (int n = 0; n < LinesPerInput && std::getline(input, line); ++n)
    {
        if (!Runnable(line)) continue;
        if (!placed)
        {
            Check(runner.sim->Execute(runner.home));
            placed = true;
        }
        Check(runner.sim->Execute(line));
    }
    Stage::Log::Clear();
    return 0;
}
