// The headless runner: JSON commands in, one JSON result line per command out.
#pragma once

#include "platform/stage/storage/Json.h"

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace Voxmire
{
class GameApp;

class Sim
{
public:
    explicit Sim(std::filesystem::path dataDir);
    ~Sim();

    // Runs one command line; the result always has "ok".
    Stage::Json Execute(const std::string& line);
    // Reads commands until the end of input; returns the process exit code.
    int Run(std::istream& in, std::ostream& out);

private:
    Stage::Json Dispatch(const Stage::Json& command);
    // The commands of play in a game (items, world, player); none when cmd is not one of them.
    std::optional<Stage::Json> DispatchPlay(const std::string& cmd, const Stage::Json& command);
    void Start();

    std::filesystem::path _dataDir;
    std::unique_ptr<GameApp> _game;
};

} // namespace Voxmire
