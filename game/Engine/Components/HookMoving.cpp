/*
 * Runs a cast fishing hook through flags and chained tweens. FixedUpdate ends the flight in water
 * and OnCollisionEnter ends it on contact, both through Stick. In water the hook bobs while
 * FixedUpdate counts down to SwimFishToHook, whose sequence calls FishCatchHook and later
 * FishLeaveHook, which starts the wait again. The tween handles are kept so that each stage can
 * stop the movement it replaces.
 */
#include "game/Engine/Components/HookMoving.h"

#include "game/World/PlayerServices.h"
#include "platform/stage/core/Random.h"
#include "platform/stage/core/Time.h"
#include "platform/stage/physics/Collider.h"
#include "platform/stage/physics/PhysicsTypes.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/VoxelDefinitions.h"
#include "platform/voxel/World.h"

namespace Engine::Components
{

namespace
{
// The flag chooses between finishing the tween and abandoning it. The handle is cleared either
// way, so stopping again does nothing.
void Stop(Stage::TweenHandle& tween, bool complete)
{
    if (tween) tween->Kill(complete);
    tween.reset();
}

// The object or one of its parents is the player.
bool IsPlayer(const Stage::GameObject& o)
{
    // The parents are searched as well because the object hit may be a part of the player that
    // does not carry the tag itself.
    for (const Stage::Transform* t = &o.GetTransform(); t != nullptr; t = t->Parent())
        if (t->GetGameObject().CompareTag("Player")) return true;
    return false;
}
} // namespace

void HookMoving::Awake()
{
    if (rigidBody == nullptr) rigidBody = GetComponent<Stage::Rigidbody>();
    timeForWaitingFishing = GetHost().GetRandom().Range(4.0f, 9.0f);
}

bool HookMoving::InWater(const glm::vec3& point) const
{
    auto* world = World::FindPart<Voxel::World>();
    if (world == nullptr) return false;
    const Voxel::VoxelCell cell = world->GetVoxel(point);
    // Air and solid cells are ruled out first, so the type's definition is looked up only for what
    // remains.
    return !cell.IsSolid() && !cell.IsEmpty() && world->Definitions().Get(cell.type).isWater;
}

void HookMoving::FixedUpdate()
{
    if (IsFlying)
    {
        if (InWater(GetTransform().Position()))
        {
            // Set only here. A hook stopped by a collision keeps it false, so the check below
            // returns and no fish ever comes to it.
            IsInWater = true;
            Stick();
            FloatOnWater();
        }
        return;
    }
    if (!IsInWater || !WaitingFish) return;
    timeFishingProcess += static_cast<float>(Stage::Time::FixedDeltaTime);
    if (timeFishingProcess > timeForWaitingFishing)
    {
        // Set before the attempt as the retry delay. If the fish would start outside water,
        // WaitingFish stays true and the next try follows after about 1 s. After a successful
        // approach, FishLeaveHook draws a new wait over this value.
        timeForWaitingFishing = 1.0f;
        timeFishingProcess = 0.0f;
        SwimFishToHook();
    }
}

void HookMoving::OnCollisionEnter(const Stage::Collision& collision)
{
    if (!IsFlying) return;
    if (const Stage::GameObject* other = collision.gameObject)
    {
        // Returning here leaves IsFlying true, so the flight simply goes on.
        if (IsPlayer(*other)) return;
        if (auto* creatures = World::FindPart<World::ICreatures>(); creatures && creatures->IsMob(*other)) return;
    }
    Stick();
}

void HookMoving::Stick()
{
    IsFlying = false;
    if (rigidBody != nullptr)
    {
        rigidBody->velocity = glm::vec3(0.0f);
        rigidBody->collisionDetectionMode = Stage::CollisionDetectionMode::ContinuousSpeculative;
        // From now on physics no longer drives the hook, leaving its position to the tweens.
        rigidBody->isKinematic = true;
    }
    GetTransform().SetPosition(GetTransform().Position() - glm::vec3(0.0f, 0.2f, 0.0f));
    // Recorded after the 0.2 drop, since this is the rest position FishLeaveHook returns to: a
    // hook stopped at height 10 rests at 9.8.
    stuckPosition = GetTransform().Position();
}

void HookMoving::FloatOnWater()
{
    // An earlier bob must end first, or two loops would move the hook at once.
    Stop(hookAction, false);
    auto sequence = Stage::Tweens::NewSequence(GetHost());
    auto up = Stage::Tweens::MoveBy(GetTransform(), {0.0f, 0.1f, 0.0f}, 0.6f);
    up->SetEase(Stage::Ease::InOutSine);
    auto down = Stage::Tweens::MoveBy(GetTransform(), {0.0f, -0.1f, 0.0f}, 0.6f);
    down->SetEase(Stage::Ease::InOutSine);
    sequence->Append(up);
    sequence->Append(down);
    // Each round takes 1.2 s and its two moves of 0.1 cancel out, so endless looping does not
    // shift the hook's mean height.
    sequence->SetLoops(-1);
    hookAction = sequence;
    if (particleBubble != nullptr) particleBubble->SetActive(true);
}

void HookMoving::SwimFishToHook()
{
    Stage::Random& random = GetHost().GetRandom();
    // Turning the pivot carries the fish around it, so this has to precede the water test, which
    // reads the fish's resulting position.
    if (fishContainer != nullptr) fishContainer->Rotate({0.0f, static_cast<float>(random.Range(0, 360)), 0.0f});
    if (fish == nullptr || !InWater(fish->Position())) return; // tried again a second later
    // Halts the wait counter in FixedUpdate until the fish has left, so a second approach cannot
    // start during this one.
    WaitingFish = false;
    fish->GetGameObject().SetActive(true);
    const float stay = static_cast<float>(random.Range(1, 3));
    auto sequence = Stage::Tweens::NewSequence(GetHost());
    auto swim = Stage::Tweens::LocalMove(*fish, glm::vec3(0.0f), 2.0f);
    swim->SetEase(Stage::Ease::InSine);
    sequence->Append(swim);
    sequence->AppendCallback([this] { FishCatchHook(); });
    sequence->AppendInterval(stay);
    sequence->AppendCallback([this] { FishLeaveHook(); });
    fishComing = sequence;
}

void HookMoving::FishCatchHook()
{
    FishAtHook = true;
    // The bob is finished, not cut short, so that the relative dip does not start from a height
    // partway through a swing.
    Stop(hookAction, true);
    auto sequence = Stage::Tweens::NewSequence(GetHost());
    auto dip = Stage::Tweens::MoveBy(GetTransform(), {0.0f, -0.5f, 0.0f}, 0.2f);
    dip->SetEase(Stage::Ease::InOutSine);
    sequence->Append(dip);
    // The bob resumes from the dipped height, 0.5 lower, while the fish stays.
    sequence->AppendCallback([this] { FloatOnWater(); });
    hookMoveDown = sequence;
}

void HookMoving::FishLeaveHook()
{
    FishAtHook = false;
    WaitingFish = true;
    // The upper bound is excluded, so the new wait is a whole number of seconds from 4 to 9.
    timeForWaitingFishing = static_cast<float>(GetHost().GetRandom().Range(4, 10));
    if (fish != nullptr)
    {
        // Puts the fish back one unit from the pivot, ready for the next approach, which ends at
        // local zero.
        fish->localPosition = glm::vec3(1.0f, 0.0f, 0.0f);
        fish->GetGameObject().SetActive(false);
    }
    Stop(hookAction, true);
    const glm::vec3 at = GetTransform().Position();
    auto sequence = Stage::Tweens::NewSequence(GetHost());
    // Heights are absolute, taken from stuckPosition, which undoes the dip whatever the current
    // height: with a rest height of 9.8 the hook rises to 9.9 and settles at 9.8.
    auto up = Stage::Tweens::Move(GetTransform(), {at.x, stuckPosition.y + 0.1f, at.z}, 0.2f);
    up->SetEase(Stage::Ease::InOutSine);
    auto settle = Stage::Tweens::Move(GetTransform(), {at.x, stuckPosition.y, at.z}, 0.1f);
    settle->SetEase(Stage::Ease::InOutSine);
    sequence->Append(up);
    sequence->Append(settle);
    sequence->AppendCallback([this] {
        // Snaps to the exact rest point, so small offsets do not build up from one fish to the
        // next.
        GetTransform().SetPosition(stuckPosition);
        FloatOnWater();
    });
    hookFloatUp = sequence;
}

void HookMoving::StopFishing()
{
    // Finished where that leaves the hook in place; the fish's approach is only stopped, so that
    // its bite and its leaving never run on the way out.
    Stop(hookAction, true);
    Stop(hookMoveDown, false);
    Stop(fishComing, false);
    Stop(hookFloatUp, false);
}

void HookMoving::OnDestroy()
{
    // The sequences' callbacks capture this object, so they must not outlive it.
    StopFishing();
}

std::string_view HookMoving::State() const
{
    if (IsFlying) return "flying";
    if (!IsInWater) return "onLand";
    // Tested before WaitingFish, which is also false during a bite and would report it as an
    // approach.
    if (FishAtHook) return "bite";
    if (!WaitingFish) return "approach";
    return "waiting";
}

} // namespace Engine::Components
