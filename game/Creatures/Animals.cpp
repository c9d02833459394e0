/*
 * Steers animals toward a player holding their food, brings fed pairs together and replaces a
 * grown young one by its adult. AnimalMove owns the flags isGotoLover, MakingBaby and hateFood;
 * MakeCouple sets the first two, and while either is set the tempting in OnProcess stands aside. A
 * pairing runs from FixedUpdate (find a partner, set out) over OnTriggerEnter and Contact to the
 * timed SummonBaby, which ends in ResetCouple; ComeApart is the way out before that.
 */
#include "game/Creatures/Animals.h"

#include "game/Creatures/Mob.h"
#include "game/Creatures/MobController.h"
#include "game/Creatures/Moveable.h"
#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/IPlayer.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Transform.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Creatures
{
namespace
{
// Uses the controller's random stream when there is one, so these draws share its sequence; the
// static one only serves when no controller is found.
Stage::Random& Draws()
{
    static Stage::Random fallback;
    auto* controller = MobController::Find();
    return controller != nullptr ? controller->Draws() : fallback;
}

// No inventory service, no selection, no bag or an empty slot all give unknown, which
// CheckPlayerWithFoodInRange takes as no food.
World::ItemName SelectedItem(const World::IPlayer& player)
{
    using Engine::Manager::ManagerInventory;
    using Engine::Manager::ServiceLocator;
    if (!ServiceLocator::ServiceAvailable<ManagerInventory>()) return World::ItemName::unknown;
    const int index = player.GetSelectedItemIndex();
    if (index < 0) return World::ItemName::unknown;
    auto* bag = ServiceLocator::GetService<ManagerInventory>()->GetInventory(Engine::Defines::BagName::Bag8);
    if (bag == nullptr) return World::ItemName::unknown;
    const auto& slot = bag->GetInventoryItem(index);
    return slot.quantity > 0 ? slot.itemName : World::ItemName::unknown;
}
} // namespace

bool AnimalMove::CheckPlayerWithFoodInRange(float range) const
{
    const auto* player = World::FindPart<World::IPlayer>();
    if (player == nullptr || mob == nullptr) return false;
    const auto food = SelectedItem(*player);
    return food != World::ItemName::unknown && mob->CheckItemCanBeAte(food) &&
           DistanceXZ::Distance(GetTransform().Position(), player->GetPosition()) <= range;
}

// With the height dropped, a point straight above or below gives no direction; the call then
// changes neither heading nor velocity. quatLookAt aims local -Z, so passing -d turns local +Z
// toward the point. Standing clears only the horizontal velocity, so a fall goes on.
void AnimalMove::FaceTo(const glm::vec3& point, bool walk)
{
    glm::vec3 d = point - GetTransform().Position();
    d.y = 0.0f;
    if (glm::length(d) < 1e-5f) return;
    d = glm::normalize(d);
    GetTransform().localRotation = glm::quatLookAt(-d, glm::vec3(0.0f, 1.0f, 0.0f));
    if (walk)
        DoMoving();
    else if (moveable != nullptr)
        moveable->Velocity({0.0f, moveable->Velocity().y, 0.0f});
}

void AnimalMove::SetHateFood()
{
    hateFood = true;
    ChangeDirection();
    isWaiting = false;
    FollowFood(false);
    if (const auto* player = World::FindPart<World::IPlayer>())
    {
        const glm::vec3 away = GetTransform().Position() - player->GetPosition();
        const float side = Draws().Range(0, 2) == 0 ? -90.0f : 90.0f;
        // The animal flees sideways, not straight back: with the player 3 behind it along z, away
        // is (0, 0, 3) and the turn gives (3, 0, 0) or (-3, 0, 0).
        const glm::vec3 turned = glm::angleAxis(glm::radians(side), glm::vec3(0, 1, 0)) * glm::vec3(away.x, 0, away.z);
        FaceTo(GetTransform().Position() + turned, true);
    }
    // A further strike restarts the ten seconds instead of letting the earlier timer end them
    // early.
    CancelInvoke(NeedFoodTimer);
    Invoke(NeedFoodTimer, 10.0, [this] { SetNeedFood(); });
}

void AnimalMove::OnProcess(float deltaTime)
{
    if (mob == nullptr || !mob->IsAlive() || MakingBaby) return;
    FixMove::OnProcess(deltaTime);
    // The base movement above still runs for an animal on its way to a partner or off its food;
    // only the tempting below is skipped.
    if (isGotoLover || hateFood) return;
    const auto* player = World::FindPart<World::IPlayer>();
    if (player == nullptr) return;
    const bool food = CheckPlayerWithFoodInRange(mob->rangeFood);
    if (!FollowFood() && food)
    {
        FollowFood(true);
        FaceTo(player->GetPosition(), true);
    }
    if (food)
    {
        if (!isWaiting) MoveToPlayer();
        if (FollowFood() && CheckPlayerWithFoodInRange(mob->rangeWait))
        {
            isWaiting = true;
            FaceTo(player->GetPosition(), false);
        }
    }
    else
    {
        isWaiting = false;
        FollowFood(false);
    }
    // The extra 1 keeps the animal from switching between waiting and walking at the edge: with a
    // rangeWait of 2 it stops within 2 and sets out again only beyond 3.
    if (!CheckPlayerWithFoodInRange(mob->rangeWait + 1.0f)) isWaiting = false;
}

Mob* MakeCouple::Own() const { return GetComponent<Mob>(); }

AnimalMove* MakeCouple::Move() const { return GetComponent<AnimalMove>(); }

// Works as a state machine run each physics step: look for a partner, set out once ready, then
// keep heading for the partner. While hadBaby is set it does nothing.
void MakeCouple::FixedUpdate()
{
    Mob* mob = Own();
    AnimalMove* move = Move();
    if (mob == nullptr || move == nullptr || !mob->IsAlive() || hadBaby) return;
    auto* controller = MobController::Find();
    if (mob->FindingLover())
    {
        if (controller == nullptr) return;
        if (Mob* other = controller->FindNearestMobInRange(*mob))
        {
            mob->lover = other;
            // Only the side that finds the partner is marked here. Contact starts the timer on the
            // marked side alone, which gives one young per pair.
            isCreateBaby = true;
            other->lover = mob;
        }
        return;
    }
    if (!move->isGotoLover && mob->ReadyToMakeCouple())
    {
        // As a trigger the box passes through things and reports the touch to OnTriggerEnter;
        // Contact, ComeApart and ResetCouple make it solid again.
        if (auto* box = GetComponent<Stage::BoxCollider>()) box->isTrigger = true;
        // The obstacle test is off while walking through things: a block it met before (the partner
        // standing against it, often) would hold it for good.
        if (auto* m = mob->GetMoveable()) m->SetStuck(false);
        move->IsFollowing(true);
        move->isGotoLover = true;
        move->FaceTo(mob->lover->GetTransform().Position(), !move->MakingBaby);
        return;
    }
    // On the way the animal keeps its heading on the partner, who walks too; they meet when their
    // boxes touch (OnTriggerEnter).
    if (move->isGotoLover && !move->MakingBaby && mob->lover != nullptr)
        move->FaceTo(mob->lover->GetTransform().Position(), true);
}

void MakeCouple::OnTriggerEnter(Stage::Collider& other)
{
    Mob* mob = Own();
    AnimalMove* move = Move();
    if (mob == nullptr || move == nullptr || !move->isGotoLover || move->MakingBaby || mob->lover == nullptr) return;
    // The touching collider may sit on a child object, so its creature is looked up through the
    // parents; any creature but the partner is ignored.
    if (other.GetGameObject().GetComponentInParent<Mob>() == mob->lover) Contact();
}

// Ends this side's walk only; the partner does the same on its own touch. MakingBaby makes later
// trigger calls return early, so the timer is not restarted by OnTriggerStay. With the default of
// 5 s the young comes after 5.1 s.
void MakeCouple::Contact()
{
    Mob* mob = Own();
    AnimalMove* move = Move();
    if (mob == nullptr || move == nullptr) return;
    if (auto* box = GetComponent<Stage::BoxCollider>()) box->isTrigger = false;
    move->MakingBaby = true;
    if (auto* m = mob->GetMoveable()) m->ForceStop();
    mob->ShowHeart(true);
    if (!isCreateBaby) return;
    CancelInvoke(SummonBabyTimer);
    Invoke(SummonBabyTimer, timeToCreateBaby + 0.1, [this] { SummonBaby(); });
}

// Unlike ResetCouple this leaves hadBaby alone, so the animal is not barred from pairing again.
// The timer and the mark go before the early return, so a pending young is dropped in either case.
void MakeCouple::ComeApart()
{
    CancelInvoke(SummonBabyTimer);
    isCreateBaby = false;
    AnimalMove* move = Move();
    if (move == nullptr || !(move->isGotoLover || move->MakingBaby)) return;
    if (Mob* mob = Own()) mob->StopHeart();
    if (auto* box = GetComponent<Stage::BoxCollider>()) box->isTrigger = false;
    move->IsFollowing(false);
    move->isWaiting = false;
    move->MakingBaby = false;
    move->isGotoLover = false;
    move->DoChoiceAction();
}

// The pair is reset even when no controller is found or Summon gives nothing.
void MakeCouple::SummonBaby()
{
    if (auto* controller = MobController::Find())
        if (Mob* young = controller->Summon(babyType, GetTransform().Position(), false)) young->IsSaveThis = true;
    ResetCouple();
}

void MakeCouple::ResetCouple()
{
    Mob* mob = Own();
    AnimalMove* move = Move();
    if (mob == nullptr || move == nullptr) return;
    mob->StopHeart();
    if (isCreateBaby)
    {
        // Cleared before the partner is reset: if both sides were marked, the two calls would
        // otherwise call each other without end.
        isCreateBaby = false;
        if (mob->lover != nullptr)
            if (auto* other = mob->lover->GetComponent<MakeCouple>()) other->ResetCouple();
    }
    if (auto* box = GetComponent<Stage::BoxCollider>()) box->isTrigger = false;
    hadBaby = true;
    move->IsFollowing(false);
    move->isWaiting = false;
    move->MakingBaby = false;
    move->isGotoLover = false;
    move->DoChoiceAction();
}

void AnimalProcess::Start()
{
    if (env == nullptr) env = MobController::Find() != nullptr ? MobController::Find()->GetWorld() : nullptr;
}

// The adult is made first, so a failed Summon leaves the young one in place.
void AnimalProcess::PutNextStage()
{
    auto* controller = MobController::Find();
    if (env == nullptr || nextStage == nullptr || controller == nullptr) return;
    // Through the creatures' registry without the cap, as a young one comes: the adult is a creature
    // like any other (a pickable world item would vanish after its lifetime and be no creature).
    Mob* adult = controller->Summon(World::ItemNameOf(*nextStage), GetTransform().Position(), false);
    if (adult == nullptr) return; // tried again next frame
    Mob* young = GetComponent<Mob>();
    if (young == nullptr)
    {
        Stage::GameObject::Destroy(&GetGameObject());
        return;
    }
    adult->IsSaveThis = young->IsSaveThis;
    controller->UnusedMob(*young);
}

} // namespace Creatures
