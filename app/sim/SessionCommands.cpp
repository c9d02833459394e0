// Session and time: starting and continuing a game, stepping the clock, the
// phone's application hooks, the log and game events.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Voxmire/GameApp.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Voxmire
{
namespace
{
// A save or a continue that did not happen answers ok:false with the game's reason.
Stage::Json Outcome(const GameResult& result)
{
    // The throw ends in Execute, which builds the ok:false answer, so no handler makes one itself.
    if (!result.ok) throw CommandError(result.error);
    return Ok();
}

// Without a seed it is 1 each time, not a random one.
Stage::Json NewGame(Sim& sim, const Fields& in)
{
    sim.Game().NewGame(in.Unsigned("seed", 1));
    return Ok();
}

Stage::Json Continue(Sim& sim, const Fields&)
{
    return Outcome(sim.Game().Continue());
}

// One line can step at most 86400 seconds, a full day, with 60 frames a second unless "fps" says
// otherwise.
Stage::Json Advance(Sim& sim, const Fields& in)
{
    const double seconds = in.Number("seconds", {0, 24 * 3600});
    const auto fps = in.Whole("fps", 1, 1000, 60);
    sim.Game().Advance(seconds, static_cast<int>(fps));
    return Ok();
}

Stage::Json State(Sim& sim, const Fields&)
{
    Stage::Json result = Ok();
    // Kept in a local, because begin and end must come from the same object.
    const Stage::Json state = sim.Game().State();
    // The game's fields are laid beside "ok" at the top level, not nested. "mobs" and "blocks" are
    // written afterwards and would replace fields of those names.
    for (auto it = state.begin(); it != state.end(); ++it) result[it.key()] = it.value();
    result["mobs"] = CreatureState();
    result["blocks"] = BlockState(sim);
    return result;
}

Stage::Json Pause(Sim& sim, const Fields& in)
{
    return Outcome(sim.Game().Pause(in.Bool("value")));
}

Stage::Json Focus(Sim& sim, const Fields& in)
{
    return Outcome(sim.Game().Focus(in.Bool("value")));
}

Stage::Json Quit(Sim& sim, const Fields&)
{
    return Outcome(sim.Game().Quit());
}

Stage::Json Save(Sim& sim, const Fields&)
{
    return Outcome(sim.Game().SaveAll());
}

// Goes to the Sim and not through Game(), which throws when no game is running, so this command
// still works after a failed start.
Stage::Json Restart(Sim& sim, const Fields&)
{
    sim.Restart();
    return Ok();
}

Stage::Json Log(Sim&, const Fields&)
{
    Stage::Json lines = Stage::Json::array();
    // Take hands over the lines gathered so far, each with its level as a name.
    for (const auto& l : Stage::Log::Take())
        lines.push_back({{"level", Stage::LogLevelName(l.level)}, {"text", l.text}});
    Stage::Json result = Ok();
    result["lines"] = std::move(lines);
    return result;
}

Stage::Json Raise(Sim&, const Fields& in)
{
    using namespace Engine::Manager;
    // Fields resolves the name or number first, so an unknown event is refused before any listener
    // hears of it.
    ServiceLocator::GetService<ManagerEvent>()->DispatcherListener(in.Event("event"));
    return Ok();
}
} // namespace

std::span<const Command> SessionCommands()
{
    static const std::vector<Command> commands{
        {"new_game", {"seed"}, NewGame},
        {"continue", {}, Continue},
        {"advance", {"seconds", "fps"}, Advance},
        {"state", {}, State},
        {"pause", {"value"}, Pause},
        {"focus", {"value"}, Focus},
        {"quit", {}, Quit},
        {"save", {}, Save},
        {"restart", {}, Restart},
        {"log", {}, Log},
        {"raise", {"event"}, Raise},
    };
    return commands;
}

} // namespace Voxmire
