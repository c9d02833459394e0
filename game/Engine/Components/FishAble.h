// The fishing rod, on the rod model of each view: the use button casts the
// hook along the camera's view and draws the line to it; pressing it again
// (or the line breaking) reels in, which catches the fish only while it is at
// the hook: the fish item flies to the player and goes into the bags. A view
// switch hands the hook from one view's rod to the other's (SetFishing).
// Without a voxel world, casting and catching do nothing.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "game/World/ItemVocabulary.h"
#include "platform/stage/scene/WeakRef.h"

namespace Engine::Components
{

class DrawBezier;

class FishAble : public EntityComponent
{
public:
    // Speed of the cast hook.
    static constexpr float CastVelocity = 8.0f;

    const World::ItemDefinition* fish = nullptr; // what a catch gives
    const World::ItemDefinition* hook = nullptr; // what is cast
    Stage::Transform* robBeginPoint = nullptr;   // the rod tip
    DrawBezier* drawBezier = nullptr;
    Stage::WeakRef<Stage::GameObject> ItemHook; // the hook while a line is out

    void Awake() override;
    void OnDestroy() override;

    // Casts when no hook is out, reels in otherwise.
    void doFishing();
    void StartFishing();
    void StopFishing();
    void CatchTheFish();
    // The fish that reached the player goes into the bags and its flying object goes.
    static void AddToInventory(const World::ItemDefinition& item, Stage::GameObject& object);
    // Adopts a hook already out (from the other view's rod), or lets go of the line without one.
    void SetFishing(Stage::GameObject* hook);

private:
    void BindLine();
    bool _bound = false;
};

} // namespace Engine::Components
