// The world: reading and setting voxels, terrain heights and the world clock.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/World/GameWorld.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/World.h"

#include <cmath>

namespace Voxmire
{
namespace
{
// Throws a CommandError while there is no game world, so the handlers use the reference without a
// check of their own.
Voxel::World& RequireWorld()
{
    auto* world = World::GameWorld::Instance();
    if (world == nullptr) throw CommandError("there is no world yet: start or continue a game first");
    return world->GetWorld();
}

glm::ivec3 CellOf(const glm::vec3& p)
{
    // A plain cast would round towards zero and put x = -0.5 in cell 0; floor gives cell -1, where
    // it lies.
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

Stage::Json GetVoxel(Sim&, const Fields& in)
{
    const auto cell = CellOf(in.Point("at"));
    auto& world = RequireWorld();
    const auto v = world.GetVoxelAtCell(cell);
    Stage::Json result = Ok();
    // An empty cell answers null instead of a name. Both branches are wrapped in Json because the
    // conditional needs one common type.
    result["type"] = v.IsEmpty() ? Stage::Json(nullptr) : Stage::Json(world.Definitions().Get(v.type).name);
    result["light"] = {{"sun", v.Sun()}, {"point", v.Point()}};
    return result;
}

Stage::Json SetVoxel(Sim&, const Fields& in)
{
    const auto cell = CellOf(in.Point("at"));
    // The world comes before the type, because the type is looked up in this world's own
    // definitions.
    auto& world = RequireWorld();
    const auto type = in.VoxelType("type", world.Definitions());
    Stage::Json result = Ok();
    result["changed"] = world.SetVoxel(cell, type);
    return result;
}

Stage::Json Height(Sim&, const Fields& in)
{
    const auto at = in.Column("at");
    // An omitted "water" counts as false.
    const bool water = in.Bool("water", false);
    Stage::Json result = Ok();
    result["height"] = RequireWorld().GetTerrainHeight(at.x, at.y, water);
    return result;
}

Stage::Json Time(Sim&, const Fields& in)
{
    const double hours = in.Number("hours", {0, 24, true});
    RequireWorld().Clock().SetTimeOfDay(static_cast<float>(hours));
    return Ok();
}
} // namespace

std::span<const Command> WorldCommands()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid; a
    // vector that is not static would leave it dangling. Each entry holds the command's name, the
    // fields its handler reads and the handler.
    static const std::vector<Command> commands{
        {"voxel", {"at"}, GetVoxel},
        {"set_voxel", {"at", "type"}, SetVoxel},
        {"height", {"at", "water"}, Height},
        {"time", {"hours"}, Time},
    };
    return commands;
}

} // namespace Voxmire
