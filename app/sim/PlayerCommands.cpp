// The player: where it stands and looks (at a point, a voxel's face or an
// object), its view, the hot bar, the virtual buttons and the movement pad,
// hitting and using, and blows on it through its hit path.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GamePlayer.h"
#include "game/World/PlayFirstPersonController.h"
#include "platform/stage/physics/Collider.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/World.h"

#include <cmath>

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

// The middle of the face of a cell the eye sees most squarely among those whose neighbour is open (any
// face turned to the eye when none is open), or the given face.
glm::vec3 FaceOf(World::PlayFirstPersonController& controller, const glm::ivec3& cell, const Fields& in)
{
    const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.5f);
    if (in.Has("face"))
    {
        const glm::vec3 face = in.Point("face");
        if (glm::length(face) > 1.8f) throw CommandError(FieldName("face") + " must be a direction such as [0, 1, 0]");
        return centre + face * 0.5f;
    }
    const glm::vec3 d = controller.EyePosition() - centre;
    const Voxel::World& world = *controller.GetWorld();
    int best = -1;
    for (int pass = 0; pass < 2 && best < 0; ++pass)
        for (int a = 0; a < 3; ++a)
        {
            if (std::abs(d[a]) < 1e-4f || (best >= 0 && std::abs(d[a]) <= std::abs(d[best]))) continue;
            glm::ivec3 next = cell;
            next[a] += d[a] > 0 ? 1 : -1;
            if (pass == 0 && world.GetVoxelAtCell(next).IsSolid()) continue;
            best = a;
        }
    glm::vec3 face(0.0f);
    if (best >= 0) face[best] = d[best] > 0 ? 0.5f : -0.5f;
    return centre + face;
}

Stage::Json Aim(Sim&, const Fields& in)
{
    auto& player = RequirePlayer();
    auto& controller = player.PlayerController();
    glm::vec3 target(0.0f);
    if (in.Has("cell"))
    {
        const glm::vec3 p = in.Point("cell");
        target = FaceOf(controller, {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                                     static_cast<int>(std::floor(p.z))}, in);
    }
    else if (in.Has("object"))
    {
        const std::string name = in.String("object");
        auto* o = player.GetGameObject().GetScene().Find(name);
        if (o == nullptr) throw CommandError("no object \"" + name + "\"");
        const auto* collider = o->GetComponent<Stage::Collider>();
        target = collider ? collider->GetBounds().Center() : o->GetTransform().Position();
    }
    else
        throw CommandError("give " + FieldName("cell") + " or " + FieldName("object"));
    controller.LookAt(target);
    const auto& hit = controller.Crosshair();
    Stage::Json result = Ok();
    result["onBlock"] = controller.CrosshairOnBlock();
    if (hit.IsVoxel()) result["cell"] = {hit.cell.x, hit.cell.y, hit.cell.z};
    if (const auto* c = hit.collider.Get()) result["object"] = c->GetGameObject().name;
    return result;
}

Stage::Json SetView(Sim&, const Fields& in)
{
    RequirePlayer().PlayerController().SetThirdPerson(in.Bool("third"));
    return Ok();
}

// A blow through the player's hit path: the worn armour first, then health; an optional push.
Stage::Json Damage(Sim&, const Fields& in)
{
    const double amount = in.Number("amount", {0, 1000});
    const glm::vec3 direction = in.Has("direction") ? in.Point("direction") : glm::vec3(0.0f);
    if (glm::length(direction) > 10.0f) throw CommandError(FieldName("direction") + " must be at most 10 long");
    RequirePlayer().PlayerController().HitMe(direction, static_cast<float>(amount));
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
        in.Choice("name", {Hit, Use, Jump, Run, Crouch, Fly, Build, View, LeftControl, LeftShift, LeftAlt});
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
        {"aim", {"cell", "face", "object"}, Aim},
        {"view", {"third"}, SetView},
        {"damage", {"amount", "direction"}, Damage},
        {"select", {"slot"}, Select},
        {"move", {"x", "z", "seconds"}, Move},
        {"button", {"name", "down"}, Button},
        {"hit", {"seconds"}, Hit},
        {"use", {}, Use},
    };
    return commands;
}

} // namespace Voxmire
