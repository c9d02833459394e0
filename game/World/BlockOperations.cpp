/*
 * Carries a hit on a placed block through to its outcome: nothing, a sound, recorded damage with
 * cracks, or destruction with drops. Partial damage lives in a VoxelPlaceholder attached to the
 * block, which holds the resistance left, the crack overlay and the recovery timer. Destruction
 * drops items, starts a delayed chunk refresh and plays effects. The world, the item and particle
 * systems and the inventories are fetched from the service locator at each use, and an effect
 * whose service is absent is left out. A separate query reports which of the four horizontal sides
 * of a point have something solid beside them.
 */
#include "game/World/BlockOperations.h"

#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemCategory.h"
#include "game/World/ItemData.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/VoxelPlaceholder.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Material.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Routine.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/CrosshairHit.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/VoxelDefinition.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"
#include "platform/voxel/WorldItems.h"
#include "platform/voxel/WorldSounds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace World
{
using Engine::Entities::BlockItem;
using Engine::Entities::RandomItem;
using Engine::Manager::ServiceLocator;

namespace
{
// Gives null when no WorldOperations is registered, so callers test the result.
WorldOperations* Operations()
{
    return ServiceLocator::ServiceAvailable<WorldOperations>() ? ServiceLocator::GetService<WorldOperations>() : nullptr;
}

// The crack overlay: a box over its parent's unit box, drawn with the crack texture of its material.
void BuildDamageIndicator(Stage::GameObject& o)
{
    auto* r = o.AddComponent<Stage::MeshRenderer>();
    auto model = std::make_shared<Stage::BoxModel>();
    model->name = "DamageIndicator";
    // The box runs from -0.5 to 0.5 on each axis, so the scale of the object it hangs on decides
    // its size.
    const int body = model->AddPart("body", -1, {0, 0, 0});
    model->AddBox(body, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Stage::Color::White(), "crack_0", "crack_0",
                  "crack_0");
    r->SetInline(model);
}

// The indicator's box drawn with one crack texture (the client draws the inline model's tiles).
void ShowCrack(Stage::MeshRenderer& indicator, const std::string& texture)
{
    // A fresh model is built for each change, so setting one indicator's crack leaves the models
    // of other indicators untouched.
    auto model = std::make_shared<Stage::BoxModel>();
    model->name = "DamageIndicator";
    const int body = model->AddPart("body", -1, {0, 0, 0});
    model->AddBox(body, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Stage::Color::White(), texture, texture, texture);
    indicator.SetInline(model);
}

// One frame after the block is gone (its destruction is deferred to the end of a frame).
Stage::Routine RefreshNextFrame(Voxel::World* world, Voxel::ChunkCoord chunk, Stage::WeakRef<Stage::GameObject> block)
{
    co_await Stage::NextFrame{};
    // The weak reference turns empty once the block is destroyed. The wait ends after three more
    // frames at the latest, and the refresh then goes ahead even if the block is still there.
    for (int frames = 0; block && frames < 3; ++frames) co_await Stage::NextFrame{};
    // The world may have gone or been replaced during the wait, so the stored pointer is used only
    // if it is still the registered world.
    if (ServiceLocator::ServiceAvailable<Voxel::World>() && ServiceLocator::GetService<Voxel::World>() == world)
        world->RefreshChunk(chunk);
}
} // namespace

void BlockOperations::Awake()
{
    ServiceLocator::AddService<BlockOperations>(this);
    // Templates are registered globally, so one left by an earlier instance is reused.
    if (!Stage::Templates::Has(DamageIndicatorTemplate))
        Stage::Templates::Register(DamageIndicatorTemplate, BuildDamageIndicator);
    // Without a world at this point damageDuration keeps the value it already had.
    if (Voxel::World* world = GameWorld()) damageDuration = world->Content().world.damageDuration;
}

void BlockOperations::OnDestroy() { ServiceLocator::RemoveService<BlockOperations>(this); }

BlockOperations* BlockOperations::Find()
{
    return ServiceLocator::ServiceAvailable<BlockOperations>() ? ServiceLocator::GetService<BlockOperations>() : nullptr;
}

Voxel::World* BlockOperations::GameWorld() const
{
    return ServiceLocator::ServiceAvailable<Voxel::World>() ? ServiceLocator::GetService<Voxel::World>() : nullptr;
}

VoxelPlaceholder* BlockOperations::CreatePlaceholder(const Voxel::VoxelDefinition& voxelType,
                                                     const Voxel::CrosshairHit& hit)
{
    Stage::Collider* collider = hit.collider.Get();
    // The holder is parented to the collider's object, so a hit without a collider yields none.
    if (collider == nullptr) return nullptr;
    Stage::GameObject& owner = collider->GetGameObject();
    Stage::GameObject* o = owner.GetScene().CreateObject("Voxel Placeholder");
    auto* holder = o->AddComponent<VoxelPlaceholder>();
    holder->resistancePointsLeft = voxelType.resistancePoints;
    // The holder keeps a pointer to the definition, which therefore has to outlive it.
    holder->voxelType = &voxelType;
    holder->world = GameWorld();
    // A box collider's size and centre are already in the owner's local space, so they can be
    // copied directly and the holder follows the owner's rotation and scale.
    if (auto* box = dynamic_cast<Stage::BoxCollider*>(collider))
    {
        o->GetTransform().SetParent(&owner.GetTransform(), false);
        o->GetTransform().localScale = box->size;
        o->GetTransform().localPosition = box->center;
    }
    else
    {
        // Other shapes only offer world bounds. Their size is divided by the owner's scale because
        // the holder's scale is relative to its parent: bounds 2 wide on an owner scaled 0.5 give
        // a local scale of 4. The x scale stands for all axes, and the lower limit avoids division
        // by zero.
        const Stage::Bounds b = collider->GetBounds();
        o->GetTransform().SetParent(&owner.GetTransform(), true);
        const float scale = std::max(owner.GetTransform().localScale.x, 1e-4f);
        o->GetTransform().localScale = b.Size() / scale;
        o->GetTransform().SetPosition(b.Center());
    }
    // A block item stands in a cell that holds no voxel: the holder is the block's own cell's.
    const glm::ivec3 cell = hit.IsVoxel() ? hit.cell : Voxel::WorldCell(owner.GetTransform().Position() + glm::vec3(0, 0.05f, 0));
    // Recovery is tied to a chunk and a voxel index, both derived from the same cell so that they
    // agree.
    holder->StartHealthRecovery(Voxel::ChunkOfCell(cell), Voxel::IndexOfCell(cell), damageDuration);
    return holder;
}

void BlockOperations::PlayImpact(const glm::vec3& at)
{
    // The sound is skipped when either the world operations or their sounds are absent.
    if (WorldOperations* ops = Operations())
        if (Voxel::WorldSounds* sounds = ops->Items().Sounds()) sounds->Play(GetHost(), sounds->hit, at, 0.8f);
}

void BlockOperations::Particles(const Voxel::VoxelDefinition& type, const glm::vec3& at, int count, bool destroyed)
{
    WorldOperations* ops = Operations();
    // A count of zero or less is accepted and spawns nothing.
    if (ops == nullptr || count <= 0) return;
    Stage::Random& random = GetHost().GetRandom();
    for (int i = 0; i < count; ++i)
    {
        Stage::PooledParticle* p = ops->Particles().Spawn();
        // Null means no further particle is to be had, so the rest of the burst is dropped.
        if (p == nullptr) return;
        ++particlesSpawned;
        p->size = destroyed ? random.Range(0.06f, 0.12f) : random.Range(0.03f, 0.06f);
        p->texture = static_cast<int>(type.index);
        // Each particle shows a patch 0.15 wide of the voxel's texture. The offset stops at 0.85,
        // so the patch ends at 1.0 at most and stays inside the texture.
        p->uvSize = glm::vec2(0.15f);
        p->uvOffset = glm::vec2(random.Range(0.0f, 0.85f), random.Range(0.0f, 0.85f));
        p->position = at + random.InsideUnitSphere() * (destroyed ? 0.4f : 0.1f);
        // The upward 2 offsets the random direction, whose speed is at most 2, so no particle
        // starts out moving downwards.
        p->velocity = random.OnUnitSphere() * random.Range(0.5f, 2.0f) + glm::vec3(0.0f, 2.0f, 0.0f);
        p->angularVelocity = random.OnUnitSphere() * 180.0f;
        p->useGravity = true;
        p->lifetime = destroyed ? 1.0f : 0.5f;
    }
}

void BlockOperations::FollowUp(Stage::GameObject& block)
{
    // One frame later the cell the block stood in is looked at again (a fence beside it loses its branch).
    const glm::vec3 at = block.GetTransform().Position() + glm::vec3(0.0f, 0.05f, 0.0f);
    // The routine is started on this component and not on the block, so it does not end with the
    // block's destruction.
    if (Voxel::World* world = GameWorld())
        StartCoroutine(RefreshNextFrame(world, Voxel::ChunkOfCell(Voxel::WorldCell(at)), Stage::WeakRef<Stage::GameObject>(&block)));
}

// A resistance of 0 ignores the hit, and 255 or more only plays the impact sound. Damage that
// reaches the full resistance destroys the block at once without needing a holder. Smaller damage
// is subtracted from the holder's remaining points, and the block is destroyed when they run out.
void BlockOperations::DamageBlockItem(BlockItem& b, const Voxel::VoxelDefinition* v, const Voxel::ItemDefinition* d,
                                      const Voxel::CrosshairHit& h, int damage, const std::vector<RandomItem>& drops)
{
    // Without a voxel definition the resistance is 1, so any positive damage destroys the block.
    const int resistance = v != nullptr ? v->resistancePoints : 1;
    const glm::vec3 blockAt = b.GetTransform().Position();
    // The 0.05 lifts the point off the floor of its cell, so a block standing at y 3.99 through
    // rounding still counts as being in cell 4.
    const glm::vec3 centre = h.IsVoxel() ? h.voxelCenter : glm::vec3(Voxel::WorldCell(blockAt + glm::vec3(0, 0.05f, 0))) + glm::vec3(0.5f);
    if (resistance == 0) return;
    if (resistance >= 255)
    {
        PlayImpact(centre);
        return;
    }
    if (damage == 0) return;
    VoxelPlaceholder* ph = b.Placeholder();
    if (damage < resistance)
    {
        if (ph == nullptr)
        {
            Stage::Log::Warning("a block item of " + (d ? d->title : std::string("no item")) +
                                " has no damage holder: the hit does nothing");
            return;
        }
        // With resistance 10 and hits of 4, the points left go 6, 2 and then 0 instead of -2; at 0
        // the code falls through to the destruction below, unless recovery came in between.
        const int left = std::max(0, ph->resistancePointsLeft - damage);
        ph->resistancePointsLeft = left;
        if (left > 0)
        {
            Voxel::World* world = GameWorld();
            // Light is sampled half a unit out from the hit face, in front of the block rather
            // than inside it. Dividing by 15 scales it, so a sun level of 6 becomes 0.4; without a
            // world full light is used.
            const float light = world ? static_cast<float>(world->GetVoxel(h.point + h.normal * 0.5f).Sun()) / 15.0f : 1.0f;
            // The overlay is made at the first damaging hit and reused by later ones.
            if (!ph->damageIndicator)
            {
                Stage::GameObject* indicator =
                    Stage::Templates::Instantiate(DamageIndicatorTemplate, ph->GetGameObject().GetScene());
                if (indicator != nullptr)
                {
                    indicator->name = "DamageIndicator";
                    Stage::MeshRenderer* mesh = ph->modelMeshFilter.Get();
                    // The overlay hangs on the block's mesh when that has a model to draw, and
                    // otherwise on the holder, centred on its bounds.
                    if (mesh != nullptr && (mesh->Inline() || !mesh->Model().empty()))
                    {
                        indicator->GetTransform().SetParent(&mesh->GetTransform(), false);
                        indicator->GetTransform().localPosition = glm::vec3(0.0f);
                    }
                    else
                    {
                        indicator->GetTransform().SetParent(&ph->GetTransform(), false);
                        indicator->GetTransform().localPosition = ph->bounds.Center();
                    }
                    // Slightly larger than the block, so the overlay's faces do not coincide with
                    // the block's and flicker.
                    indicator->GetTransform().localScale *= 1.01f;
                    ph->damageIndicator = indicator->GetComponent<Stage::MeshRenderer>();
                }
            }
            if (!crackTextures.empty())
                if (Stage::MeshRenderer* indicator = ph->damageIndicator.Get())
                {
                    const int count = static_cast<int>(crackTextures.size());
                    // The textures run from nearly broken to barely damaged. With 4 textures and
                    // resistance 8, 6 points left give index 3 and 1 point gives index 0. The cap
                    // keeps the index in the list should the ratio reach 1.
                    const int index = std::min(count - 1, static_cast<int>(std::floor(static_cast<float>(left) /
                                                                                     static_cast<float>(resistance) *
                                                                                     static_cast<float>(count))));
                    const std::string& texture = crackTextures[static_cast<std::size_t>(index)];
                    Stage::Material& m = ph->damageIndicatorMaterial();
                    m.SetTexture("_MainTex", texture);
                    m.SetFloat("_VoxelLight", light);
                    ShowCrack(*indicator, texture);
                    indicator->GetGameObject().SetActive(true);
                }
            const glm::ivec3 cell = Voxel::WorldCell(blockAt + glm::vec3(0, 0.05f, 0));
            // Each hit the block survives starts recovery again with the full duration.
            ph->StartHealthRecovery(ph->chunk, h.IsVoxel() ? h.voxelIndex : Voxel::IndexOfCell(cell), damageDuration);
            PlayImpact(centre);
            // The more damage, the more particles: with resistance 8, 6 points left give 9 - 3 =
            // 6, and 1 point left gives 9 - 0 = 9.
            if (v != nullptr)
                Particles(*v, h.point, 9 - static_cast<int>(static_cast<float>(left) / static_cast<float>(resistance) * 5.0f),
                          false);
            return;
        }
    }
    // Destruction.
    if (takeHungerByHit) takeHungerByHit(static_cast<float>(damage));
    const glm::vec3 dropAt = blockAt + glm::vec3(0.0f, 1.0f, 0.0f);
    // Without a drop list the block drops its own item, and a chest its contents too; a list takes
    // the place of both.
    if (drops.empty())
    {
        if (d != nullptr) AddRecoverableItem(dropAt, *d, 1.0f, false);
        if (d != nullptr && ItemNameOf(*d) == ItemName::chest) AddRecoverableItemFromChest(b);
    }
    else
    {
        Stage::Random& random = GetHost().GetRandom();
        for (const RandomItem& r : drops)
        {
            if (r.item == nullptr) continue;
            // The upper bound is passed as randomMax + 1 so that randomMax itself can come up: 1
            // to 3 yields one, two or three pieces.
            const int n = random.Range(r.randomMin, r.randomMax + 1);
            for (int i = 0; i < n; ++i) AddRecoverableItem(dropAt, *r.item, 1.0f, false);
        }
    }
    // This comes before Destroy because it reads the block's position and takes the weak reference
    // that later shows whether the block is gone.
    FollowUp(b.GetGameObject());
    Stage::GameObject::Destroy(&b.GetGameObject());
    if (v != nullptr) Particles(*v, h.point, DestroyedParticles, true);
    if (WorldOperations* ops = Operations())
        if (Voxel::WorldSounds* sounds = ops->Items().Sounds()) sounds->Play(GetHost(), sounds->destroy, centre, 0.8f);
}

Stage::GameObject* BlockOperations::AddRecoverableItem(const glm::vec3& position, const Voxel::ItemDefinition& item,
                                                       float quantity, bool randomOffset)
{
    // The result is null when no world operations are registered.
    WorldOperations* ops = Operations();
    return ops ? ops->Items().ItemPut(position, item, randomOffset, quantity) : nullptr;
}

void BlockOperations::AddRecoverableItemFromChest(BlockItem& b)
{
    const auto* id = b.GetComponent<ItemData>();
    WorldOperations* ops = Operations();
    if (id == nullptr || ops == nullptr || !ServiceLocator::ServiceAvailable<Engine::Manager::ManagerInventory>()) return;
    // The bag is found by the name derived from the chest's ItemData, the same name EnsureChestBag
    // uses to create it.
    const auto* bag = ServiceLocator::GetService<Engine::Manager::ManagerInventory>()->GetInventory(id->ChestBagName());
    // No bag means there is nothing to drop.
    if (bag == nullptr) return;
    Stage::Random& random = GetHost().GetRandom();
    const glm::vec3 from = b.GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    for (const InventoryItem& slot : bag->data.inventoryItems)
    {
        if (slot.IsEmpty() || slot.item == nullptr) continue;
        // The random offset of up to 0.5 spreads the stacks so they do not all lie on one point.
        const glm::vec3 at = from + random.InsideUnitSphere() * 0.5f;
        const ItemCategory category = CategoryOf(*slot.item);
        // Voxel items are thrown with zero velocity as voxels of their type, and all others are
        // put down as items. Either way a slot becomes one drop carrying its whole quantity.
        if (category == ItemCategory::Voxel && slot.item->voxelType != nullptr)
            ops->Items().VoxelThrow(at, glm::vec3(0.0f), slot.item->voxelType->index, 0.0f, glm::vec4(1.0f),
                                    slot.quantity, slot.item);
        else
            ops->Items().ItemPut(at, *slot.item, true, slot.quantity);
    }
}

// Casts one unit from the point along +x, -x, +z and -z, and tries voxels first, then colliders.
// The self collider is left out, so an object is not its own neighbour.
NeighbourFlags BlockOperations::GetNeighbourVoxel(const Voxel::World& world, const glm::vec3& p,
                                                  const Stage::Collider* self)
{
    const std::array<glm::vec3, 4> directions = {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1),
                                                 glm::vec3(0, 0, -1)};
    std::array<bool, 4> found{};
    Stage::PhysicsWorld* physics = self ? Stage::PhysicsWorld::Of(&self->GetHost()) : nullptr;
    // Without self, or when its host has no physics world, the service locator's host is tried; if
    // that fails too, only voxels count.
    if (physics == nullptr && ServiceLocator::GetHost() != nullptr)
        physics = Stage::PhysicsWorld::Of(ServiceLocator::GetHost());
    for (std::size_t i = 0; i < directions.size(); ++i)
    {
        const Voxel::VoxelHitInfo v = world.RayCast(p, directions[i], 1.0f, false);
        // Vegetation and other non-solid cells are no neighbour to lean on.
        if (v.hit && world.IsCollision(glm::vec3(v.cell) + glm::vec3(0.5f)))
        {
            found[i] = true;
            continue;
        }
        if (physics == nullptr) continue;
        // Several hits are collected per direction because the nearest may be one that is passed
        // over, such as self or the player, with a real neighbour behind it.
        std::array<Stage::RaycastHit, 8> hits;
        const int n = physics->RaycastNonAlloc(Stage::Ray(p, directions[i]), hits, 1.0f, Stage::AllLayers,
                                               Stage::QueryTriggerInteraction::Ignore);
        for (int k = 0; k < n && !found[i]; ++k)
        {
            const Stage::Collider* c = hits[static_cast<std::size_t>(k)].collider;
            if (c == nullptr || c == self) continue;
            const Stage::GameObject& o = c->GetGameObject();
            if (o.CompareTag("Player")) continue;
            // An item lying about to be picked up is nothing to lean on.
            if (const auto* item = o.GetComponentInParent<Voxel::WorldItem>(); item && item->canPickOnApproach) continue;
            found[i] = true;
        }
    }
    // The flags are returned in the order of the directions array, so the two have to change
    // together.
    return {found[0], found[1], found[2], found[3]};
}

} // namespace World
