// Voxmire's entry point.
//   voxmire                      the playable client (a window)
//   voxmire sim [--script FILE] [--data-dir DIR] [--demo]
//                                the headless runner: JSON command lines in, JSON results out
#include "app/Sim.h"
#include "platform/stage/Log.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
// A short game that shows the runner at work: what it does is printed as it happens.
const char* DemoScript = R"({"cmd":"new_game","seed":42}
{"cmd":"advance","seconds":2}
{"cmd":"state"}
{"cmd":"raise","event":"UpdateCoin"}
{"cmd":"save"}
{"cmd":"restart"}
{"cmd":"continue"}
{"cmd":"state"}
{"cmd":"no_such_command"}
)";
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Voxmire, a voxel survival game"};
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "where stored settings and saves live");
    auto* sim = app.add_subcommand("sim", "run the game headless, driven by JSON command lines");
    std::string script;
    bool demo = false;
    sim->add_option("--script", script, "read commands from FILE instead of standard input");
    sim->add_flag("--demo", demo, "play a short demo game");
    sim->add_option("--data-dir", dataDir, "where stored settings and saves live");
    CLI11_PARSE(app, argc, argv);

    if (sim->parsed() || true)
    {
        if (!sim->parsed())
            std::cerr << "voxmire: the window client is not built yet; running the headless demo\n";
        std::filesystem::path dir = dataDir;
        if (demo && dir.empty()) dir = std::filesystem::temp_directory_path() / "voxmire-demo";
        Voxmire::Sim runner(dir);
        if (demo || !sim->parsed())
        {
            std::istringstream in(DemoScript);
            std::istringstream echo(DemoScript);
            std::string line;
            std::ostringstream results;
            runner.Run(in, results);
            std::istringstream res(results.str());
            std::string out;
            while (std::getline(echo, line) && std::getline(res, out)) std::cout << "> " << line << "\n< " << out << "\n";
            return 0;
        }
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
