/*
 * Runs the fishing rod from cast to catch. StartFishing throws the hook, keeps it in ItemHook and
 * starts the line; StopFishing, called by the use button or by the line's break callback, catches
 * a fish if one is at the hook, then removes line and hook. A caught fish flies to the player by a
 * tween, whose completion puts it into the bags. ItemHook is the state that tells casting from
 * reeling in.
 */
#include "game/Engine/Components/FishAble.h"

#include "game/Engine/Components/DrawBezier.h"
#include "game/Engine/Components/HookMoving.h"
#include "game/World/PlayerServices.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/Camera.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Transform.h"
#include "platform/stage/scene/Tween.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"
#include "platform/voxel/WorldItems.h"
#include "platform/voxel/WorldSounds.h"

namespace Engine::Components
{

namespace
{
// The world's item operations while a voxel world is there.
World::WorldOperations* Operations()
{
    return World::FindPart<Voxel::World>() ? World::FindPart<World::WorldOperations>() : nullptr;
}
} // namespace

void FishAble::Awake()
{
    BindLine();
}

void FishAble::BindLine()
{
    // Casting and SetFishing call this again, in case no line component was found in Awake; the
    // flag keeps the rod from subscribing twice.
    if (_bound) return;
    if (drawBezier == nullptr) drawBezier = GetComponent<DrawBezier>();
    if (drawBezier == nullptr) return;
    drawBezier->brokenRobCallback.Add(Stage::Delegate<void()>::Member<&FishAble::StopFishing>(this));
    _bound = true;
}

void FishAble::OnDestroy()
{
    // The delegate points at this rod, so it must not outlive it.
    if (drawBezier != nullptr) drawBezier->brokenRobCallback.RemoveTarget(this);
}

void FishAble::doFishing()
{
    if (ItemHook.Get() == nullptr)
        StartFishing();
    else
        StopFishing();
}

void FishAble::StartFishing()
{
    World::WorldOperations* operations = Operations();
    if (operations == nullptr || hook == nullptr) return;
    const Stage::Transform& tip = robBeginPoint ? *robBeginPoint : GetTransform();
    const Stage::Camera* camera = Stage::Camera::Main(GetHost());
    const glm::vec3 forward = camera ? camera->GetTransform().Forward() : GetTransform().Forward();
    Stage::GameObject* thrown = operations->Items().ItemThrow(tip.Position(), forward, *hook, CastVelocity, true);
    if (thrown == nullptr) return;
    if (auto* body = thrown->GetComponent<Stage::Rigidbody>())
    {
        body->collisionDetectionMode = Stage::CollisionDetectionMode::Continuous;
        const auto* physics = Stage::PhysicsWorld::Of(&GetHost());
        const glm::vec3 gravity = physics ? physics->gravity : glm::vec3(0.0f, -9.81f, 0.0f);
        // A push of six times gravity: with the fallback value that is 58.86 downward.
        body->AddForce(gravity * 6.0f, Stage::ForceMode::Acceleration);
    }
    ItemHook = Stage::WeakRef<Stage::GameObject>(thrown);
    BindLine();
    if (drawBezier != nullptr) drawBezier->StartDraw(const_cast<Stage::Transform&>(tip), thrown->GetTransform());
}

void FishAble::StopFishing()
{
    Stage::GameObject* current = ItemHook.Get();
    // The hook can vanish without the rod's doing. The line then still has to be stopped, or
    // DrawCurve would report the missing end every frame.
    if (current == nullptr)
    {
        ItemHook = {};
        if (drawBezier != nullptr && drawBezier->isDrawing) drawBezier->StopDraw();
        return;
    }
    if (auto* moving = current->GetComponent<HookMoving>())
    {
        moving->StopFishing();
        // Must come before the hook is destroyed and ItemHook is cleared, because CatchTheFish
        // takes the fish's starting position from it.
        if (moving->FishAtHook) CatchTheFish();
    }
    if (drawBezier != nullptr) drawBezier->StopDraw();
    ItemHook = {};
    Stage::GameObject::Destroy(current);
}

void FishAble::CatchTheFish()
{
    World::WorldOperations* operations = Operations();
    Stage::GameObject* current = ItemHook.Get();
    if (operations == nullptr || fish == nullptr || current == nullptr) return;
    Voxel::WorldItems& items = operations->Items();
    // Thrown with no direction and no speed: the tween below does the moving.
    Stage::GameObject* caught =
        items.ItemThrow(current->GetTransform().Position(), glm::vec3(0.0f), *fish, 0.0f, true);
    if (caught == nullptr) return;
    // It goes into the bags when it reaches the player, not by the lying item's own pick-up.
    if (auto* item = caught->GetComponent<Voxel::WorldItem>()) item->canPickOnApproach = false;
    // Keeps physics from pulling the fish off the tween's path.
    if (auto* body = caught->GetComponent<Stage::Rigidbody>()) body->isKinematic = true;
    // The target is fixed at the moment of the catch, 0.6 above the player's position; the 0.4
    // second flight does not follow a player who walks on.
    const glm::vec3 to = items.Player().Position() + glm::vec3(0.0f, 0.6f, 0.0f);
    auto fly = Stage::Tweens::Move(caught->GetTransform(), to, 0.4f);
    fly->SetEase(Stage::Ease::InOutSine);
    const World::ItemDefinition* definition = fish;
    Stage::WeakRef<Stage::GameObject> ref(caught);
    // Captures no rod, so the catch completes even if this component is gone by then. The fish
    // object is held weakly as it may be destroyed in flight, while the definition is a plain
    // pointer and must stay valid until the end.
    fly->OnComplete([definition, ref] {
        if (Stage::GameObject* o = ref.Get()) AddToInventory(*definition, *o);
    });
}

void FishAble::AddToInventory(const World::ItemDefinition& item, Stage::GameObject& object)
{
    auto* worldItem = object.GetComponent<Voxel::WorldItem>();
    Voxel::WorldItems* items = worldItem ? worldItem->Items() : nullptr;
    if (items == nullptr)
    {
        Stage::GameObject::Destroy(&object);
        return;
    }
    Voxel::VoxelPlayer& player = items->Player();
    // The return value is the part that did not fit; with one fish, anything above 0 means it
    // stays in the world.
    const float left = player.PickUpItem(item, 1.0f);
    player.RefreshInventoryDisplay();
    if (left > 0.0f)
    {
        // The bags are full: the fish stays lying by the player, to be picked up like any item.
        worldItem->canPickOnApproach = item.canBePicked;
        // Undoes the kinematic state set for the flight, so the fish can fall to the ground.
        if (auto* body = object.GetComponent<Stage::Rigidbody>()) body->isKinematic = false;
        return;
    }
    if (Voxel::WorldSounds* sounds = items->Sounds())
        sounds->Play(object.GetHost(), sounds->pickup, object.GetTransform().Position());
    Stage::GameObject::Destroy(&object);
}

void FishAble::SetFishing(Stage::GameObject* hookObject)
{
    // The previous hook is not destroyed here. A rod that gives its hook away is passed null and
    // merely drops its line, leaving the object to the other rod.
    ItemHook = Stage::WeakRef<Stage::GameObject>(hookObject);
    BindLine();
    if (drawBezier == nullptr) return;
    if (hookObject != nullptr)
        drawBezier->StartDraw(robBeginPoint ? *robBeginPoint : GetTransform(), hookObject->GetTransform());
    else
        drawBezier->StopDraw();
}

} // namespace Engine::Components
