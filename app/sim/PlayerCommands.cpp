// The player: where it stands and looks, the hot bar, the virtual buttons and
// the movement pad, hitting and using.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GamePlayer.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/voxel/InputController.h"

namespace Voxmire
{
namespace
{
World::GamePlayer& RequirePlayer()
{
    auto* player = World::GamePlayer::Instance();
    if (player == nullptr) throw CommandError("there is no player yet: start or continue a game first");
    return *player;
}

// The movement pad is one source of the input axes; the keyboard of a window would be another.
constexpr int PadSource = 7;

Stage::Json Teleport(Sim&, const Fields& in)
{
    const auto at = in.Point("at");
    RequirePlayer().Controller().MoveTo(at + glm::vec3(0.0f, 0.9f, 0.0f));
    return Ok();
}

Stage::Json LookAt(Sim&, const Fields& in)
{
    const auto at = in.Point("at");
    RequirePlayer().Controller().LookAt(at);
    return Ok();
}

Stage::Json Select(Sim&, const Fields& in)
{
    const auto slot = in.Whole("slot", -1, 7);
    RequirePlayer().SetSelectedItemIndex(static_cast<int>(slot));
    return Ok();
}

Stage::Json Button(Sim& sim, const Fields& in)
{
    using namespace Voxel::Buttons;
    const std::string name =
        in.Choice("name", {Hit, Use, Jump, Run, Crouch, Fly, Build, LeftControl, LeftShift, LeftAlt});
    if (in.Bool("down"))
        sim.Game().Input().Press(name);
    else
        sim.Game().Input().Release(name);
    return Ok();
}

Stage::Json Move(Sim& sim, const Fields& in)
{
    // x to the right, z forward; held for the given seconds, then let go.
    const double x = in.Number("x", {-1, 1}, 0);
    const double z = in.Number("z", {-1, 1}, 0);
    const double seconds = in.Number("seconds", {0, 3600});
    RequirePlayer();
    auto& input = sim.Game().Input();
    input.SetAxis(Voxel::Axes::Horizontal, static_cast<float>(x), PadSource);
    input.SetAxis(Voxel::Axes::Vertical, static_cast<float>(z), PadSource);
    sim.Game().Advance(seconds);
    input.SetAxis(Voxel::Axes::Horizontal, 0, PadSource);
    input.SetAxis(Voxel::Axes::Vertical, 0, PadSource);
    return Ok();
}

Stage::Json Hit(Sim& sim, const Fields& in)
{
    const double seconds = in.Number("seconds", {0, 3600}, 0.1);
    RequirePlayer();
    auto& input = sim.Game().Input();
    input.Press(Voxel::Buttons::Hit);
    sim.Game().Advance(seconds);
    input.Release(Voxel::Buttons::Hit);
    sim.Game().Advance(1.0 / 60);
    return Ok();
}

Stage::Json Use(Sim& sim, const Fields&)
{
    RequirePlayer();
    auto& input = sim.Game().Input();
    input.Press(Voxel::Buttons::Use);
    sim.Game().Advance(1.0 / 60);
    input.Release(Voxel::Buttons::Use);
    sim.Game().Advance(1.0 / 60);
    return Ok();
}
} // namespace

std::span<const Command> PlayerCommands()
{
    static const std::vector<Command> commands{
        {"teleport", {"at"}, Teleport},
        {"look_at", {"at"}, LookAt},
        {"select", {"slot"}, Select},
        {"move", {"x", "z", "seconds"}, Move},
        {"button", {"name", "down"}, Button},
        {"hit", {"seconds"}, Hit},
        {"use", {}, Use},
    };
    return commands;
}

} // namespace Voxmire
