// What animals add to the shared movement: the tempting game (an animal
// notices a player holding one of its foods, follows, waits in front of the
// player to be fed; a struck animal flees and ignores food for 10 s), pairing
// and breeding of two fed animals of a kind (MakeCouple: one young per pair
// and fed period, never refused by the cap), and the young growing up into
// the adult kind (AnimalProcess).
#pragma once

#include "game/Creatures/MobMoving.h"
#include "game/World/GrowProcess.h"
#include "game/World/ItemName.h"

namespace Creatures
{

class AnimalMove : public MobMove
{
public:
    static constexpr const char* NeedFoodTimer = "AnimalMove.SetNeedFood";

    bool isWaiting = false;
    bool isGotoLover = false;
    bool MakingBaby = false;
    bool hateFood = false;

    bool FollowFood() const { return isFollowAnother; }
    void FollowFood(bool value) { isFollowAnother = value; }

    bool CheckPlayerWithFoodInRange(float range) const;
    void SetHateFood();
    void SetNeedFood() { hateFood = false; }
    // Turns to face a point (horizontally) and, unless told to stand, walks straight ahead.
    void FaceTo(const glm::vec3& point, bool walk);

    void OnProcess(float deltaTime) override;
};

class MakeCouple : public Engine::Components::EntityComponent
{
public:
    static constexpr const char* SummonBabyTimer = "MakeCouple.SummonBaby";

    World::ItemName babyType = World::ItemName::unknown;
    float timeToCreateBaby = 5.0f;
    bool isCreateBaby = false;
    bool hadBaby = false;

    void SummonBaby();
    void ResetCouple();
    // The two animals touch: the walk ends and the young is on its way.
    void Contact();
    // The pair came apart before its young (Mob::LeavePartner): the walk or the wait by the partner
    // ends and a pending young is not made.
    void ComeApart();

    void FixedUpdate() override;
    // Touching the partner while walking to it (also when the touch began before this side set out).
    void OnTriggerEnter(Stage::Collider& other) override;
    void OnTriggerStay(Stage::Collider& other) override { OnTriggerEnter(other); }

private:
    Mob* Own() const;
    AnimalMove* Move() const;
};

// A young animal's growth on the plants' timer: nextStage is the adult kind's item definition,
// timeProcess goes into the creature's save entry ("timeProcess"). A young one is no plant: it
// stands in no cell and is filed in the world save by its creature, so it only finds the world.
class AnimalProcess : public World::GrowProcess
{
public:
    // A young one taken again from the pool starts growing anew.
    void OnEnable() override { timeProcess = 0.0f; }
    void Start() override;
    // The adult of nextStage where the young one stands, keeping its save mark; the young one retires.
    void PutNextStage() override;
};

} // namespace Creatures
