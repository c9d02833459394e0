/*
 * Creates the objects for items and thrown voxels and keeps the list of live items. MakeBody
 * supplies the physical object; ItemPut turns it into a registered item, and ItemThrow adds a
 * velocity to that. VoxelThrow makes a FlyingVoxel instead, which is not in the list and calls
 * ItemPut when it lands. The list holds raw pointers, so items take themselves out through Forget.
 */
#include "platform/voxel/WorldItems.h"

#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Templates.h"
#include "platform/voxel/FlyingVoxel.h"
#include "platform/voxel/ItemCatalogue.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"
#include "platform/voxel/WorldSounds.h"

#include <algorithm>

namespace Voxel
{

WorldItems::WorldItems(World& world, Stage::Scene& scene, VoxelPlayer& player, WorldSounds* sounds)
    : _world(world), _scene(scene), _player(player), _sounds(sounds)
{
}

WorldItems::~WorldItems()
{
    // Items can outlive the registry. Clearing their link keeps their Update and OnDestroy from
    // reaching into a destroyed object.
    for (auto* item : _live) item->_items = nullptr;
}

// MakeBody reads this when it builds a body, so set it before items are made; existing bodies are
// not revisited.
void WorldItems::SetPlayerCollider(Stage::Collider* collider) { _playerCollider = collider; }

// Does nothing when the item is not in the list.
void WorldItems::Forget(WorldItem* item) { _live.erase(std::remove(_live.begin(), _live.end(), item), _live.end()); }

Stage::GameObject* WorldItems::MakeBody(const ItemDefinition* definition, const glm::vec3& position)
{
    Stage::GameObject* o = nullptr;
    if (definition != nullptr && !definition->prefab.empty() && Stage::Templates::Has(definition->prefab))
        o = Stage::Templates::Instantiate(definition->prefab, _scene);
    // Used for a voxel, for a definition without a registered template, and when instantiating the
    // template gave nothing.
    if (o == nullptr) o = _scene.CreateObject(definition ? "Item " + definition->title : "Voxel");
    o->GetTransform().SetPosition(position);
    // A template's own collider and body are kept; only what it lacks is added.
    auto* collider = o->GetComponent<Stage::Collider>();
    if (collider == nullptr)
    {
        auto* box = o->AddComponent<Stage::BoxCollider>();
        box->size = glm::vec3(itemSize);
        collider = box;
    }
    auto* body = o->GetComponent<Stage::Rigidbody>();
    if (body == nullptr) body = o->AddComponent<Stage::Rigidbody>();
    body->freezeRotation = true;
    if (auto* physics = Stage::PhysicsWorld::Of(&o->GetHost()); physics && _playerCollider)
        physics->IgnoreCollision(*collider, *_playerCollider.Get());
    return o;
}

Stage::GameObject* WorldItems::ItemPut(const glm::vec3& position, const ItemDefinition& definition, bool randomOffset,
                                       float quantity)
{
    glm::vec3 at = position;
    Stage::Host& host = _scene.GetHost();
    if (randomOffset) at += host.GetRandom().OnUnitSphere() * 0.25f;
    Stage::GameObject* o = MakeBody(&definition, at);
    if (o == nullptr) return nullptr;
    // A template may already carry the component; a second one would run the item's rules twice.
    auto* item = o->GetComponent<WorldItem>();
    if (item == nullptr) item = o->AddComponent<WorldItem>();
    // Only the address is kept, so the definition must outlive the item.
    item->definition = &definition;
    item->quantity = quantity;
    item->canPickOnApproach = definition.canBePicked && definition.pickMode == pickOnApproachMode;
    item->creationTime = host.GetTime().time;
    // An item put at time 100 expires at 280.
    item->destructionTime = item->creationTime + WorldItem::Lifetime;
    item->persistent = true;
    item->_items = this;
    // Switched off until WorldItem::Update finds the item's chunk; otherwise it would fall through
    // ground that is not there yet.
    if (auto* body = o->GetComponent<Stage::Rigidbody>()) body->useGravity = false;
    if (std::find(_live.begin(), _live.end(), item) == _live.end()) _live.push_back(item);
    return o;
}

Stage::GameObject* WorldItems::ItemThrow(const glm::vec3& position, const glm::vec3& direction,
                                         const ItemDefinition& definition, float velocity, bool randomOffset,
                                         float quantity)
{
    Stage::GameObject* o = ItemPut(position, definition, randomOffset, quantity);
    if (o == nullptr) return nullptr;
    if (auto* body = o->GetComponent<Stage::Rigidbody>())
    {
        const float len = glm::length(direction);
        // The direction is normalised, so its length does not affect the speed: (0, 3, 4) at
        // velocity 10 gives (0, 6, 8). A direction of almost no length gives no velocity rather
        // than a division by zero.
        body->velocity = len > 1e-6f ? direction / len * velocity : glm::vec3(0.0f);
    }
    return o;
}

Stage::GameObject* WorldItems::VoxelThrow(const glm::vec3& position, const glm::vec3& direction, VoxelType type,
                                          float velocity, const glm::vec4& tint, float quantity,
                                          const ItemDefinition* item)
{
    if (type == AirVoxel) return nullptr;
    // Passing no definition skips the templates, so a voxel flies as a plain box of side itemSize.
    Stage::GameObject* o = MakeBody(nullptr, position);
    o->name = "Voxel " + _world.Definitions().Get(type).name;
    auto* flying = o->AddComponent<FlyingVoxel>();
    flying->voxelType = type;
    flying->tint = tint;
    flying->quantity = quantity;
    // May be null; the item is then looked up from the voxel type on landing.
    flying->item = item;
    flying->_items = this;
    auto* body = o->GetComponent<Stage::Rigidbody>();
    // Continuous detection keeps a small, fast body from passing through thin ground between two
    // steps.
    body->collisionDetectionMode = Stage::CollisionDetectionMode::Continuous;
    const float len = glm::length(direction);
    body->velocity = len > 1e-6f ? direction / len * velocity : glm::vec3(0.0f);
    return o;
}

// Sets only the link and the list entry. Definition, quantity, times and gravity stay as the item
// brought them, and adopting twice adds no second entry.
void WorldItems::Adopt(WorldItem& item)
{
    item._items = this;
    if (std::find(_live.begin(), _live.end(), &item) == _live.end()) _live.push_back(&item);
}

const ItemDefinition* WorldItems::ItemOfVoxel(VoxelType type) const
{
    const ItemCatalogue* items = _world.Items();
    if (items == nullptr || type == AirVoxel) return nullptr;
    const VoxelDefinition& v = _world.Definitions().Get(type);
    // A named drop item settles the matter: if the catalogue lacks it, the result is null and the
    // voxel's own item is not tried.
    if (!v.dropItem.empty())
    {
        const auto n = items->FindItemName(v.dropItem);
        return n ? items->GetItemDefinition(*n) : nullptr;
    }
    // The item made for this voxel type comes first, in catalogue order; an item that merely
    // shares the voxel's name is the last resort.
    for (const ItemDefinition* d : items->AllItems())
        if (d->voxelTypeName == v.name) return d;
    const auto n = items->FindItemName(v.name);
    return n ? items->GetItemDefinition(*n) : nullptr;
}

void FlyingVoxel::FixedUpdate()
{
    auto* body = GetComponent<Stage::Rigidbody>();
    if (body == nullptr || _items == nullptr) return;
    ++_steps;
    // Landed: held from below and no longer rising.
    if (!body->IsGrounded() || body->velocity.y > 0.0f) return;
    const ItemDefinition* landed = item != nullptr ? item : _items->ItemOfVoxel(voxelType);
    // A voxel with no matching item leaves nothing behind. The landing place is used without a
    // random offset.
    if (landed != nullptr) _items->ItemPut(GetTransform().Position(), *landed, false, quantity);
    Stage::GameObject::Destroy(&GetGameObject());
    // Stops a further step from putting a second item if this runs again before the object is
    // gone.
    _items = nullptr;
}

} // namespace Voxel
