// Voxmire's entry point.
//   voxmire [--new] [--seed S] [--hour H] [--size WxH] [--no-vsync] [--showcase] [--data-dir DIR]
//                                the playable client (a window; the headless demo without a display)
//   voxmire --screenshot FILE [--frames N] [--seed S] [--hour H] [--size WxH] [--bag] [--screen NAME] [--third]
//           [--no-hud] [--showcase] [--data-dir DIR]
//                                renders a started world and writes a PNG
//   voxmire sim [--script FILE] [--data-dir DIR] [--demo] [--debug-position]
//                                the headless runner: JSON command lines in, JSON results out
//   voxmire sim --bot [--days N] [--seed S] [--travel STOPS] [--data-dir DIR]
//                                the automatic player: plays a new game by itself, prints a JSON summary
//   any of them with --native-half=desktop|java
//                                Kivo's native half (java: Kivo's Java half on an embedded JVM)
//   voxmire --help               this usage
// An unknown option is an error: the usage goes to standard error and the exit code is 2.
#include "app/bot/Bot.h"
#include "app/bot/Traveller.h"
#include "app/sim/Sim.h"
#include "game/Voxmire/GameNativeHalf.h"
#ifdef VOXMIRE_HAS_CLIENT
#include "game/Client/Client.h"
#endif
#include "platform/stage/storage/DataDirLock.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <malloc.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

namespace
{
// A short game that shows the runner at work: what it does is printed as it happens.
const char* DemoScript = R"({"cmd":"new_game","seed":42}
{"cmd":"state"}
{"cmd":"give","item":"oak_log","count":2}
{"cmd":"tap","bag":"bag8","slot":5}
{"cmd":"tap","bag":"craft4","slot":0}
{"cmd":"tap","bag":"bag8","slot":5}
{"cmd":"craft","bag":"craft4"}
{"cmd":"move","z":1,"seconds":2}
{"cmd":"select","slot":4}
{"cmd":"look_at","at":[0.5,-20,4.5]}
{"cmd":"hit","seconds":3}
{"cmd":"time","hours":21}
{"cmd":"advance","seconds":2}
{"cmd":"state"}
{"cmd":"save"}
{"cmd":"restart"}
{"cmd":"continue"}
{"cmd":"state"}
{"cmd":"no_such_command"}
)";

// One readable line for a state result: day, clock, place and what the hot bar holds.
std::string Summary(const Stage::Json& state)
{
    std::ostringstream out;
    const auto& d = state["data"];
    out << "day " << d.value("day", 0) << ", coins " << d.value("coin", 0);
    if (state.contains("world"))
    {
        const float t = state["world"].value("timeOfDay", 0.0f);
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(t), static_cast<int>((t - static_cast<int>(t)) * 60));
        out << ", " << clock << (state["world"].value("isDay", true) ? " (day)" : " (night)") << ", "
            << state["world"].value("chunks", 0) << " chunks";
    }
    if (state.contains("player"))
    {
        const auto& p = state["player"]["position"];
        out << ", player at (" << static_cast<int>(p[0].get<float>()) << ", " << static_cast<int>(p[1].get<float>())
            << ", " << static_cast<int>(p[2].get<float>()) << ")";
    }
    if (state.contains("bags"))
    {
        out << ", hot bar:";
        for (const auto& slot : state["bags"]["bag8"])
            if (slot["quantity"].get<float>() > 0)
                out << " " << slot["itemName"].get<std::string>() << " x" << slot["quantity"].get<float>();
    }
    return out.str();
}

// A native half this build has ("desktop", "java" with the Java half built).
std::string CheckNativeHalf(const std::string& name)
{
    if (Voxmire::IsNativeHalf(name)) return {};
    return std::string("no native half \"") + name + "\" in this build (desktop" +
           (Voxmire::IsNativeHalf("java") ? ", java" : "; java needs -DVOXMIRE_KIVO_JAVA=ON") + ")";
}
} // namespace

namespace
{
// When main began: the automatic player reports its first playable frame from here too.
std::chrono::steady_clock::time_point MainStarted;

// A data folder of its own for a run that was given none, so it never touches the player's saves;
// removed when the run ends.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::filesystem::path& given) : _dir(given)
    {
        if (!_dir.empty()) return;
        std::string tmpl = (std::filesystem::temp_directory_path() / "voxmire-run-XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) _scratch = _dir = tmpl;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!_scratch.empty()) std::filesystem::remove_all(_scratch, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _dir; }

private:
    std::filesystem::path _dir;
    std::filesystem::path _scratch;
};

int PlayBot(const std::filesystem::path& dataDir, int days, std::uint64_t seed, int travel)
{
    ScratchFolder folder(dataDir);
    Voxmire::Bot::BotOptions options;
    options.days = days;
    options.seed = seed;
    options.dataDir = folder.Path();
    options.mainStarted = MainStarted;
    const auto summary = travel > 0 ? Voxmire::Bot::Travel(options, travel) : Voxmire::Bot::Play(options);
    std::cout << summary.dump() << "\n";
    return summary.value("ok", false) ? 0 : 1;
}

int PlayDemo(const std::filesystem::path& dataDir)
{
    std::filesystem::path dir = dataDir;
    std::filesystem::path scratch;
    if (dir.empty())
    {
        // The demo plays in a folder of its own, so it never touches the player's saves.
        std::string tmpl = (std::filesystem::temp_directory_path() / "voxmire-demo-XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) scratch = dir = tmpl;
    }
    {
        Voxmire::Sim runner(dir);
        std::istringstream script(DemoScript);
        std::string line;
        while (std::getline(script, line))
        {
            const auto result = runner.Execute(line);
            std::cout << "> " << line << "\n";
            if (result.contains("data"))
                std::cout << "  " << Summary(result) << "\n";
            else
                std::cout << "< " << result.dump() << "\n";
        }
    }
    if (!scratch.empty())
    {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return 0;
}

int RunSim(const std::filesystem::path& dataDir, const std::string& script, bool debugPosition)
{
    Voxmire::Sim runner(dataDir);
    runner.debugPosition = debugPosition;
    if (script.empty()) return runner.Run(std::cin, std::cout);
    std::ifstream file(script);
    if (!file)
    {
        std::cerr << "voxmire: cannot read " << script << "\n";
        return 2;
    }
    return runner.Run(file, std::cout);
}

#ifdef VOXMIRE_HAS_CLIENT
// A whole number from 0 to 2^64 - 1, written in decimal digits only.
std::string CheckSeed(const std::string& text)
{
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return {};
    return "must be a whole number from 0 to 18446744073709551615";
}

// "WIDTHxHEIGHT", each 64 to 8192.
std::string CheckSize(const std::string& text)
{
    int w = 0, h = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &rest) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192)
        return {};
    return "must be WIDTHxHEIGHT, each from 64 to 8192";
}

void ReadSize(const std::string& text, int& width, int& height)
{
    if (!text.empty()) std::sscanf(text.c_str(), "%dx%d", &width, &height);
}
#endif
} // namespace

static int Run(int argc, char** argv)
{
    CLI::App app{"Voxmire, a voxel survival game. Without a subcommand: the game in a window (the headless demo "
                 "when there is no display)."};
    app.name("voxmire");
    app.footer("\nWays to start:\n"
               "  voxmire [--new] [--seed S] [--hour H] [--size WxH] [--no-vsync] [--showcase] [--data-dir DIR]\n"
               "  voxmire --screenshot FILE [--frames N] [--seed S] [--hour H] [--size WxH] [--bag] [--screen NAME] [--third]\n"
               "          [--no-hud] [--showcase] [--data-dir DIR]\n"
               "  voxmire sim [--script FILE] [--data-dir DIR] [--demo]\n"
               "  voxmire sim --bot [--days N] [--seed S] [--travel STOPS] [--data-dir DIR]\n"
               "  voxmire --help\n"
               "Each takes --native-half=desktop|java (Kivo's native half; java: its Java half on an embedded JVM).");
    std::string dataDir;
    std::string nativeHalf;
    app.add_option("--data-dir", dataDir, "where stored settings and saves live");
    app.add_option("--native-half", nativeHalf, "Kivo's native half: desktop, or java (on an embedded JVM)")
        ->check(CheckNativeHalf);
#ifdef VOXMIRE_HAS_CLIENT
    Voxmire::Client::ClientOptions client;
    Voxmire::Client::ScreenshotOptions shot;
    std::string size;
    std::uint64_t seed = 0;
    float hour = -1;
    bool showcase = false, noVsync = false, noHud = false;
    app.add_flag("--new", client.newGame, "straight into a new game, past the title screen");
    app.add_option("--seed", seed, "the seed of a new game (window: 0 takes one from the clock)")
        ->check(CheckSeed);
    app.add_option("--hour", hour, "set the world's clock at start")->check(CLI::Range(0.0f, 24.0f));
    app.add_option("--size", size, "the window or picture size, WIDTHxHEIGHT")->check(CheckSize);
    app.add_flag("--no-vsync", noVsync, "draw without waiting for the display");
    app.add_flag("--showcase", showcase,
                 "summon one living creature of each kind near the start, outside the caps, and with --screenshot\n"
                 "four torches (a look viewer for development; the game's creatures come from spawning)");
    app.add_option("--screenshot", shot.path, "render a started world and write this PNG, then exit");
    app.add_option("--frames", shot.frames, "frames rendered before the screenshot")->check(CLI::Range(1, 100000));
    app.add_flag("--bag", shot.bag, "screenshot with the bag open");
    app.add_option("--screen", shot.screen,
                   "screenshot of a screen: home, hud, bag, crafting_table, furnace, chest, quick_craft, continue, victory,\n"
                   "settings, rate, coin_shop, booster_shop or a popup's class name");
    app.add_flag("--third", shot.thirdPerson, "screenshot in the third-person view");
    app.add_flag("--no-hud", noHud, "screenshot without the HUD");
#endif
    auto* sim = app.add_subcommand("sim", "run the game headless, driven by JSON command lines (docs/sim.md)");
    std::string script;
    bool demo = false, debugPosition = false;
    bool bot = false;
    int botDays = 1;
    std::uint64_t botSeed = 42;
    sim->add_option("--script", script, "read commands from FILE instead of standard input");
    sim->add_flag("--debug-position", debugPosition, "offer the debug_position command (a development aid)");
    sim->add_flag("--demo", demo, "play a short demo game");
    sim->add_flag("--bot", bot, "the automatic player: plays a new game by itself and prints a JSON summary");
    sim->add_option("--days", botDays, "with --bot: the days to play (dawns to pass; 0: the first playable frame only)")
        ->check(CLI::Range(0, 1000));
    sim->add_option("--seed", botSeed, "with --bot: the new game's seed");
    int travel = 0;
    sim->add_option("--travel", travel, "with --bot: the travelling soak, this many teleports across the world")
        ->check(CLI::Range(1, 1000));
    sim->add_option("--data-dir", dataDir, "where stored settings and saves live");
    sim->add_option("--native-half", nativeHalf, "Kivo's native half: desktop, or java (on an embedded JVM)")
        ->check(CheckNativeHalf);

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& e)
    {
        return app.exit(e);
    }
    catch (const CLI::ParseError& e)
    {
        std::cerr << "voxmire: " << e.what() << "\n\n" << app.help();
        return 2;
    }

    if (!nativeHalf.empty()) Voxmire::SetDefaultNativeHalf(nativeHalf);

    if (sim->parsed())
    {
        if (demo) return PlayDemo(dataDir);
        if (bot) return PlayBot(dataDir, botDays, botSeed, travel);
        if (sim->count("--days") > 0 || sim->count("--seed") > 0 || sim->count("--travel") > 0)
        {
            std::cerr << "voxmire: --days, --seed and --travel of sim go with --bot\n";
            return 2;
        }
        return RunSim(dataDir, script, debugPosition);
    }
#ifdef VOXMIRE_HAS_CLIENT
    const bool seedGiven = app.count("--seed") > 0;
    const bool hourGiven = app.count("--hour") > 0;
    if (!shot.path.empty())
    {
        if (seedGiven) shot.seed = seed;
        if (hourGiven) shot.hour = hour;
        ReadSize(size, shot.width, shot.height);
        shot.hud = !noHud;
        shot.showcase = showcase;
        shot.dataDir = dataDir;
        return Voxmire::Client::RunScreenshot(shot);
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
    {
        client.seed = seed;
        client.hour = hour;
        ReadSize(size, client.width, client.height);
        client.vsync = !noVsync;
        client.showcase = showcase;
        client.dataDir = dataDir;
        return Voxmire::Client::RunClient(client);
    }
    std::cerr << "voxmire: no display; playing the headless demo instead (voxmire sim --demo)\n";
#endif
    return PlayDemo(dataDir);
}

// The world streams: chunks are made on the worker threads and dropped on the main thread when the player
// has left them. With glibc's defaults each worker allocates from an arena of its own, and what the main
// thread frees stays in those arenas, scattered between live blocks: a long game's resident memory kept
// growing (by 43 % from the second in-game day to the tenth) while what was live stayed flat. Blocks of
// 16 KiB and more (a chunk's cells are 24 KiB) are mapped on their own and go back to the system when
// freed, and two arenas are shared by all the threads. Set before any thread starts.
void SetMemoryPolicy()
{
    mallopt(M_MMAP_THRESHOLD, 16 * 1024);
    mallopt(M_ARENA_MAX, 2);
}

int main(int argc, char** argv)
{
    MainStarted = std::chrono::steady_clock::now();
    SetMemoryPolicy();
    try
    {
        return Run(argc, argv);
    }
    catch (const Stage::DataDirInUse& e)
    {
        // A second copy on the same data folder plays nothing and writes nothing.
        std::cerr << "voxmire: " << e.what() << "\n";
        return 1;
    }
}
