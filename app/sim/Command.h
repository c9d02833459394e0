// The runner's command table: every command is a name, the fields it reads
// (besides "cmd") and a small function. Each capability of the game keeps its
// commands in a file of its own (SessionCommands.cpp, WorldCommands.cpp,
// BagCommands.cpp, PlayerCommands.cpp, BlockCommands.cpp, FarmCommands.cpp, CreatureCommands.cpp,
// ServicesCommands.cpp, ScreenCommands.cpp); a new capability adds a file and one line in Command.cpp. docs/sim.md describes the same table, and a test holds
// the two together.
#pragma once

#include "app/sim/Fields.h"
#include "platform/stage/storage/Json.h"

#include <span>
#include <string_view>
#include <vector>

namespace Voxmire
{
class Sim;

struct Command
{
    std::string_view name;
    std::vector<std::string_view> fields;
    // Runs the command; a bad field or a refusal throws CommandError.
    Stage::Json (*run)(Sim& sim, const Fields& fields);
};

// Every command of the runner, in the order docs/sim.md lists them.
std::span<const Command> AllCommands();
// The command of that name, or null.
const Command* FindCommand(std::string_view name);

// The result of a command that has nothing to report but success.
Stage::Json Ok();

// The commands of each capability.
std::span<const Command> SessionCommands();
std::span<const Command> WorldCommands();
std::span<const Command> BagCommands();
std::span<const Command> PlayerCommands();
std::span<const Command> BlockCommands();
std::span<const Command> FarmCommands();
std::span<const Command> CreatureCommands();
std::span<const Command> ServicesCommands();
std::span<const Command> ScreenCommands();

// Every live creature for the snapshot (the "mobs" of `state`).
Stage::Json CreatureState();
// Every block item and torch of the game scene for the snapshot (the "blocks" of `state`).
Stage::Json BlockState(Sim& sim);

} // namespace Voxmire
