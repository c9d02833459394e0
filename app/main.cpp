// Voxmire's entry point.
//   voxmire [--new] [--seed S]   the playable client (a window; the headless demo without a display)
//   voxmire --screenshot FILE [--frames N] [--seed S]
//                                renders a started world and writes a PNG
//   voxmire sim [--script FILE] [--data-dir DIR] [--demo]
//                                the headless runner: JSON command lines in, JSON results out
//   any of them with --native-half=desktop|java
//                                Kivo's native half (java: Kivo's Java half on an embedded JVM)
#include "app/Sim.h"
#include "game/Voxmire/GameNativeHalf.h"
#ifdef VOXMIRE_HAS_CLIENT
#include "game/Client/Client.h"
#endif
#include "platform/stage/storage/DataDirLock.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

#include <CLI/CLI.hpp>
#include <algorithm>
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

// Takes --native-half=NAME out of the arguments and makes it the games' choice; false for a name this build lacks.
bool TakeNativeHalf(int& argc, char** argv)
{
    constexpr std::string_view flag = "--native-half=";
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(flag)) continue;
        const std::string name(arg.substr(flag.size()));
        if (!Voxmire::IsNativeHalf(name))
        {
            std::cerr << "voxmire: no native half \"" << name << "\" in this build (desktop"
                      << (Voxmire::IsNativeHalf("java") ? ", java" : "; java needs -DVOXMIRE_KIVO_JAVA=ON") << ")\n";
            return false;
        }
        Voxmire::SetDefaultNativeHalf(name);
        std::copy(argv + i + 1, argv + argc + 1, argv + i); // argv[argc] stays null
        --argc;
        --i;
    }
    return true;
}
} // namespace

static int Run(int argc, char** argv)
{
    if (!TakeNativeHalf(argc, argv)) return 2;
    const bool simCommand = argc > 1 && std::string_view(argv[1]) == "sim";
#ifdef VOXMIRE_HAS_CLIENT
    if (!simCommand)
    {
        // The window client: a screenshot run, or the game to play when a display is there.
        Voxmire::Client::ScreenshotOptions shot;
        std::string error;
        if (Voxmire::Client::ParseScreenshot(argc, argv, shot, error)) return Voxmire::Client::RunScreenshot(shot);
        if (!error.empty())
        {
            std::cerr << "voxmire: " << error << "\n";
            return 2;
        }
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((display && *display) || (wayland && *wayland)) return Voxmire::Client::RunClient(argc, argv);
        std::cerr << "voxmire: no display; playing the headless demo instead (voxmire sim --demo)\n";
    }
#endif
    CLI::App app{"Voxmire, a voxel survival game"};
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "where stored settings and saves live");
    auto* sim = app.add_subcommand("sim", "run the game headless, driven by JSON command lines");
    std::string script;
    bool demo = false;
    sim->add_option("--script", script, "read commands from FILE instead of standard input");
    sim->add_flag("--demo", demo, "play a short demo game");
    sim->add_option("--data-dir", dataDir, "where stored settings and saves live");
    if (simCommand)
    {
        CLI11_PARSE(app, argc, argv);
    }

    if (sim->parsed() || true)
    {
        std::filesystem::path dir = dataDir;
        std::filesystem::path scratch;
        if ((demo || !sim->parsed()) && dir.empty())
        {
            // The demo plays in a folder of its own, so it never touches the player's saves.
            std::string tmpl = (std::filesystem::temp_directory_path() / "voxmire-demo-XXXXXX").string();
            if (mkdtemp(tmpl.data()) != nullptr) scratch = dir = tmpl;
        }
        if (demo || !sim->parsed())
        {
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
        Voxmire::Sim runner(dir);
        if (!script.empty())
        {
            std::ifstream file(script);
            if (!file)
            {
                std::cerr << "voxmire: cannot read " << script << "\n";
                return 2;
            }
            return runner.Run(file, std::cout);
        }
        return runner.Run(std::cin, std::cout);
    }
    return 0;
}

int main(int argc, char** argv)
{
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
