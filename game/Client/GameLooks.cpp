#include "game/Client/GameLooks.h"

#include "platform/render/LookBook.h"

namespace Voxmire::Client
{

const std::vector<std::string>& GameLookFiles()
{
    // Blocks first: the items' cubes are made of its tiles; the HUD's symbols use the items' shapes.
    static const std::vector<std::string> files = {"Looks/Blocks", "Looks/Items", "Looks/Creatures",
                                                   "Looks/Player", "Looks/Hud", "Looks/Screens"};
    return files;
}

bool LoadGameLooks(Render::LookBook& book)
{
    bool all = true;
    for (const auto& file : GameLookFiles())
        all = book.Load(file) && all;
    return all;
}

} // namespace Voxmire::Client
