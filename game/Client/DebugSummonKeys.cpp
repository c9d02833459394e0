/*
 * Turns the keys pressed in a frame into creature kinds, and summons those kinds at the first
 * thing the camera's ray meets.
 */
#include "game/Client/DebugSummonKeys.h"

#include "game/World/PlayerServices.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/scene/Transform.h"

namespace Voxmire::Client
{
using World::ItemName;

namespace
{
constexpr float Reach = 200.0f;
}

std::vector<ItemName> DebugSummonKinds(std::string_view pressed)
{
    const auto has = [&](char key) { return pressed.find(key) != std::string_view::npos; };
    std::vector<ItemName> kinds;
    if (has('P')) kinds.push_back(ItemName::Pig);
    constexpr struct
    {
        char key;
        ItemName kind;
    } rest[] = {{'O', ItemName::LittlePig}, {'I', ItemName::Cod},       {'U', ItemName::Chicken},
                {'Y', ItemName::LittleChicken}, {'T', ItemName::Skeleton}, {'R', ItemName::Zombie}};
    for (const auto& k : rest)
        if (has(k.key))
        {
            kinds.push_back(k.kind);
            break;
        }
    return kinds;
}

int DebugSummon(Stage::Host& host, const Stage::Transform& camera, const std::vector<ItemName>& kinds)
{
    auto* operations = World::FindPart<World::WorldOperations>();
    auto* physics = Stage::PhysicsWorld::Of(&host);
    if (kinds.empty() || operations == nullptr || physics == nullptr) return 0;
    Stage::RaycastHit hit;
    // Trigger volumes are ignored, so an invisible zone in front of the camera does not catch the
    // creature.
    if (!physics->Raycast(Stage::Ray(camera.Position(), camera.Forward()), hit, Reach, Stage::AllLayers,
                          Stage::QueryTriggerInteraction::Ignore))
        return 0;
    for (ItemName kind : kinds)
        operations->SummonMob(kind, hit.point + glm::vec3(0.0f, kind == ItemName::Cod ? 1.0f : 0.0f, 0.0f), true);
    // Counts the requests, not the creatures: a summon that the caps refuse is still included.
    return static_cast<int>(kinds.size());
}

} // namespace Voxmire::Client
