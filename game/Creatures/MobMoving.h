// How a creature decides its velocity every frame, without path finding: a
// few short ray casts and voxel queries (ground below, an obstacle ahead, room
// to jump, water). FixMove adds the idle behaviour (stand or walk for a few
// seconds, look around, turn) and steering toward the player; MobMove is the
// base of the animals' and hostile creatures' movers. Fish swim straight and
// turn every few seconds (Swiming).
#pragma once

#include "game/Engine/Components/EntityComponent.h"

#include <glm/vec3.hpp>
#include <span>

namespace Stage
{
class Collider;
struct Ray;
} // namespace Stage

namespace Creatures
{

class Mob;
class Moveable;

// The distance between two points on the horizontal plane.
struct DistanceXZ
{
    static float Distance(const glm::vec3& a, const glm::vec3& b);
};

class MobMoving : public Engine::Components::EntityComponent
{
public:
    float JumpSpeed = 10.0f;
    float fallSpeed = 1.0f;
    float distanceForeward = 0.2f;
    float waterLevel = 0.5f;
    bool canFly = false;
    glm::vec3 direction{0.0f};
    glm::vec3 m_size{1.0f};
    float m_GroundCheckDistance = 0.5f;
    bool IsGrounded = false;
    bool IsInWater = false;
    bool IsCollision = false;
    float waterDamp = 1.0f;

    float GetSpeed() const;
    Moveable* GetMoveable() const { return moveable; }

    virtual void Init() {}
    virtual void ChangeSpeed() {}
    virtual void OnProcess(float deltaTime);
    virtual void MovingProcess();

    bool GroundCheck();
    bool CheckCollision();
    void OnGround();
    bool CheckIsInWater();
    void FloatOnWater();
    void StartJump();
    void ChangeDirection();
    // Lifts a creature standing in a solid voxel onto it (feet at floor(y + 0.1) + 1.01).
    void Unstick();

    void Start() override;
    void Update() override;

protected:
    // For each of up to five rays of one length, cast together: the first hit that is not this
    // creature (any[r]) and its collider (first[r]; none for the world's voxels).
    void CastTogether(std::span<const Stage::Ray> rays, float length, Stage::Collider** first, bool* any) const;
    void GroundStatus();

    Moveable* moveable = nullptr;
    Mob* mob = nullptr;
};

class FixMove : public MobMoving
{
public:
    float timeForAction = 0.0f;
    float actionProgress = 0.0f;
    float turnProgress = 0.0f;
    bool isStandby = false;
    bool isTurnArround = false;
    bool isFollowAnother = false;

    bool IsFollowing() const { return isFollowAnother; }
    void IsFollowing(bool value) { isFollowAnother = value; }

    void Init() override;
    void ChangeSpeed() override { DoChoiceAction(); }
    void OnProcess(float deltaTime) override;

    void ChooseAction();
    void DoChoiceAction();
    void DoMoving();
    void DoStandby();
    void MoveToPlayer();
    void TurnArround();
    void ResetForReuse() {}

private:
    float _turnLeft = 0.0f; // seconds until the look-around turns the body
    float _turnAngle = 0.0f;
};

class MobMove : public FixMove
{
public:
    void ForceStop();
};

class Swiming : public MobMoving
{
public:
    float turnProgress = 0.0f;

    void Init() override { DoSwiming(); }
    void OnProcess(float deltaTime) override;
    void DoSwiming();

private:
    float _turnLeft = 0.0f;
    float _turnStep = 0.0f;
};

} // namespace Creatures
