#include "app/Sim.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Voxmire/GameApp.h"
#include "platform/stage/Log.h"

#include <cmath>
#include <stdexcept>

namespace Voxmire
{
using Engine::Manager::ServiceLocator;

namespace
{
// A bad command: reported on its result line, the runner goes on.
struct CommandError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

const Stage::Json& Field(const Stage::Json& command, const char* name)
{
    auto it = command.find(name);
    if (it == command.end()) throw CommandError(std::string("missing field \"") + name + "\"");
    return *it;
}

double NumberField(const Stage::Json& command, const char* name, double fallback, bool required)
{
    auto it = command.find(name);
    if (it == command.end())
    {
        if (required) throw CommandError(std::string("missing field \"") + name + "\"");
        return fallback;
    }
    if (!it->is_number()) throw CommandError(std::string("field \"") + name + "\" must be a number");
    const double v = it->get<double>();
    if (!std::isfinite(v)) throw CommandError(std::string("field \"") + name + "\" must be finite");
    return v;
}

bool BoolField(const Stage::Json& command, const char* name)
{
    const auto& v = Field(command, name);
    if (!v.is_boolean()) throw CommandError(std::string("field \"") + name + "\" must be true or false");
    return v.get<bool>();
}

Stage::Json Ok() { return Stage::Json{{"ok", true}}; }
} // namespace

Sim::Sim(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) { Start(); }

Sim::~Sim() = default;

void Sim::Start()
{
    GameOptions options;
    options.dataDir = _dataDir;
    _game = std::make_unique<GameApp>(options);
}

Stage::Json Sim::Execute(const std::string& line)
{
    auto parsed = Stage::Json::parse(line, nullptr, false);
    if (parsed.is_discarded()) return {{"ok", false}, {"error", "not a JSON line"}};
    if (!parsed.is_object()) return {{"ok", false}, {"error", "a command is a JSON object"}};
    try
    {
        return Dispatch(parsed);
    }
    catch (const CommandError& e)
    {
        return {{"ok", false}, {"error", e.what()}};
    }
    catch (const std::exception& e)
    {
        Stage::Log::Exception(std::string("command failed: ") + e.what());
        return {{"ok", false}, {"error", std::string("command failed: ") + e.what()}};
    }
}

Stage::Json Sim::Dispatch(const Stage::Json& command)
{
    const auto& cmdField = Field(command, "cmd");
    if (!cmdField.is_string()) throw CommandError("field \"cmd\" must be a string");
    const std::string cmd = cmdField.get<std::string>();

    if (cmd == "new_game")
    {
        const double seed = NumberField(command, "seed", 1, false);
        if (seed < 0) throw CommandError("field \"seed\" must not be negative");
        _game->NewGame(static_cast<std::uint64_t>(seed));
        return Ok();
    }
    if (cmd == "continue")
    {
        _game->Continue();
        return Ok();
    }
    if (cmd == "advance")
    {
        const double seconds = NumberField(command, "seconds", 0, true);
        const double fps = NumberField(command, "fps", 60, false);
        if (seconds < 0 || seconds > 24 * 3600) throw CommandError("field \"seconds\" must be between 0 and 86400");
        if (fps < 1 || fps > 1000) throw CommandError("field \"fps\" must be between 1 and 1000");
        _game->Advance(seconds, static_cast<int>(fps));
        return Ok();
    }
    if (cmd == "state")
    {
        Stage::Json result = Ok();
        const Stage::Json state = _game->State();
        for (auto it = state.begin(); it != state.end(); ++it) result[it.key()] = it.value();
        return result;
    }
    if (cmd == "pause")
    {
        _game->Pause(BoolField(command, "value"));
        return Ok();
    }
    if (cmd == "focus")
    {
        _game->Focus(BoolField(command, "value"));
        return Ok();
    }
    if (cmd == "quit")
    {
        _game->Quit();
        return Ok();
    }
    if (cmd == "save")
    {
        _game->SaveAll();
        return Ok();
    }
    if (cmd == "restart")
    {
        // As a killed process: nothing is saved; the new game state comes from what was stored.
        _game.reset();
        Start();
        return Ok();
    }
    if (cmd == "log")
    {
        Stage::Json lines = Stage::Json::array();
        for (const auto& l : Stage::Log::Take())
            lines.push_back({{"level", Stage::LogLevelName(l.level)}, {"text", l.text}});
        Stage::Json result = Ok();
        result["lines"] = lines;
        return result;
    }
    if (cmd == "raise")
    {
        const auto& ev = Field(command, "event");
        std::optional<Engine::Manager::MyEventID> id;
        if (ev.is_string()) id = Engine::Manager::MyEventIDFromName(ev.get<std::string>());
        else if (ev.is_number_integer() && ev.get<int>() >= 0 && ev.get<int>() < Engine::Manager::MyEventIDCount)
            id = static_cast<Engine::Manager::MyEventID>(ev.get<int>());
        if (!id) throw CommandError("unknown event " + ev.dump());
        ServiceLocator::GetService<Engine::Manager::ManagerEvent>()->DispatcherListener(*id);
        return Ok();
    }
    throw CommandError("unknown command \"" + cmd + "\"");
}

int Sim::Run(std::istream& in, std::ostream& out)
{
    std::string line;
    while (std::getline(in, line))
    {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Execute(line).dump() << "\n";
        out.flush();
    }
    return 0;
}

} // namespace Voxmire
