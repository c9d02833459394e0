/*
 * Moves creatures by setting the velocity of their Moveable. Each frame MobMoving refreshes the
 * ground state, lifts the creature out of solid cells, then looks ahead and chooses between
 * falling or floating, jumping and turning. A jump is requested by CheckCollision through
 * direction.y, carried out by StartJump and cleared in OnGround. FixMove adds timed spells of
 * standing and walking with turns in between, and Swiming adds a slow turn at intervals in water.
 * Random choices use the controller's shared stream, so adding or reordering a draw changes what
 * follows for the other creatures too.
 */
#include "game/Creatures/MobMoving.h"

#include "game/Creatures/Mob.h"
#include "game/Creatures/MobController.h"
#include "game/Creatures/Moveable.h"
#include "game/World/GamePlayer.h"
#include "game/World/IPlayer.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/ChunkCoord.h"
#include "platform/voxel/VoxelDefinition.h"
#include "platform/voxel/World.h"

#include <array>
#include <iterator>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Creatures
{
namespace
{
Stage::Random& Draws()
{
    // Used when the scene has no controller. Being static, it continues its sequence between calls
    // instead of starting over.
    static Stage::Random fallback;
    auto* controller = MobController::Find();
    return controller != nullptr ? controller->Draws() : fallback;
}

Voxel::World* WorldOf() { return MobController::Find() ? MobController::Find()->GetWorld() : nullptr; }

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

void Turn(Stage::Transform& t, float degrees)
{
    // Multiplying from the left turns about the parent's vertical axis, even when the creature
    // itself is tilted.
    t.localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * t.localRotation;
}
} // namespace

// Height is left out: (0, 0, 0) and (3, 9, 4) are 5 apart.
float DistanceXZ::Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// In water waterDamp is 0.5, so a speed of 2 becomes 1. Without a Moveable the speed is zero.
float MobMoving::GetSpeed() const { return (moveable != nullptr ? moveable->speed : 0.0f) * waterDamp; }

void MobMoving::Start()
{
    moveable = GetComponent<Moveable>();
    mob = GetComponent<Mob>();
    if (auto* box = GetComponent<Stage::BoxCollider>()) m_size = box->size;
    // Comes last because FixMove::Init chooses an action at once and needs the components fetched
    // above.
    Init();
}

bool MobMoving::Cast(const glm::vec3& origin, const glm::vec3& dir, float length, Stage::Collider** hitCollider,
                     bool* hitSomething) const
{
    *hitSomething = false;
    *hitCollider = nullptr;
    auto* physics = Stage::PhysicsWorld::Of(&GetHost());
    // A direction of nearly zero length gives no usable ray and counts as no hit.
    if (physics == nullptr || glm::length(dir) < 1e-6f) return false;
    std::array<Stage::RaycastHit, 8> hits;
    const int n = physics->RaycastNonAlloc(Stage::Ray(origin, dir), hits, length);
    for (int i = 0; i < n; ++i)
    {
        // The ray starts inside or close to the creature, so its own collider is passed over. The
        // first other hit in the returned order is the answer.
        if (hits[static_cast<std::size_t>(i)].collider != nullptr &&
            &hits[static_cast<std::size_t>(i)].collider->GetGameObject() == &GetGameObject())
            continue;
        *hitSomething = true;
        *hitCollider = hits[static_cast<std::size_t>(i)].collider;
        return true;
    }
    return false;
}

bool MobMoving::GroundCheck()
{
    const glm::vec3 p = GetTransform().Position();
    const float w = m_size.x * 0.5f, h = m_size.z * 0.5f, y = p.y + 0.4f;
    const glm::vec3 points[] = {{p.x, y, p.z}, {p.x, y, p.z + h}, {p.x, y, p.z - h}, {p.x + w, y, p.z - h}, {p.x - w, y, p.z - h}};
    auto* physics = Stage::PhysicsWorld::Of(&GetHost());
    if (physics == nullptr) return false;
    // The five rays in one pass over the scene's colliders; tested in their order.
    constexpr std::size_t Rays = std::size(points), PerRay = 8;
    std::array<Stage::Ray, Rays> rays;
    for (std::size_t r = 0; r < Rays; ++r) rays[r] = Stage::Ray(points[r], {0.0f, -1.0f, 0.0f});
    std::array<Stage::RaycastHit, Rays * PerRay> hits;
    std::array<int, Rays> counts{};
    physics->RaycastNonAlloc(rays, hits, counts, m_GroundCheckDistance);
    for (std::size_t r = 0; r < Rays; ++r)
        for (int i = 0; i < counts[r]; ++i)
        {
            // Each ray owns eight slots in the shared array: the second hit of ray 2 is at 2 * 8 +
            // 1 = 17.
            const Stage::RaycastHit& h = hits[r * PerRay + static_cast<std::size_t>(i)];
            if (h.collider == nullptr || &h.collider->GetGameObject() != &GetGameObject()) return true;
        }
    return false;
}

void MobMoving::GroundStatus()
{
    const bool grounded = GroundCheck();
    // The velocity is cleared only on the frame of landing. Clearing it on each grounded frame
    // would stop the creature from walking.
    if (grounded && !IsGrounded)
    {
        IsGrounded = true;
        if (moveable != nullptr) moveable->Velocity(glm::vec3(0.0f));
    }
    else if (!grounded)
        IsGrounded = false;
}

void MobMoving::Unstick()
{
    const auto* world = WorldOf();
    if (world == nullptr) return;
    const glm::vec3 p = GetTransform().Position();
    if (!world->IsCollision(p + glm::vec3(0.0f, 0.1f, 0.0f))) return;
    // Puts the creature just above the cell it is stuck in: at height 9.95 the tested point is
    // 10.05, and the new height is 10 + 1.01 = 11.01.
    GetTransform().SetPosition({p.x, std::floor(p.y + 0.1f) + 1.01f, p.z});
}

bool MobMoving::CheckCollision()
{
    // A trigger box does not block, so such a creature passes through obstacles.
    if (auto* box = GetComponent<Stage::BoxCollider>(); box != nullptr && box->isTrigger) return false;
    const glm::vec3 p = GetTransform().Position();
    // The tiny x offset keeps normalize from dividing by zero when the creature faces straight up
    // or down.
    const glm::vec3 forward = glm::normalize(Flat(GetTransform().Forward()) + glm::vec3(1e-6f, 0, 0));
    const float length = m_size.z * 0.5f + distanceForeward;
    Stage::Collider* c = nullptr;
    bool hit = false;
    bool result = false;
    if (Cast(p + glm::vec3(0.0f, 0.5f, 0.0f), forward, length, &c, &hit))
    {
        // A block item that has an animation and stands open, such as an opened door, does not
        // count as an obstacle.
        auto* blocks = World::FindPart<World::IBlockItems>();
        if (c != nullptr && blocks != nullptr && blocks->IsBlockItem(c->GetGameObject()) &&
            blocks->HasItemAnimation(c->GetGameObject()) && blocks->IsOpen(c->GetGameObject()))
            result = false;
        else if (c != nullptr && (c->GetGameObject().GetComponentInParent<Mob>() != nullptr ||
                                  c->GetGameObject().GetComponentInParent<World::GamePlayer>() != nullptr))
        {
            // Another creature or the player is never jumped over; the creature stops and counts
            // as blocked.
            if (moveable != nullptr) moveable->ForceStop();
            result = true;
        }
        else if (moveable != nullptr && moveable->Velocity().y > 0.0f)
            return true;
        else
        {
            // The path is blocked low down, so a second ray one unit higher, or two for canFly,
            // tells whether the obstacle can be cleared.
            Stage::Collider* upper = nullptr;
            bool upperHit = false;
            if (!Cast(p + glm::vec3(0.0f, 0.5f + (canFly ? 2.0f : 1.0f), 0.0f), forward, length, &upper, &upperHit))
            {
                // This is the jump request that MovingProcess reads. The return skips SetStuck, so
                // an obstacle that can be jumped does not change the stuck state.
                direction.y = JumpSpeed;
                return true;
            }
            result = true;
        }
    }
    else if (m_size.y > 1.0f)
    {
        // Nothing is in the way low down, but a creature taller than one unit could still hit
        // something at head height.
        Stage::Collider* upper = nullptr;
        bool upperHit = false;
        result = Cast(p + glm::vec3(0.0f, 1.5f, 0.0f), forward, length, &upper, &upperHit);
    }
    if (moveable != nullptr) moveable->SetStuck(result);
    return result;
}

bool MobMoving::CheckIsInWater()
{
    auto* world = WorldOf();
    if (world == nullptr) return false;
    const glm::vec3 at = GetTransform().Position() + glm::vec3(0.0f, waterLevel, 0.0f);
    world->GetChunk(at, true);
    const auto cell = world->GetVoxel(at);
    // A solid cell answers no without touching waterDamp, so the last damping stays in force.
    if (cell.IsSolid()) return false;
    const bool water = !cell.IsEmpty() && world->Definitions().Get(cell.type).isWater;
    const float damp = water ? 0.5f : 1.0f;
    // ChangeSpeed runs only when the creature enters or leaves water, not on each frame spent in
    // it.
    if (damp != waterDamp)
    {
        waterDamp = damp;
        ChangeSpeed();
    }
    return water;
}

void MobMoving::FloatOnWater()
{
    const glm::vec3 p = GetTransform().Position();
    // Centres the creature in its cell and sets the point tested for water at the cell's upper
    // face: (3.2, 7.4, 5.9) becomes (3.5, 8 - waterLevel, 5.5).
    const glm::vec3 centre = glm::floor(p) + glm::vec3(0.5f);
    GetTransform().SetPosition(centre + glm::vec3(0.0f, 0.5f - waterLevel, 0.0f));
}

void MobMoving::OnGround()
{
    if (moveable == nullptr) return;
    glm::vec3 v = moveable->Velocity();
    if (IsGrounded)
    {
        direction.y = 0.0f;
        if (CheckIsInWater()) FloatOnWater();
        v.y = 0.0f;
    }
    else
    {
        // Must be read before CheckIsInWater, which changes waterDamp.
        const bool wasDry = waterDamp == 1.0f;
        IsInWater = CheckIsInWater();
        if (IsInWater)
        {
            if (wasDry)
            {
                // Slows the sideways speed once, on entry: 2 becomes 1. Repeated each frame, this
                // would soon bring the creature to a halt.
                v.x *= waterDamp;
                v.z *= waterDamp;
            }
            direction.y = 0.0f;
            v.y = 0.0f;
        }
        else
            v.y -= fallSpeed;
    }
    moveable->Velocity(v);
}

void MobMoving::StartJump()
{
    const glm::vec3 forward = GetTransform().Forward();
    if (moveable != nullptr) moveable->Velocity({forward.x * GetSpeed(), direction.y, forward.z * GetSpeed()});
}

void MobMoving::ChangeDirection()
{
    // Ten degrees either way on each blocked frame, so the creature feels its way round until the
    // path ahead is free.
    Turn(GetTransform(), Draws().Range(0, 2) == 0 ? -10.0f : 10.0f);
    direction = GetTransform().Forward();
    if (moveable != nullptr) moveable->Velocity(direction * GetSpeed());
}

void MobMoving::MovingProcess()
{
    // After a collision, a positive direction.y means a jump was asked for. A creature blocked in
    // the air without such a request keeps its velocity.
    IsCollision = CheckCollision();
    if (!IsCollision)
        OnGround();
    else if (direction.y > 0.0f)
        StartJump();
    else if (IsGrounded || IsInWater)
        ChangeDirection();
}

void MobMoving::OnProcess(float /*deltaTime*/)
{
    // The order matters: the later steps read IsGrounded, and the rays ahead must start from the
    // height that Unstick may have corrected.
    GroundStatus();
    Unstick();
    MovingProcess();
}

void MobMoving::Update()
{
    if (mob == nullptr || !mob->IsAlive()) return;
    // No ground to stand on before the world around the player is made.
    if (const auto* world = WorldOf(); world != nullptr && !world->IsInitialised()) return;
    OnProcess(static_cast<float>(GetHost().GetTime().deltaTime));
}

void FixMove::Init() { ChooseAction(); }

void FixMove::ChooseAction()
{
    auto& random = Draws();
    isStandby = random.Range(0, 2) == 0;
    // Standing lasts 3 to 4 seconds and walking 2 to 3.
    timeForAction = isStandby ? random.Range(3.0f, 4.0f) : random.Range(2.0f, 3.0f);
    actionProgress = 0.0f;
    DoChoiceAction();
}

void FixMove::DoChoiceAction()
{
    // Also called when a turn ends, so the creature leaves the turning state and resumes the same
    // action in its new direction.
    isTurnArround = false;
    if (isStandby)
        DoStandby();
    else
        DoMoving();
}

void FixMove::DoMoving()
{
    if (mob != nullptr && !mob->IsAlive()) return;
    direction = GetTransform().Forward();
    if (moveable != nullptr) moveable->Velocity(direction * GetSpeed());
}

void FixMove::DoStandby()
{
    if (mob != nullptr && !mob->IsAlive()) return;
    if (moveable != nullptr) moveable->Velocity(glm::vec3(0.0f));
}

void FixMove::MoveToPlayer()
{
    if (mob != nullptr && !mob->IsAlive()) return;
    const auto* player = World::FindPart<World::IPlayer>();
    if (player == nullptr || moveable == nullptr) return;
    glm::vec3 d = Flat(player->GetPosition() - GetTransform().Position());
    // Directly above or below the player there is no sideways direction to normalise, so the
    // facing and velocity stay as they are.
    if (glm::length(d) < 1e-5f) return;
    d = glm::normalize(d);
    // quatLookAt points the negative z axis along its argument, so the negated direction makes
    // positive z face the player.
    GetTransform().localRotation = glm::quatLookAt(-d, glm::vec3(0.0f, 1.0f, 0.0f));
    // The vertical speed is kept, so a creature that is falling goes on falling while it follows.
    moveable->Velocity({d.x * GetSpeed(), moveable->Velocity().y, d.z * GetSpeed()});
}

void FixMove::TurnArround()
{
    auto& random = Draws();
    isTurnArround = true;
    const float a = random.Range(15.0f, 90.0f);
    _turnAngle = random.Range(0, 2) == 0 ? -a : a;
    // The neck's look and the body's turn after it.
    _turnLeft = a / 30.0f * 0.1f + 0.2f;
}

void FixMove::OnProcess(float deltaTime)
{
    MobMoving::OnProcess(deltaTime);
    if (isTurnArround)
    {
        _turnLeft -= deltaTime;
        if (_turnLeft <= 0.0f)
        {
            // The body turns in one step when the wait is over, not gradually during it.
            Turn(GetTransform(), _turnAngle);
            DoChoiceAction();
        }
        return;
    }
    // The action's time stands still in the air and while following another, so neither uses up a
    // walk or a rest.
    if (!(IsGrounded || IsInWater) || isFollowAnother) return;
    actionProgress += deltaTime;
    if (actionProgress > timeForAction)
    {
        ChooseAction();
        return;
    }
    if (isStandby)
    {
        turnProgress += deltaTime;
        // After each second of standing a turn begins; the time spent turning does not count
        // towards the action.
        if (turnProgress > 1.0f)
        {
            turnProgress = 0.0f;
            TurnArround();
        }
    }
}

void MobMove::ForceStop()
{
    if (moveable != nullptr) moveable->ForceStop();
}

void Swiming::DoSwiming()
{
    auto* world = WorldOf();
    if (world == nullptr || moveable == nullptr) return;
    const auto cell = world->GetVoxel(GetTransform().Position());
    // Swimming speed is given only inside a water cell, so a stranded fish is not driven forward.
    if (cell.IsSolid() || cell.IsEmpty() || !world->Definitions().Get(cell.type).isWater) return;
    // Flattened so that the swimmer holds its depth.
    direction = Flat(GetTransform().Forward());
    moveable->Velocity(direction * GetSpeed());
}

void Swiming::OnProcess(float deltaTime)
{
    MobMoving::OnProcess(deltaTime);
    if (_turnLeft > 0.0f)
    {
        _turnLeft -= deltaTime;
        // Spreads the turn over 0.4 seconds: with a step of 45 degrees, a frame of 0.1 seconds
        // turns 11.25.
        Turn(GetTransform(), _turnStep * deltaTime / 0.4f);
        if (_turnLeft <= 0.0f) DoSwiming();
        return;
    }
    turnProgress += deltaTime;
    if (turnProgress <= 4.0f) return;
    turnProgress = 0.0f;
    // The wait was already reset, so a blocked swimmer skips this turn and tries again after
    // another 4 seconds.
    if (IsCollision) return;
    _turnStep = Draws().Range(0, 2) == 0 ? -45.0f : 45.0f;
    _turnLeft = 0.4f;
}

} // namespace Creatures
