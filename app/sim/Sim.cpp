/*
 * Answers commands given as lines of JSON, one line out for each line in that is not blank. A line
 * passes from Run through ExecuteLine and Execute to Dispatch, which finds the command by its
 * "cmd" and runs it with its checked fields. Errors travel back as exceptions and become ok:false
 * answers, so a bad line does not end the loop. The handlers share the one game owned here, which
 * Restart replaces.
 */
#include "app/sim/Sim.h"

#include "app/sim/Command.h"
#include "app/sim/Fields.h"
#include "app/sim/Utf8Text.h"
#include "game/Voxmire/GameApp.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Voxmire
{
namespace
{
Stage::Json Failure(const std::string& error) { return {{"ok", false}, {"error", EscapeNonUtf8(error)}}; }
} // namespace

Sim::Sim(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) { Start(); }

Sim::~Sim() = default;

void Sim::Start()
{
    GameOptions options;
    options.dataDir = _dataDir;
    _game = std::make_unique<GameApp>(options);
}

GameApp& Sim::Game()
{
    if (!_game) throw CommandError("the game is not running: it could not be started again");
    return *_game;
}

void Sim::Restart()
{
    // Destroyed before the new game is built, so two never use the data directory at once. If
    // Start throws, the pointer stays empty and Game() refuses until a restart succeeds.
    _game.reset();
    Start();
}

Stage::Json Sim::Execute(const std::string& line)
{
    auto parsed = Stage::Json::parse(line, nullptr, false);
    if (parsed.is_discarded()) return Failure("not a JSON line");
    if (!parsed.is_object()) return Failure("a command is a JSON object");
    try
    {
        Stage::Json result = Dispatch(parsed);
        // dump() throws on text that is not UTF-8, so the result is cleaned before it is written.
        MakeUtf8(result);
        return result;
    }
    catch (const CommandError& e)
    {
        return Failure(e.what());
    }
    catch (const std::exception& e)
    {
        Stage::Log::Exception(std::string("command failed: ") + e.what());
        return Failure(std::string("command failed: ") + e.what());
    }
}

std::string Sim::ExecuteLine(const std::string& line)
{
    try
    {
        return Execute(line).dump();
    }
    catch (const std::exception& e)
    {
        // Execute keeps every text UTF-8; this is the last guard, so that no line ever goes unanswered.
        Stage::Log::Exception(std::string("result not written: ") + e.what());
        return Failure(std::string("result not written: ") + e.what()).dump();
    }
}

Stage::Json Sim::Dispatch(const Stage::Json& command)
{
    const auto it = command.find("cmd");
    if (it == command.end()) throw CommandError("missing field \"cmd\"");
    if (!it->is_string()) throw CommandError("field \"cmd\" must be a string");
    const std::string& name = it->get_ref<const std::string&>();
    const Command* found = FindCommand(name);
    if (found == nullptr) throw CommandError("unknown command \"" + name + "\"");
    return found->run(*this, Fields(command, found->fields));
}

int Sim::Run(std::istream& in, std::ostream& out)
{
    std::string line;
    while (std::getline(in, line))
    {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << ExecuteLine(line) << "\n";
        // Flushed per answer, so a caller waiting on a pipe gets it before sending the next line.
        out.flush();
    }
    return 0;
}

} // namespace Voxmire
