/*
 * Carries out the game's own actions on a voxel world: item objects, arrows, food crumbs,
 * creatures, item queries and saplings. The object borrows the host, the world and its items by
 * reference, so all three must outlive it. Other code finds it through the service registry
 * between its construction and destruction. Arrows and crumbs are set up in full here, while item
 * objects and creatures are passed on to the parts that make them.
 */
#include "game/World/WorldOperations.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemLookup.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/core/Time.h"
#include "platform/voxel/CrosshairHit.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItems.h"

#include <algorithm>
#include <cmath>

namespace World
{
using Engine::Manager::ServiceLocator;

WorldOperations::WorldOperations(Stage::Host& host, Voxel::World& world, Voxel::WorldItems& items)
    : _host(host), _world(world), _items(items)
{
    // The registry is given this object's own address, which is why the class cannot be copied and
    // why the destructor must take the entry out again.
    ServiceLocator::AddService<WorldOperations>(this);
}

WorldOperations::~WorldOperations() { ServiceLocator::RemoveService<WorldOperations>(this); }

Stage::GameObject* WorldOperations::ItemPut(const glm::vec3& position, const ItemDefinition& definition,
                                            bool randomOffset)
{
    return _items.ItemPut(position, definition, randomOffset, 1.0f);
}

Stage::GameObject* WorldOperations::ThrowArror(const glm::vec3& position, const glm::vec3& rayOrigin,
                                               glm::vec3 direction, const ItemDefinition& arrow)
{
    // The template is checked before anything is created, so a definition without a usable one
    // leaves no object behind.
    if (arrow.prefab.empty() || !Stage::Templates::Has(arrow.prefab)) return nullptr;
    Stage::GameObject* o = Stage::Templates::Instantiate(arrow.prefab);
    if (o == nullptr) return nullptr;
    o->GetTransform().SetPosition(position);
    // The aim ray and the arrow start at different points, so flying parallel to the ray would
    // miss the target. With the ray from (0,0,0) along +Z hitting (0,0,10) and the arrow at
    // (1,0,0), the direction becomes (-1,0,10). With no hit within reach, the given direction
    // stays.
    if (auto* physics = Stage::PhysicsWorld::Of(&_host))
    {
        Stage::RaycastHit hit;
        if (physics->Raycast(Stage::Ray(rayOrigin, direction), hit, ArrowAimReach, Stage::AllLayers,
                             Stage::QueryTriggerInteraction::Ignore))
        {
            const glm::vec3 to = hit.point - position;
            // A hit point practically at the arrow's start gives no usable direction, so the aim
            // direction is kept.
            if (glm::length(to) > 1e-5f) direction = to;
        }
    }
    // The corrected direction is as long as the distance to the target; without normalising, far
    // targets would get faster arrows. A zero direction falls back to +Z instead of dividing by
    // zero.
    const float len = glm::length(direction);
    direction = len > 1e-6f ? direction / len : glm::vec3(0.0f, 0.0f, 1.0f);
    auto* body = o->GetComponent<Stage::Rigidbody>();
    if (body == nullptr) body = o->AddComponent<Stage::Rigidbody>();
    // At this speed an arrow covers 1.2 units in a step of 0.02 s, enough to pass through a thin
    // collider if only its end positions were tested.
    body->collisionDetectionMode = Stage::CollisionDetectionMode::Continuous;
    body->velocity = direction * ArrowSpeed;
    return o;
}

void WorldOperations::AddParticlesFood(int count, Voxel::VoxelType voxelType, const Voxel::CrosshairHit& hit,
                                       const glm::vec3& forward)
{
    Stage::Random& random = _host.GetRandom();
    // A hit without a normal is treated as the top of a surface.
    const glm::vec3 normal = glm::length(hit.normal) > 0.5f ? hit.normal : glm::vec3(0.0f, 1.0f, 0.0f);
    // The two axes across the surface.
    const int axis = std::fabs(normal.x) > 0.5f ? 0 : std::fabs(normal.y) > 0.5f ? 1 : 2;
    // For an upward normal the axis is 1, so u becomes Z and v becomes X: the crumbs spread over
    // the face and not into it.
    glm::vec3 u(0.0f), v(0.0f);
    u[(axis + 1) % 3] = 1.0f;
    v[(axis + 2) % 3] = 1.0f;
    // Light is read half a unit out from the surface, in front of the block that was hit. The
    // floor of 2 keeps crumbs from going black: light 0 gives 2/15, about 0.13, and 15 gives 1.
    const int light = _world.GetVoxel(hit.point + normal * 0.5f).Light();
    const float shade = static_cast<float>(std::max(light, 2)) / 15.0f;
    for (int i = 0; i < count; ++i)
    {
        Stage::PooledParticle* p = _particles.Spawn();
        if (p == nullptr) return;
        p->size = random.Range(0.01f, 0.02f);
        p->texture = voxelType;
        p->uvSize = glm::vec2(0.05f);
        // The largest offset, 0.95, plus the patch size of 0.05 ends exactly at 1, so a crumb's
        // patch stays inside the texture.
        p->uvOffset = glm::vec2(random.Range(0.0f, 0.95f), random.Range(0.0f, 0.95f));
        p->color = glm::vec4(shade, shade, shade, 1.0f);
        p->position = hit.point + normal * 0.001f + u * random.Range(-0.35f, 0.35f) + v * random.Range(-0.35f, 0.35f);
        // A push along forward of 0 to 125 and 25 upwards, over one physics step of a unit mass.
        const float step = static_cast<float>(Stage::Time::FixedDeltaTime);
        // With a step of 0.02 s this gives 0 to 2.5 units per second forward and 0.5 upwards.
        p->velocity = forward * random.Range(0.0f, 125.0f) * step + glm::vec3(0.0f, 25.0f * step, 0.0f);
        p->angularVelocity = random.OnUnitSphere() * 100.0f;
        p->useGravity = true;
        p->lifetime = 0.5f;
    }
}

void WorldOperations::SummonMob(ItemName kind, const glm::vec3& position, bool limitMax)
{
    if (auto* creatures = FindPart<ICreatures>())
        creatures->SummonMob(kind, position, limitMax);
    else
        Stage::Log::Info("no creature registry in this scene: " + ToString(kind) + " is not summoned");
}

const ItemDefinition* WorldOperations::GetItemDefinitionFromAllItem(ItemName name) const
{
    // The World:: prefix selects the free function; without it the call would find this member and
    // recurse forever.
    return World::GetItemDefinitionFromAllItem(name);
}

std::vector<ItemName> WorldOperations::GetItemsByType(ItemType itemType, Engine::Manager::CraftTag craftTag) const
{
    std::vector<ItemName> names;
    const Voxel::ItemCatalogue* catalogue = CurrentItemCatalogue();
    // Without a current catalogue the answer is an empty list, the same as when no item matches.
    if (catalogue == nullptr) return names;
    for (const ItemDefinition* d : catalogue->AllItems())
        if (ItemTypeOf(*d) == itemType && CraftTagOf(*d) == craftTag) names.push_back(ItemNameOf(*d));
    return names;
}

bool WorldOperations::CreateSapling(const Voxel::ChunkCoord& chunk, int voxelIndex, Voxel::VoxelType voxelType)
{
    const glm::ivec3 cell = Voxel::CellOf(chunk, voxelIndex);
    // Only solid content refuses the sapling; anything else in the cell is overwritten.
    if (_world.GetVoxelAtCell(cell).IsSolid()) return false;
    // Counted as a changed voxel, remeshed and kept as a modified chunk, as every edit is.
    return _world.SetVoxel(cell, voxelType);
}

} // namespace World
