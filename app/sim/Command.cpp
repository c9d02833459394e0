/*
 * Joins the commands of the capabilities into one table, built on first use and kept from then on,
 * and finds a command in it by name; the spans and pointers handed out point into that table.
 */
#include "app/sim/Command.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Voxmire
{

Stage::Json Ok()
{
    return Stage::Json{{"ok", true}};
}

std::span<const Command> AllCommands()
{
    static const std::vector<Command> all = []
    {
        std::vector<Command> commands;
        for (const auto capability : {SessionCommands(), BagCommands(), WorldCommands(), PlayerCommands(),
                                      BlockCommands(), FarmCommands(), CreatureCommands(), ServicesCommands(),
                                      ScreenCommands()})
            commands.insert(commands.end(), capability.begin(), capability.end());
        return commands;
    }();
    return all;
}

const Command* FindCommand(std::string_view name)
{
    // If a name were listed twice, the earlier capability's command would win.
    for (const auto& command : AllCommands())
        if (command.name == name) return &command;
    return nullptr;
}

} // namespace Voxmire
