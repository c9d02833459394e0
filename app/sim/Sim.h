// The headless runner: JSON command lines in, one JSON result line per
// command out. It owns one game (`GameApp`) on the manual clock; the commands
// themselves live in the command table (Command.h). Every line gets a result
// with "ok", whatever the line holds and whatever the game logs.
#pragma once

#include "platform/stage/storage/Json.h"

#include <filesystem>
#include <istream>
#include <memory>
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
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    // Runs one command line; the result always has "ok" and holds only UTF-8 text.
    Stage::Json Execute(const std::string& line);
    // The same, written as one JSON line; never throws.
    std::string ExecuteLine(const std::string& line);
    // Reads commands until the end of input; returns the process exit code.
    int Run(std::istream& in, std::ostream& out);

    // The running game; a CommandError when it could not be started again.
    GameApp& Game();
    // As if the process were killed and started again: nothing is saved.
    void Restart();

    // The development aid's command (debug_position) is offered (voxmire sim --debug-position).
    bool debugPosition = false;

private:
    Stage::Json Dispatch(const Stage::Json& command);
    void Start();

    std::filesystem::path _dataDir;
    std::unique_ptr<GameApp> _game;
};

} // namespace Voxmire
