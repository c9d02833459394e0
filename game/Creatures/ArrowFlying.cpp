/*
 * Carries an arrow from the bow to its first contact and settles what that contact does.
 * FixedUpdate records the velocity before each step, Update turns the model along the flight, and
 * OnCollisionEnter uses the recorded velocity as hit direction. InFlight gates the last two: once
 * _stuck is set, or while the arrow belongs to the world's items, they do nothing.
 * RegisterArrowTemplate puts together the object all this runs on.
 */
#include "game/Creatures/ArrowFlying.h"

#include "game/Creatures/Mob.h"
#include "game/Creatures/MobController.h"
#include "game/World/GamePlayer.h"
#include "game/World/ItemDamage.h"
#include "game/World/ItemLookup.h"
#include "game/World/PlayFirstPersonController.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/physics/PhysicsTypes.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/WorldItem.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Creatures
{

void ArrowFlying::Awake()
{
    if (rigidBody == nullptr) rigidBody = GetComponent<Stage::Rigidbody>();
}

const Voxel::ItemDefinition* ArrowFlying::Definition() const
{
    const auto* item = GetComponent<Voxel::WorldItem>();
    return item != nullptr ? item->definition : nullptr;
}

bool ArrowFlying::InFlight() const
{
    // An arrow put into the world as an item to pick up belongs to the world's items, not to a bow.
    const auto* item = GetComponent<Voxel::WorldItem>();
    return !_stuck && (item == nullptr || item->Items() == nullptr);
}

// Draws anew on each call, so it is called once per hit. The creatures' random stream is
// preferred; without a controller the host's is used.
float ArrowFlying::GetDamage() const
{
    const Voxel::ItemDefinition* definition = Definition();
    if (definition == nullptr || definition->damage.empty()) return 0.0f;
    auto* controller = MobController::Find();
    Stage::Random& random = controller != nullptr ? controller->Draws() : GetHost().GetRandom();
    return World::DrawArrowDamage(*definition, random);
}

void ArrowFlying::DestroyMe() { Stage::GameObject::Destroy(&GetGameObject()); }

void ArrowFlying::FixedUpdate()
{
    // The velocity before this step's moves: what the arrow had when it met something.
    if (rigidBody != nullptr) _lastVelocity = rigidBody->velocity;
}

void ArrowFlying::Update()
{
    if (rigidBody == nullptr || !InFlight()) return;
    const glm::vec3 v = rigidBody->velocity;
    // An arrow almost at rest has no direction to normalize, so it keeps its last rotation.
    if (glm::length(v) < 1e-5f) return;
    // Forward along the flight, then the model's length axis (its local up) turned onto it.
    const glm::quat along = glm::quatLookAt(-glm::normalize(v), glm::abs(glm::normalize(v).y) > 0.999f
                                                                   ? glm::vec3(1.0f, 0.0f, 0.0f)
                                                                   : glm::vec3(0.0f, 1.0f, 0.0f));
    // For a flight along +z the first rotation is the identity, and the 90 degrees about x take
    // local up (0, 1, 0) to (0, 0, 1), along the flight. Close to vertical, x serves as the up
    // hint because a hint parallel to the flight defines no rotation.
    GetTransform().localRotation = along * glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
}

void ArrowFlying::OnCollisionEnter(const Stage::Collision& collision)
{
    if (!InFlight()) return;
    // By now the contact may have changed the body's velocity, so the recorded one gives the
    // direction; an arrow that had none uses its length axis.
    glm::vec3 d = glm::length(_lastVelocity) > 1e-6f ? glm::normalize(_lastVelocity) : GetTransform().Up();
    Stage::GameObject* other = collision.gameObject;
    World::GamePlayer* player = other != nullptr ? other->GetComponentInParent<World::GamePlayer>() : nullptr;
    if (FromPlayer && player != nullptr)
    {
        // The player's own arrow flies on through the player.
        if (rigidBody != nullptr)
        {
            // The contact is undone by giving back the recorded velocity, and the collider pair is
            // ignored so that the next step does not meet the player again. _stuck stays false, so
            // the arrow can still hit something else.
            rigidBody->velocity = _lastVelocity;
            if (collision.collider != nullptr)
                if (auto* own = GetComponent<Stage::Collider>())
                    if (auto* physics = Stage::PhysicsWorld::Of(&GetHost()))
                        physics->IgnoreCollision(*own, *collision.collider);
        }
        return;
    }
    // Set before any case below, so further contacts are ignored even while the arrow still
    // exists.
    _stuck = true;
    if (rigidBody != nullptr)
    {
        rigidBody->velocity = glm::vec3(0.0f);
        rigidBody->collisionDetectionMode = Stage::CollisionDetectionMode::ContinuousSpeculative;
        rigidBody->isKinematic = true;
    }
    // Holds also when the other arrow is already stuck: the arriving one goes, while the stuck one
    // ignores the contact and waits out its time.
    if (other != nullptr && other->GetComponent<ArrowFlying>() != nullptr)
    {
        DestroyMe();
        return;
    }
    // A creature's arrow that meets another creature matches neither branch; it deals no damage
    // and sticks as in a wall.
    if (FromPlayer)
    {
        if (Mob* mob = other != nullptr ? other->GetComponentInParent<Mob>() : nullptr)
        {
            mob->HitMe(d, HitVelocity, GetDamage(), true);
            DestroyMe();
            return;
        }
    }
    else if (player != nullptr)
    {
        player->PlayerController().HitMe(d, GetDamage());
        DestroyMe();
        return;
    }
    CancelInvoke(DestroyTimer);
    Invoke(DestroyTimer, StuckSeconds, [this] { DestroyMe(); });
}

void RegisterArrowTemplate()
{
    const std::string path(ArrowFlying::TemplatePath);
    // Makes repeated registration harmless; a template already under this path is kept.
    if (Stage::Templates::Has(path)) return;
    Stage::Templates::Register(path, [](Stage::GameObject& o) {
        o.name = "Arrow";
        auto* body = o.AddComponent<Stage::Rigidbody>();
        body->useGravity = true;
        body->freezeRotation = true;
        body->collisionDetectionMode = Stage::CollisionDetectionMode::Continuous;
        auto* box = o.AddComponent<Stage::BoxCollider>();
        box->size = glm::vec3(0.1f);
        auto* item = o.AddComponent<Voxel::WorldItem>();
        // Looked up when an arrow is built, not at registration.
        item->definition = World::GetItemDefinition(World::ItemName::arrow);
        item->canPickOnApproach = false;
        item->persistent = false;
        o.AddComponent<Stage::MeshRenderer>("item:arrow");
        auto* flying = o.AddComponent<ArrowFlying>();
        flying->rigidBody = body;
    });
}

} // namespace Creatures
