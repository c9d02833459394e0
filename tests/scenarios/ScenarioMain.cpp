// Plays one scenario file against a fresh game in a fresh data folder:
//   voxmire_scenario FILE
// Exit code 0 when every step held, 1 when one did not (it says which),
// 2 when the file cannot be read.
#include "app/sim/Sim.h"
#include "platform/stage/storage/JsonCodec.h"
#include "tests/scenarios/ScenarioPlay.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>

namespace
{

std::filesystem::path FreshFolder(const std::string& name)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        auto folder = std::filesystem::temp_directory_path() /
                      ("voxmire-scenario-" + name + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder)) return folder;
    }
    throw std::runtime_error("no fresh folder could be made in " + std::filesystem::temp_directory_path().string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: voxmire_scenario FILE\n";
        return 2;
    }
    const std::filesystem::path file = argv[1];
    std::vector<Scenarios::Step> steps;
    try
    {
        steps = Scenarios::ReadScenario(file);
    }
    catch (const std::exception& error)
    {
        std::cerr << error.what() << "\n";
        return 2;
    }
    const auto folder = FreshFolder(file.stem().string());
    std::optional<std::string> failure;
    {
        Voxmire::Sim sim(folder);
        failure = Scenarios::Play(steps, [&](const std::string& line) { return sim.Execute(line); }, std::cout);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failure)
    {
        std::cout << file.filename().string() << ": " << *failure << "\n";
        return 1;
    }
    std::cout << file.filename().string() << ": every step held\n";
    return 0;
}
