/*
 * Runs the player character on top of the engine's first-person controller: life and home, blows
 * and revival, the two views, and what the hit and use buttons do with the selected item. Setup
 * connects it to the world; once that is initialised, OnLifeInit ties health and hunger to the
 * stored player data. Per frame, ShowSelectedItem brings both hands in line with the selection
 * before the base class runs, and the flags isBowing and isEating carry a drawn bow or a meal from
 * one call to the next. Block items, creatures, fishing, popups and ads are looked up at the
 * moment of use and may be absent.
 */
#include "game/World/PlayFirstPersonController.h"

#include "game/Engine/Components/HasToolOnHand.h"
#include "game/Engine/Components/Health.h"
#include "game/Engine/Components/Hunger.h"
#include "game/Engine/Components/PlayerAnimation.h"
#include "game/Engine/Components/ShootAble.h"
#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/World/GamePlayer.h"
#include "game/World/ItemData.h"
#include "game/World/PlayerArmor.h"
#include "game/World/PlayerInventory.h"
#include "game/World/PlayerServices.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/scene/Camera.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/scene/Templates.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/ItemCatalogue.h"
#include "platform/voxel/VoxelDefinition.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"
#include "platform/voxel/WorldItems.h"
#include "platform/voxel/WorldSounds.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace World
{
using Engine::Components::HasToolOnHand;
using Engine::Components::PlayerAnimation;
using Engine::Components::ShootAble;
using Engine::Defines::BagName;
using Engine::Defines::ToolType;
using Engine::Manager::ManagerEvent;
using Engine::Manager::ManagerInventory;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;

namespace
{
std::string Text(const glm::vec3& v)
{
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// Looked up anew on each call and null when there is no inventory manager, so callers check the
// result.
ManagerInventory* Bags() { return FindPart<ManagerInventory>(); }

// A stored level applied to a component: never above its maximum; not a number counts as full.
float Stored(float value, float maximum) { return std::isfinite(value) ? std::min(value, maximum) : maximum; }

// The closing of a chest one frame after its screen was hidden.
Stage::Routine CloseAfterAFrame(Stage::WeakRef<Stage::GameObject> block)
{
    // The block is held weakly because it can be destroyed during the wait; Get then gives null
    // and nothing is played.
    co_await Stage::NextFrame{};
    auto* blocks = FindPart<IBlockItems>();
    if (Stage::GameObject* b = block.Get(); b && blocks && blocks->HasItemAnimation(*b))
        blocks->PlayCloseAnimation(*b, blocks->IsFence(*b));
}

// Shown when the player is incapacitated: the death interstitial, then the continue popup; the
// strength potion ends with the player's death. One shared action, holding nothing.
void OnIncapacitated()
{
    // Captures nothing and looks its parts up when it runs, because the ads part may call it well
    // after this function has returned. With no ads part it runs at once.
    auto showContinue = [] {
        // Revived while the interstitial was up (a revive event from elsewhere): nothing to continue.
        if (auto* health = FindPart<Engine::Components::Health>(); health != nullptr && health->GetCurrentHealth() > 0) return;
        if (auto* popups = FindPart<IPopups>())
        {
            if (!popups->ShowPopup("PopupContinue", "", nullptr)) Stage::Log::Error("there is no continue popup");
        }
        else
            Stage::Log::Info("the player is down: no continue popup in this game yet; a revive event brings them back");
    };
    if (auto* ads = FindPart<IInterstitialAds>())
        ads->ShowInterstitial(Engine::Defines::category::popup_continue, showContinue);
    else
        showContinue();
    // Stands outside showContinue, so the potion ends even when the player is revived before the
    // popup could be shown.
    if (auto* boosters = FindPart<IBoosters>()) boosters->DeActiveBooster(Engine::Defines::Booster::potion_of_strength);
}
} // namespace

// --- creation and life set-up -----------------------------------------------------------------------

void PlayFirstPersonController::Awake()
{
    // The base sets itself up first. Either model may be missing: its animator and tool pointers
    // are then left as they are, and later uses check them for null.
    FirstPersonController::Awake();
    if (thirdPlayer)
    {
        thirdAnimator = thirdPlayer->GetComponent<PlayerAnimation>();
        thirdToolOnHand = thirdPlayer->GetComponent<HasToolOnHand>();
    }
    if (firstPlayer)
    {
        firstAnimator = firstPlayer->GetComponent<PlayerAnimation>();
        firstToolOnHand = firstPlayer->GetComponent<HasToolOnHand>();
    }
    if (p_Neck)
    {
        // RotateView turns the neck about y alone, so the x and z of the rest pose are kept here
        // and written back with each turn.
        const glm::vec3 rest = p_Neck->LocalEulerAngles();
        _neckX = rest.x;
        _neckZ = rest.z;
    }
    if (p_Pelvis)
    {
        // The pelvis is turned about x when walking sideways; y and z of the rest pose are kept
        // for the same reason as the neck's.
        const glm::vec3 rest = p_Pelvis->LocalEulerAngles();
        _pelvisY = rest.y;
        _pelvisZ = rest.z;
    }
}

// May be called again: the two pointers are replaced, but the world's event is subscribed to once.
// Without a world _subscribed stays false, so a later call can still subscribe.
void PlayFirstPersonController::Setup(GamePlayer& player, WorldOperations& operations)
{
    _gamePlayer = &player;
    _operations = &operations;
    if (_subscribed || GetWorld() == nullptr) return;
    _subscribed = true;
    // The world lives as long as the scene; the call checks that this controller still does.
    auto life = Life().Watch();
    GetWorld()->onInitialised.Add(Stage::Delegate<void()>::Make(this, &_subscribed, [this, life] {
        if (!life.expired()) OnInitialized();
    }));
    // A world that is already initialised may have raised its event before this subscription, so
    // the start is made directly. Should the event still come, _lifeStarted turns the second start
    // away.
    if (GetWorld()->IsInitialised()) OnInitialized();
}

void PlayFirstPersonController::OnDestroy()
{
    // The pending timer's action uses this controller, so it is cancelled before the base is torn
    // down.
    CancelInvoke(StopHitMeTimer);
    FirstPersonController::OnDestroy();
}

// Reached from the world's event and directly from Setup; whichever comes first starts the life,
// and OnLifeInit sets the flag that stops the other.
void PlayFirstPersonController::OnInitialized()
{
    if (_lifeStarted) return;
    if (isThirdPerson)
        ShowThirdPerson();
    else
        HideThirdPerson();
    OnLifeInit();
    _tmpHits = {};
}

void PlayFirstPersonController::OnLifeInit()
{
    // Set before the parts are checked, so a start that fails is logged once and not tried again
    // by a later initialisation event.
    _lifeStarted = true;
    _mgEvent = FindPart<ManagerEvent>();
    _mgData = FindPart<Managers::ManagerData>();
    if (health == nullptr || hunger == nullptr || _mgEvent == nullptr || _mgData == nullptr)
    {
        Stage::Log::Error("the player cannot start its life: health, hunger, the event hub or the player data is missing");
        return;
    }
    health->incapacitatedCallback = &OnIncapacitated;
    health->onReviveCallback = [this](bool goHome) { Resurrect(goHome); };
    health->onTakenDamage = [this] { Dispatch(static_cast<int>(MyEventID::TakenDamage)); };
    // The handlers are attached before the stored levels are applied below, so a change raised by
    // that step reaches the listeners too. Each change is written back, which keeps the player
    // data level with the live health and hunger.
    health->onHealthChanged.Add(Stage::Delegate<void()>::Make(this, &health, [this] {
        Dispatch(static_cast<int>(MyEventID::UpdateHeath));
        _mgData->health = health->GetCurrentHealth();
    }));
    hunger->onHungerChanged.Add(Stage::Delegate<void()>::Make(this, &hunger, [this] {
        Dispatch(static_cast<int>(MyEventID::UpdateHungry));
        _mgData->hunger = hunger->GetCurrentHunger();
    }));
    // Stored sets no lower bound. With a maximum of 20, a stored 35 gives 20, 7 stays 7, 0 stays
    // 0, and an infinite or undefined value gives 20.
    health->SetCurrentHealth(Stored(_mgData->health, health->GetMaxHealth()));
    hunger->SetCurrentHunger(Stored(_mgData->hunger, hunger->GetMaxHunger()));
    // The health action follows the stored level from the start, not the template's interval.
    hunger->OnChangeHunger();
    InitHomePosition();
    // The selection is not stored: a continued game starts with the first hot-bar slot.
    if (_mgData->continueGame && _gamePlayer) _gamePlayer->SetSelectedItemIndex(0);
    // Forced, so that both hands are set up even when the selected item is the one already
    // remembered as shown.
    ShowSelectedItem(true);
    AfterInit();
}

// Comes last in OnLifeInit, so whatever the blow of 1 sets off finds the callbacks, the home and
// the hands in place.
void PlayFirstPersonController::AfterInit()
{
    // A game stored while dead comes back in the death state.
    if (_mgData->health <= 0) health->TakeDamage(1);
}

// --- home -------------------------------------------------------------------------------------------

void PlayFirstPersonController::InitHomePosition()
{
    // The exact zero vector stands for no stored home; a home at (0, 0, 0.5) would still be used.
    // Just the position is read back, so a continued game gets the identity rotation as its home
    // rotation.
    if (_mgData->continueGame && _mgData->homePosition != glm::vec3(0.0f))
    {
        _home = _mgData->homePosition;
        HomeCharacterRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    else
    {
        // A new game (or a stored game without a home): home is where the player starts.
        _home = GetTransform().Position();
        HomeCharacterRotation = GetTransform().Rotation();
    }
    // Written in both cases, so the player data holds a usable home from the first start on.
    _mgData->homePosition = _home;
    Stage::Log::Info("init home position = " + Text(_home));
}

// Home becomes the spot where the player stands, not the door whose placing leads here. The data
// may be missing if the life never started, hence the check.
void PlayFirstPersonController::UpdateHomePosition()
{
    _home = GetTransform().Position();
    HomeCharacterRotation = GetTransform().Rotation();
    if (_mgData) _mgData->homePosition = _home;
    Stage::Log::Info("update home position = " + Text(_home));
}

void PlayFirstPersonController::MoveToHome()
{
    const auto& settings = GetWorld()->Content().world;
    const float h = GetWorld()->GetTerrainHeight(_home.x, _home.z, false);
    // The ground counts as land from one above the water level up to, but not including, the
    // maximum height. With water level 25, a height of 25 is refused and 26 accepted. On land,
    // height 30 with a characterHeight of 2 puts the player at y = 33; otherwise the y of the home
    // itself is used.
    const bool onLand = h < static_cast<float>(settings.maxHeight) && h >= static_cast<float>(settings.waterLevel + 1);
    const float y = onLand ? h + characterHeight + 1.0f : _home.y;
    MoveTo({_home.x, y, _home.z});
    GetTransform().SetRotation(HomeCharacterRotation);
    UpdateLook();
}

// --- blows, armour, revival ---------------------------------------------------------------------------

void PlayFirstPersonController::HitMe(const glm::vec3& direction, float damage)
{
    // The new push replaces the old one rather than adding to it. The timer is restarted as well,
    // so after two quick blows the push lasts the full KnockBackSeconds from the second, instead
    // of being cut short by the first one's timer.
    externalForce = direction;
    const float left = DamageOnArmor(damage);
    if (health) health->TakeDamage(left);
    CancelInvoke(StopHitMeTimer);
    Invoke(StopHitMeTimer, KnockBackSeconds, [this] { StopHitMe(); });
}

// Returns the damage that is left for the health. Without an inventory or an equipment bag nothing
// is absorbed, and a negative damage becomes 0 so that it cannot heal.
float PlayFirstPersonController::DamageOnArmor(float damage)
{
    auto* bags = Bags();
    auto* equipment = bags ? bags->GetInventory(BagName::CharEquipments) : nullptr;
    return equipment ? AbsorbByArmor(*equipment, damage) : std::max(damage, 0.0f);
}

void PlayFirstPersonController::StopHitMe() { externalForce = glm::vec3(0.0f); }

// The bags are emptied before the move, so the items land where the player fell and not at home.
// Immortality is set last, after the player has reached the final place.
void PlayFirstPersonController::Resurrect(bool goHome)
{
    DropAllItemsFromBags();
    if (goHome) MoveToHome();
    if (health) health->SetImmortal();
}

void PlayFirstPersonController::DropAllItemsFromBags()
{
    if (auto* bags = Bags())
        for (const char* id : {BagName::Bag8, BagName::Bag16, BagName::CharEquipments})
        {
            auto* bag = bags->GetInventory(id);
            if (bag == nullptr) continue;
            // The slots are thrown while the bag still holds them; it is cleared after the loop
            // because the loop walks the bag's own list.
            for (const auto& slot : bag->Items()) ThrowItems(slot);
            bag->DeleteAllItems();
        }
    Dispatch(static_cast<int>(MyEventID::UpdateInventory));
    // An index of -1 means nothing is selected, which the use button then treats as an empty hand.
    if (_gamePlayer) _gamePlayer->SetSelectedItemIndex(-1);
}

// Throws the whole slot as one world item, from the camera or, without one, from the body. False
// means nothing was thrown: an empty slot, no world items, or a category that has no thrown form.
bool PlayFirstPersonController::ThrowItems(const InventoryItem& slot)
{
    if (slot.IsEmpty() || slot.item == nullptr || Items() == nullptr) return false;
    const Stage::Transform& from = MainCamera() ? MainCamera()->GetTransform() : GetTransform();
    const glm::vec3 at = from.Position();
    const glm::vec3 forward = from.Forward();
    switch (CategoryOf(*slot.item))
    {
    case ItemCategory::Voxel:
        if (slot.item->voxelType != nullptr)
        {
            // It lands as the item it was, not as what its voxel drops when broken.
            Items()->VoxelThrow(at, forward, slot.item->voxelType->index, 0.0f, glm::vec4(1.0f), slot.quantity, slot.item);
            return true;
        }
        [[fallthrough]]; // a voxel item without a voxel type is thrown as an object rather than lost
    case ItemCategory::Torch:
    case ItemCategory::General:
        Items()->ItemThrow(at, forward, *slot.item, 0.0f, true, slot.quantity);
        return true;
    case ItemCategory::Model:
        return false;
    }
    return false;
}

// --- views ------------------------------------------------------------------------------------------

void PlayFirstPersonController::ShowThirdPerson()
{
    headBobHorizontalRange = headBobVerticalRange = 0.05f;
    if (thirdPlayer) thirdPlayer->SetActive(true);
    if (firstPlayer) firstPlayer->SetActive(false);
    crosshairShown = false;
    // The same offset that RotateView works out for a level look: (90 - 0) * -0.05 = -4.5 behind
    // and 0.8 up. The camera therefore does not jump when the next look update replaces it.
    SetCameraLocalPosition({0.0f, 0.8f, -4.5f});
}

void PlayFirstPersonController::HideThirdPerson()
{
    headBobHorizontalRange = headBobVerticalRange = 0.33f;
    if (thirdPlayer) thirdPlayer->SetActive(false);
    if (firstPlayer) firstPlayer->SetActive(true);
    // The first-person view shows the crosshair and brings the camera back to the head; the offset
    // then stays fixed, as RotateView moves the camera in third person only.
    crosshairShown = true;
    SetCameraLocalPosition({0.0f, 0.8f, 0.0f});
}

void PlayFirstPersonController::SetThirdPerson(bool value)
{
    // Must be read before isThirdPerson changes, since ViewToolOnHand picks the hand by that flag.
    // The line at the end then gives the hook to the rod of the new view, so a cast line survives
    // the switch.
    Stage::GameObject* hook = GetFishingHook();
    isThirdPerson = value;
    FirstPersonController::SetThirdPerson(value);
    if (value)
        ShowThirdPerson();
    else
        HideThirdPerson();
    SetFishingHook(hook);
}

HasToolOnHand* PlayFirstPersonController::ViewToolOnHand() const { return isThirdPerson ? thirdToolOnHand : firstToolOnHand; }

// Null when the hand of the current view is empty, holds something other than a rod, or there is
// no fishing part.
Stage::GameObject* PlayFirstPersonController::GetFishingHook()
{
    HasToolOnHand* hand = ViewToolOnHand();
    Stage::GameObject* tool = hand ? hand->CurrentTool.Get() : nullptr;
    auto* fishing = FindPart<IFishing>();
    return tool && fishing && fishing->IsFishingRod(*tool) ? fishing->ItemHook(*tool) : nullptr;
}

// A null hook is passed on too, provided the tool in the current view is a rod.
void PlayFirstPersonController::SetFishingHook(Stage::GameObject* hook)
{
    HasToolOnHand* hand = ViewToolOnHand();
    Stage::GameObject* tool = hand ? hand->CurrentTool.Get() : nullptr;
    if (auto* fishing = FindPart<IFishing>(); tool && fishing && fishing->IsFishingRod(*tool)) fishing->SetFishing(*tool, hook);
}

// Null covers both no player and an empty slot, so callers need one check for an empty hand.
const Voxel::ItemDefinition* PlayFirstPersonController::SelectedDefinition() const
{
    if (Player() == nullptr) return nullptr;
    const Voxel::BagSlotView slot = Player()->GetSelectedItem();
    return slot.IsEmpty() ? nullptr : slot.definition;
}

void PlayFirstPersonController::ShowSelectedItem(bool force)
{
    const Voxel::ItemDefinition* item = SelectedDefinition();
    // _handsShown tells "nothing shown yet" from "an empty hand is shown", which both leave
    // _shownItem null. The items are compared by definition, so moving to another slot with the
    // same item changes nothing and does not end a meal.
    if (!force && _handsShown && item == _shownItem) return;
    // What was being eaten left the hand (another slot selected, the last unit eaten): the eating ends
    // there, and the hit button held on goes to what is in hand now.
    if (item != _shownItem) StopEating();
    _shownItem = item;
    _handsShown = true;
    // Both hands are updated, also the one of the hidden model, so a change of view needs no
    // refresh and either hand can be asked what is held.
    for (HasToolOnHand* hand : {firstToolOnHand, thirdToolOnHand})
    {
        if (hand == nullptr) continue;
        // Three cases: an empty slot shows the bare hand in first person and just clears the tool
        // in third; a voxel item is held as its block; the rest, including voxels that can be
        // eaten, is held as a tool.
        if (item == nullptr)
        {
            if (hand == firstToolOnHand)
                hand->SetHandTool();
            else
                hand->RemoveCurrentTool();
        }
        else if (item->voxelType != nullptr && !item->canBeAte)
            hand->SetVoxelTool(*item->voxelType);
        else
            hand->SetTool(*item);
    }
}

// --- per frame --------------------------------------------------------------------------------------

void PlayFirstPersonController::OnProcess()
{
    // The selection can change anywhere (the hot bar, an item used up or worn out).
    ShowSelectedItem();
    FirstPersonController::OnProcess();
    if (isThirdPerson && thirdAnimator)
    {
        if (IsMoveKeysPressed() || IsRunning())
            thirdAnimator->PlayBodyMovingAnimation();
        else
            thirdAnimator->PlayBodyIdleAnimation();
        CheckMoveLeftRight();
    }
}

void PlayFirstPersonController::CheckMoveLeftRight()
{
    // True only during a call that changes the direction; the early return below leaves it false.
    LeftRightChange = false;
    auto* input = Voxel::InputController::Of(&GetHost());
    const float h = input ? input->GetAxis(Voxel::Axes::Horizontal) : 0.0f;
    const float v = input ? input->GetAxis(Voxel::Axes::Vertical) : 0.0f;
    int wanted = 0;
    float angle = 0.0f;
    // The body turns sideways when the sideways input is at least as strong as the forward one. h
    // = 1 with v = 1 gives 45 degrees, h = -1 with v = 0 gives -45, and h = 0.5 with v = 1 stays
    // straight. In m_LeftRight 0 is straight, 1 right and 2 left.
    if (!((h == 0.0f && v == 0.0f) || std::fabs(v) > std::fabs(h)))
    {
        wanted = h > 0.0f ? 1 : 2;
        angle = h > 0.0f ? 45.0f : -45.0f;
    }
    if (wanted == m_LeftRight) return;
    m_LeftRight = wanted;
    LeftRightChange = true;
    if (p_Pelvis) p_Pelvis->SetLocalEulerAngles({angle, _pelvisY, _pelvisZ});
}

// Clears the remembered direction along with the angle. Otherwise CheckMoveLeftRight would see no
// change while a sideways key is still held and would leave the pelvis straight.
void PlayFirstPersonController::ResetPelvis()
{
    m_LeftRight = 0;
    if (p_Pelvis) p_Pelvis->SetLocalEulerAngles({0.0f, _pelvisY, _pelvisZ});
}

void PlayFirstPersonController::PlayUseAnimation()
{
    if (isThirdPerson)
    {
        if (thirdAnimator) thirdAnimator->PlayRightHandUsedAnimation();
    }
    else if (firstAnimator)
        firstAnimator->PlayFirstPersonHandFireAnimation();
}

void PlayFirstPersonController::UpdateWithCharacterController()
{
    FirstPersonController::UpdateWithCharacterController();
    const Voxel::ItemDefinition* item = SelectedDefinition();
    // Eating and bowing are states rather than single swings: the flag is set here and cleared by
    // StopEating or DoShoot. While either is set, the use animation is held back so it does not
    // play over the bow or the meal.
    if (isDoHit)
    {
        if (item && item->canBeAte)
            isEating = true;
        else if (item && ItemNameOf(*item) == ItemName::bow)
            isBowing = true;
        if (!isBowing && !isEating) PlayUseAnimation();
    }
    else if (isDoShoot)
    {
        // The first-person hand is asked in both views, which works because ShowSelectedItem gives
        // both hands the same item.
        const bool rod = firstToolOnHand && firstToolOnHand->ToolType == ToolType::FishingRob;
        if (!isThirdPerson && !rod)
        {
            if (firstAnimator) firstAnimator->PlayFirstPersonHandFireAnimation();
        }
        else if (rod)
            DoFish();
        else if (thirdAnimator)
            thirdAnimator->PlayRightHandUsedAnimation();
    }
    else if (!isThirdPerson)
    {
        if (firstAnimator) firstAnimator->PlayFirstPersonIdleAnimation();
    }
    else if (thirdAnimator)
    {
        // Only the arms are set here; the body's walking and idle animations are chosen in
        // OnProcess.
        if (IsMoveKeysPressed() || IsRunning())
        {
            thirdAnimator->PlayLeftHandMovingAnimation();
            thirdAnimator->PlayRightHandMovingAnimation();
        }
        else
        {
            thirdAnimator->PlayLeftHandIdleAnimation();
            thirdAnimator->PlayRightHandIdleAnimation();
        }
    }
    if (firstToolOnHand)
    {
        // Decided anew on each call, so the food comes back into view as soon as isEating is
        // cleared.
        if (isEating)
            firstToolOnHand->HideCurrentTool();
        else
            firstToolOnHand->ShowCurrentTool();
    }
}

void PlayFirstPersonController::RotateView()
{
    // The base turns the camera first, and p_Camera then copies that rotation. Third-person aiming
    // reads p_Camera, so copying before the base call would leave the aim one update behind.
    FirstPersonController::RotateView();
    Stage::GameObject* camera = MainCamera();
    if (camera == nullptr) return;
    if (p_Camera) p_Camera->localRotation = camera->GetTransform().localRotation;
    if (!isThirdPerson) return;
    // The camera's pitch as an angle of 0 to 360 (looking up is 270 and more).
    const float p = Pitch() >= 0.0f ? Pitch() : 360.0f + Pitch();
    const bool up = p >= 270.0f;
    const float e = up ? 360.0f - p : p;
    // e is the tilt from level in either direction, and the camera comes closer as it grows. A
    // pitch of -30 becomes p = 330, up, e = 30, distance -3 and height -0.6. A pitch of 40 is down
    // with e = 40, distance -2.5 and height 1.0.
    const float distance = (90.0f - e) * -0.05f;
    float height = 0.0f;
    if (up)
    {
        if (p_Neck) p_Neck->SetLocalEulerAngles({_neckX, e, _neckZ});
        // Looking up lowers the camera, but not below -0.6, which it reaches at a tilt of about 23
        // degrees.
        height = std::max(0.8f - 0.06f * e, -0.6f);
    }
    else
    {
        if (p_Neck) p_Neck->SetLocalEulerAngles({_neckX, -e, _neckZ});
        height = 0.8f + 0.005f * e;
    }
    // Stored before the cast below, which aims at this point.
    _cameraWanted = {0.0f, height, distance};
    if (const auto wall = RayCastFromCharactor())
    {
        // In the player's space, behind is negative z. The camera stops one unit in front of the
        // wall's centre, not ahead of the player and not farther back than wanted. With a distance
        // of -4.5, a wall at -3 gives -2, one at -0.5 gives 0, and one at -6 gives -4.5.
        const float z = std::max(std::min(wall->z + 1.0f, 0.0f), distance);
        // This close to the character the near plane is drawn in, so that nearby surfaces are not
        // cut open.
        if (z > -0.5f)
            if (auto* lens = camera->GetComponent<Stage::Camera>()) lens->nearClipPlane = 0.02f;
        SetCameraLocalPosition({0.0f, height, z});
    }
    else
        SetCameraLocalPosition({0.0f, height, distance});
}

// Gives the centre of the voxel between the player and the wanted camera place, in the player's
// own space so that its z can be compared with the camera offset. Empty means the way is free, or
// that only grass or a sapling was hit, which should not pull the camera in.
std::optional<glm::vec3> PlayFirstPersonController::RayCastFromCharactor()
{
    Stage::GameObject* camera = MainCamera();
    if (camera == nullptr || GetWorld() == nullptr) return std::nullopt;
    const glm::vec3 origin = GetTransform().Position();
    // Towards where the camera wants to be, not where the last pull-in put it: cast towards a camera
    // already pulled in, the ray would miss the wall and the camera would flicker back and forth.
    const glm::vec3 towards = GetTransform().TransformPoint(_cameraWanted) - origin;
    // A direction this short cannot be normalised.
    if (glm::length(towards) < 1e-5f) return std::nullopt;
    // Five units reach past the farthest camera place: level, 4.5 back and 0.8 up, is about 4.6
    // away.
    const Voxel::VoxelHitInfo hit = GetWorld()->RayCast(origin, glm::normalize(towards), 5.0f, false);
    if (!hit.hit) return std::nullopt;
    const auto& type = GetWorld()->Definitions().Get(hit.voxelType);
    if (type.name == ToString(ItemName::grass)) return std::nullopt;
    // Saplings are named as their items.
    if (const auto name = ParseItemName(type.name))
        if (const auto* item = GetWorld()->Items() ? GetWorld()->Items()->GetItemDefinition(static_cast<int>(*name)) : nullptr;
            item && item->IsSapling)
            return std::nullopt;
    return GetTransform().InverseTransformPoint(hit.voxelCenter);
}

Stage::Ray PlayFirstPersonController::getRayForHit()
{
    auto* input = Voxel::InputController::Of(&GetHost());
    // Free aim follows the pointer and goes before the view. DoBow switches it off, so a drawn bow
    // aims through p_Camera in third person and through the centre of the screen in first.
    if (freeAim && input) return ScreenPointToRay(input->Pointer());
    if (isThirdPerson && p_Camera) return Stage::Ray(p_Camera->Position(), p_Camera->Forward());
    return CenterRay();
}

// The same starting point as the third-person ray of getRayForHit, so that distances and aim
// agree.
glm::vec3 PlayFirstPersonController::EyePosition() const
{
    return isThirdPerson && p_Camera ? p_Camera->Position() : FirstPersonController::EyePosition();
}

// --- the hit button ---------------------------------------------------------------------------------

void PlayFirstPersonController::Dispatch(int event) const
{
    // Before the life has started the hub is not stored yet and is looked up instead. With no hub
    // at all the event is dropped.
    if (auto* events = _mgEvent ? _mgEvent : FindPart<ManagerEvent>()) events->DispatcherListener(static_cast<MyEventID>(event));
}

bool PlayFirstPersonController::HitPressed()
{
    const int damage = _gamePlayer ? _gamePlayer->GetHitDamage() : 1;
    Stage::Collider* c = Crosshair().collider.Get();
    auto* blocks = FindPart<IBlockItems>();
    // Block items are objects, not voxels, so they are handled before DoHit: an animated one is
    // told to close, the hit is marked, and the block's own result is returned.
    if (c && blocks && blocks->IsBlockItem(c->GetGameObject()))
    {
        Stage::GameObject& block = c->GetGameObject();
        if (blocks->HasItemAnimation(block)) blocks->PlayCloseAnimation(block, blocks->IsFence(block));
        MarkHit();
        return blocks->HitBlockItem(block, *GetWorld(), Crosshair(), damage);
    }
    return DoHit(damage);
}

void PlayFirstPersonController::OnHitSucceeded() { Dispatch(static_cast<int>(MyEventID::ReduceDurability)); }

bool PlayFirstPersonController::IsCreature(const Stage::Collider& collider) const
{
    auto* creatures = FindPart<ICreatures>();
    return creatures && creatures->IsMob(collider.GetGameObject());
}

void PlayFirstPersonController::PickUpWorldItem(Voxel::WorldItem& item)
{
    auto* blocks = FindPart<IBlockItems>();
    // Leaves a block item standing when it may not be picked up on approach, so that walking past
    // does not collect it. Other items go to the base.
    if (blocks && blocks->IsBlockItem(item.GetGameObject()) && !blocks->CanPickOnApproach(item.GetGameObject())) return;
    FirstPersonController::PickUpWorldItem(item);
}

void PlayFirstPersonController::OnVoxelDestroyedByHit(const glm::ivec3& cell, Voxel::VoxelType type)
{
    // The call does not carry the strength of the blow, so the damage remembered by DoHit is used.
    if (hunger) hunger->TakeHungerByHit(static_cast<float>(_lastHitDamage));
    FirstPersonController::OnVoxelDestroyedByHit(cell, type);
}

// The order matters: the bow draws, then an animal under the crosshair is fed, then food is eaten,
// and only what is left strikes. Feeding comes before eating because the same item can suit both.
// The first three return false, as no blow was landed.
bool PlayFirstPersonController::DoHit(int damage)
{
    _lastHitDamage = damage;
    const Voxel::ItemDefinition* item = SelectedDefinition();
    if (item && ItemNameOf(*item) == ItemName::bow)
    {
        DoBow();
        return false;
    }
    if (item)
        if (Stage::GameObject* animal = GetMobCanBeFeed(item->itemName))
        {
            DoFeed(*animal);
            return false;
        }
    if (item && item->canBeAte)
    {
        // An animal that does not accept this food is neither fed nor is the food eaten.
        Stage::Collider* c = Crosshair().collider.Get();
        auto* creatures = FindPart<ICreatures>();
        if (!(c && creatures && creatures->IsAnimal(c->GetGameObject())))
        {
            DoEat(item->voxelType);
            PlayEatingSound();
        }
        return false;
    }
    return EngineHit(damage);
}

// Null unless the crosshair is on an animal that accepts this very item, so DoHit can use the
// result as its test.
Stage::GameObject* PlayFirstPersonController::GetMobCanBeFeed(int itemName)
{
    Stage::Collider* c = Crosshair().collider.Get();
    auto* creatures = FindPart<ICreatures>();
    if (c == nullptr || creatures == nullptr) return nullptr;
    Stage::GameObject& o = c->GetGameObject();
    return creatures->IsAnimal(o) && creatures->CanBeFed(o, static_cast<ItemName>(itemName)) ? &o : nullptr;
}

void PlayFirstPersonController::DoFeed(Stage::GameObject& mob)
{
    if (auto* creatures = FindPart<ICreatures>()) creatures->FeedMe(mob);
}

ShootAble* PlayFirstPersonController::ViewShootAble() const
{
    Stage::GameObject* model = isThirdPerson ? thirdPlayer : firstPlayer;
    return model ? model->GetComponent<ShootAble>() : nullptr;
}

void PlayFirstPersonController::DoBow()
{
    // While the bow is drawn the aim is held at the reset crosshair; DoShoot gives free aim back.
    freeAim = false;
    ResetCrosshairPosition();
    if (ShootAble* bow = ViewShootAble()) bow->ReadyToShoot = true;
    if (isThirdPerson)
    {
        if (thirdAnimator)
        {
            thirdAnimator->PlayRightHandBowAnimation();
            thirdAnimator->PlayLeftHandBowAnimation();
        }
    }
    else if (firstAnimator)
        firstAnimator->PlayBow();
}

void PlayFirstPersonController::DoShoot()
{
    // isBowing is set while the hit button holds a bow, so a release without a draw neither shoots
    // nor costs durability.
    if (!isBowing) return;
    freeAim = true;
    isBowing = false;
    ResetCrosshairPosition();
    if (ShootAble* bow = ViewShootAble(); bow && bow->ReadyToShoot)
    {
        // Disarmed before the arrow leaves, so one draw gives one arrow.
        bow->ReadyToShoot = false;
        bow->ThrowArrow(false);
    }
    if (isThirdPerson)
    {
        if (thirdAnimator)
        {
            thirdAnimator->PlayRightHandUnBowAnimation();
            thirdAnimator->PlayLeftHandUnBowAnimation();
        }
    }
    else if (firstAnimator)
        firstAnimator->PlayUnBow();
    if (Sounds()) Sounds()->Play(GetHost(), Sounds()->shoot, GetTransform().Position());
    // No arrow is taken from the bags; each shot costs the bow.
    Dispatch(static_cast<int>(MyEventID::ReduceDurability));
}

void PlayFirstPersonController::DoEat(const Voxel::VoxelDefinition* voxelType)
{
    if (hunger) hunger->Eating();
    glm::vec3 mouth = GetTransform().Position();
    if (isThirdPerson && thirdPlayer)
    {
        const Stage::Transform& body = thirdPlayer->GetTransform();
        // The crumbs start a little ahead of the mouth: in third person 0.4 in front of the body
        // and 1 above its origin, in first person 0.4 in front of the hand model's parent and 0.5
        // below it.
        mouth = body.Position() + body.Forward() * 0.4f + glm::vec3(0.0f, 1.0f, 0.0f);
    }
    else if (firstPlayer && firstPlayer->GetTransform().Parent())
    {
        const Stage::Transform& head = *firstPlayer->GetTransform().Parent();
        mouth = head.Position() + head.Forward() * 0.4f + glm::vec3(0.0f, -0.5f, 0.0f);
    }
    // Only the particles need the operations; the hunger has already been fed above.
    if (_operations == nullptr) return;
    // A copy of the crosshair hit, with just the point moved, so the particles appear at the mouth
    // and the real crosshair stays untouched.
    Voxel::CrosshairHit at = Crosshair();
    at.point = mouth;
    const glm::vec3 forward = MainCamera() ? MainCamera()->GetTransform().Forward() : GetTransform().Forward();
    _operations->AddParticlesFood(2, voxelType ? voxelType->index : Voxel::AirVoxel, at, forward);
}

void PlayFirstPersonController::PlayEatingSound()
{
    // Counts eating time by one fixed step per call rather than by the clock, so pauses between
    // meals do not count. With a step of 0.02 a sound comes about every 100 calls, which is 2
    // seconds of eating.
    _soundCycle += static_cast<float>(Stage::Time::FixedDeltaTime);
    if (_soundCycle < _nextEatSound) return;
    _nextEatSound = _soundCycle + 2.0f;
    if (Sounds()) Sounds()->Play(GetHost(), Sounds()->eat, GetTransform().Position());
}

// Does nothing when no meal is going on, so ShowSelectedItem can call it on each change of item.
// Clearing the flag also brings the hidden tool back.
void PlayFirstPersonController::StopEating()
{
    if (!isEating) return;
    isEating = false;
    if (hunger) hunger->StopEating();
}

// --- the use button ---------------------------------------------------------------------------------

bool PlayFirstPersonController::VoxelIs(const glm::vec3& point, int itemName) const
{
    // Compares by the definition's name. An empty cell gives false whatever name is asked for.
    const Voxel::VoxelCell cell = GetWorld()->GetVoxel(point);
    return !cell.IsEmpty() && GetWorld()->Definitions().Get(cell.type).name == ToString(static_cast<ItemName>(itemName));
}

// Tells whether something occupies the cell whose floor is at position. DoBuild sets collidersOnly
// for voxel items: the voxel test is then skipped and the player's own collider ignored, while for
// other items both count as in the way.
bool PlayFirstPersonController::HasObject(const glm::vec3& position, bool collidersOnly)
{
    // One cell up from its floor, short of the face of the cell above: what stands above is not in it.
    constexpr float Reach = 1.0f - 1e-3f;
    const Stage::Ray up(position, glm::vec3(0.0f, 1.0f, 0.0f));
    if (!collidersOnly && GetWorld()->RayCast(position, up.direction, Reach, false).hit) return true;
    auto* physics = Stage::PhysicsWorld::Of(&GetHost());
    if (physics == nullptr) return false;
    // The hit buffer is a member shared with PutWheatSeed, so its entries hold only until the next
    // cast, and only the first n are from this one.
    const int n = physics->RaycastNonAlloc(up, _tmpHits, Reach, Stage::AllLayers, Stage::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i)
    {
        const Stage::Collider* c = _tmpHits[static_cast<std::size_t>(i)].collider;
        if (c == nullptr) continue; // a cell of the voxel world: voxels were asked of the world above
        if (collidersOnly && c == Character()) continue;
        return true;
    }
    return false;
}

// Runs through the numbered cases in order and stops at the first that applies. Opening a block
// item is the exception: it still passes the grass and empty-selection checks before it ends the
// call.
void PlayFirstPersonController::DoBuild(const glm::vec3& /*cameraPosition*/, const glm::vec3& forward, const glm::vec3& hint)
{
    Stage::Collider* c = Crosshair().collider.Get();
    Stage::GameObject* target = c ? &c->GetGameObject() : nullptr;
    auto* creatures = FindPart<ICreatures>();
    auto* blocks = FindPart<IBlockItems>();
    // 1. A creature: a blow with the item in hand.
    if (target && creatures && creatures->IsMob(*target))
    {
        PlayUseAnimation();
        creatures->HitMe(*target, forward, 6.0f, _gamePlayer ? _gamePlayer->GetToolDamage() : 1.0f, false);
        Dispatch(static_cast<int>(MyEventID::ReduceDurability));
        return;
    }
    // 2. A block item that is not picked up on approach opens.
    bool activated = false;
    if (target && blocks && blocks->IsBlockItem(*target) && !blocks->CanPickOnApproach(*target))
    {
        Stage::Log::Info("active block item");
        ActiveBlockItem(*target);
        activated = true;
    }
    // 3. Grass under the crosshair.
    if (Crosshair().IsVoxel() && GetWorld()->Definitions().Get(Crosshair().voxelType).name == ToString(ItemName::grass))
    {
        PlayWoosh();
        return;
    }
    // 4. Nothing selected.
    const int index = Player() ? Player()->GetSelectedItemIndex() : -1;
    // Without a player or bags the count is 0, so no index is in range and the call ends as with
    // nothing selected.
    const int count = Player() && Player()->Bags() ? Player()->Bags()->HotBarSlotCount() : 0;
    if (index < 0 || index >= count)
    {
        PlayWoosh();
        return;
    }
    // Ends the call for a block that was just opened, so that opening a chest does not also place
    // the item in hand.
    if (activated) return;
    // 5. The item (an empty slot selected is nothing to build with).
    const Voxel::ItemDefinition* item = SelectedDefinition();
    if (item == nullptr)
    {
        PlayWoosh();
        return;
    }
    // 6. On a block: the place is the floor of the cell next to the face aimed at.
    if (!CrosshairOnBlock())
    {
        PlayWoosh();
        return;
    }
    const glm::vec3 p = Crosshair().voxelCenter;
    glm::vec3 place = p + Crosshair().normal;
    // From a voxel centred at (10.5, 20.5, 30.5), the top face gives (10.5, 21, 30.5) and the face
    // towards x gives (11.5, 20, 30.5): the middle of the next cell's floor in both cases.
    place.y -= 0.5f;
    // 7. A torch in the target cell.
    const glm::ivec3 cell = Voxel::WorldCell(place);
    const Voxel::VoxelCell there = GetWorld()->GetVoxelAtCell(cell);
    // Light can come from a source set on the cell or from a voxel that glows by itself, so both
    // are asked.
    if (GetWorld()->LightSource(cell) > 0 || (!there.IsEmpty() && GetWorld()->Definitions().Get(there.type).lightEmitted > 0))
    {
        PlayWoosh();
        return;
    }
    // 8. Something in the way.
    if (HasObject(place, CategoryOf(*item) == ItemCategory::Voxel))
    {
        PlayWoosh();
        return;
    }
    // 9. Fences.
    if (item->IsFence)
    {
        PutFence(place);
        return;
    }
    // 10. Block items: wheat seed, doors (home moves), chests, tables...
    if (item->IsBlockItem)
    {
        if (!CrosshairOnBlock()) return;
        if (ItemNameOf(*item) == ItemName::wheat_seed)
        {
            PutWheatSeed(place);
            return;
        }
        // These blocks need the cell above free as well. Wheat seed has already been handled and
        // is not held to this.
        if (HasObject(place + glm::vec3(0.0f, 1.0f, 0.0f), false)) return;
        const bool door = item->IsDoor;
        if (Stage::GameObject* o = PutCurrentItem(place))
        {
            ConfigIdentifyId(*o);
            RotateToPlayer(*o);
            // Moves the home only when the door really was placed, not when the item could not be
            // consumed or put.
            if (door) UpdateHomePosition();
        }
        return;
    }
    // 11. Saplings: on grass or dirt, a birch also on sand; never into water.
    if (item->IsSapling)
    {
        const Voxel::VoxelCell at = GetWorld()->GetVoxel(place);
        // Water is a cell that is neither empty nor solid and whose definition says water; the
        // definition is looked up only after the first two tests.
        const bool water = !at.IsSolid() && !at.IsEmpty() && GetWorld()->Definitions().Get(at.type).isWater;
        if (!water)
        {
            const auto& ground = GetWorld()->Definitions().Get(Crosshair().voxelType).name;
            if (ground == ToString(ItemName::grass_block) || ground == ToString(ItemName::dirt_block) ||
                (ground == ToString(ItemName::sand) && ItemNameOf(*item) == ItemName::birch_sapling))
            {
                // Passes the centre of the ground voxel, not place, because the sapling code adds
                // the face's direction itself.
                PutCurrentSaplingItem(p);
                return;
            }
        }
        PlayWoosh();
        return;
    }
    // 12. Everything else but general items: the engine's build.
    if (CategoryOf(*item) != ItemCategory::General)
        Build(hint);
    else
        PlayWoosh();
}

void PlayFirstPersonController::PutFence(const glm::vec3& place)
{
    // The unit is taken from the inventory first and the fence is built from what was taken, so
    // nothing is placed without being paid for.
    const InventoryItem consumed = PlayerInventory::ConsumeItem();
    if (consumed.item == nullptr)
    {
        PlayWoosh();
        return;
    }
    if (Sounds()) Sounds()->Play(GetHost(), Sounds()->build, place);
    Stage::GameObject* o = _operations ? _operations->ItemPut(place, *consumed.item, false) : nullptr;
    if (o == nullptr) return;
    KeepPlaced(*o);
    auto* blocks = FindPart<IBlockItems>();
    // The fence is turned towards the player only when it was not set by its surroundings.
    if (!(blocks && blocks->SetFenceEnviroment(*o, *GetWorld()))) RotateToPlayer(*o);
}

void PlayFirstPersonController::PutWheatSeed(const glm::vec3& place)
{
    const Voxel::VoxelCell at = GetWorld()->GetVoxel(place);
    if (!at.IsSolid() && !at.IsEmpty() && GetWorld()->Definitions().Get(at.type).isWater)
    {
        PlayWoosh();
        return;
    }
    if (auto* physics = Stage::PhysicsWorld::Of(&GetHost()))
    {
        // Runs from the middle of the target cell to the middle of the voxel below it: for a place
        // at y = 21, from 21.5 down to 20.5. A block item on the way, such as another plant,
        // refuses the seed; the player standing there does not.
        const Stage::Ray down(place + glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
        const int n = physics->RaycastNonAlloc(down, _tmpHits, 1.0f);
        auto* blocks = FindPart<IBlockItems>();
        for (int i = 0; i < n; ++i)
        {
            const Stage::Collider* c = _tmpHits[static_cast<std::size_t>(i)].collider;
            if (c && !c->GetGameObject().CompareTag("Player") && blocks && blocks->IsBlockItem(c->GetGameObject()))
            {
                PlayWoosh();
                return;
            }
        }
    }
    // Half a unit under the cell's floor is the centre of the voxel beneath, so the soil test
    // cannot land on the border between two cells.
    const glm::vec3 below = place - glm::vec3(0.0f, 0.5f, 0.0f);
    if (VoxelIs(below, static_cast<int>(ItemName::grass_block)) || VoxelIs(below, static_cast<int>(ItemName::dirt_block)))
        PutCurrentItem(place);
    else
        PlayWoosh();
}

// Consumes one unit of the selected item and puts it at place. Null means nothing was consumed or
// nothing could be put, and the caller then skips its follow-up steps.
Stage::GameObject* PlayFirstPersonController::PutCurrentItem(const glm::vec3& place)
{
    const InventoryItem consumed = PlayerInventory::ConsumeItem();
    if (consumed.item == nullptr) return nullptr;
    if (Sounds()) Sounds()->Play(GetHost(), Sounds()->build, place);
    Stage::GameObject* o = _operations ? _operations->ItemPut(place, *consumed.item, false) : nullptr;
    if (o == nullptr) return nullptr;
    KeepPlaced(*o);
    if (auto* blocks = FindPart<IBlockItems>())
    {
        // place lies on the border between two cells; half a unit up is the middle of the target
        // cell, so rounding cannot choose the one below.
        const glm::ivec3 cell = Voxel::WorldCell(place + glm::vec3(0.0f, 0.5f, 0.0f));
        blocks->SetGrowCell(*o, Voxel::ChunkOfCell(cell), Voxel::IndexOfCell(cell));
    }
    return o;
}

void PlayFirstPersonController::PutCurrentSaplingItem(const glm::vec3& ground)
{
    if (Sounds()) Sounds()->Play(GetHost(), Sounds()->build, ground);
    const InventoryItem consumed = PlayerInventory::ConsumeItem();
    if (consumed.item == nullptr) return;
    const Voxel::ItemDefinition& sapling = *consumed.item;
    // On a top face the normal's y is 1, so a ground centre at y = 20.5 gives 21.5, the middle of
    // the cell above.
    const glm::vec3 at = ground + glm::vec3(0.0f, Crosshair().normal.y, 0.0f);
    const glm::ivec3 cell = Voxel::WorldCell(at);
    const Voxel::ChunkCoord chunk = Voxel::ChunkOfCell(cell);
    const int index = Voxel::IndexOfCell(cell);
    // The tests run from left to right: the chunk must be loaded and the item must have a sapling
    // voxel before its index is read, and CreateSapling goes last because it changes the world.
    const bool planted = GetWorld()->FindChunk(chunk) != nullptr && sapling.SaplingVoxel != nullptr && _operations &&
                         _operations->CreateSapling(chunk, index, sapling.SaplingVoxel->index);
    if (!planted)
    {
        // The unit was already consumed, so it is given back when the sapling could not be
        // planted.
        PlayerInventory::AddInventoryItem(&sapling, 1);
        return;
    }
    // The voxel is already planted here; a sapling without a registered template simply gets no
    // object beside it.
    if (sapling.SaplingPrefab.empty() || !Stage::Templates::Has(sapling.SaplingPrefab)) return;
    Stage::Scene& scene = GetGameObject().GetScene();
    if (Stage::GameObject* o = Stage::Templates::Instantiate(sapling.SaplingPrefab, scene))
    {
        o->GetTransform().SetPosition({at.x, ground.y, at.z});
        // Links the object to the cell of the sapling voxel created above, by the same chunk and
        // index.
        if (auto* blocks = FindPart<IBlockItems>()) blocks->SetGrowCell(*o, chunk, index);
    }
}

void PlayFirstPersonController::KeepPlaced(Stage::GameObject& placed)
{
    // A placed block is not picked up by walking near it, as a block loaded from the save is not.
    if (auto* item = placed.GetComponent<Voxel::WorldItem>()) item->canPickOnApproach = false;
}

// Objects without an ItemData component are left as they are.
void PlayFirstPersonController::ConfigIdentifyId(Stage::GameObject& placed)
{
    if (auto* id = placed.GetComponent<ItemData>()) id->OnCreateNewBlock();
}

void PlayFirstPersonController::RotateToPlayer(Stage::GameObject& placed)
{
    // The first-person model's transform serves in both views, since a hidden model still has its
    // transform.
    if (auto* blocks = FindPart<IBlockItems>(); blocks && firstPlayer) blocks->FaceToPlayer(placed, firstPlayer->GetTransform());
}

void PlayFirstPersonController::ActiveBlockItem(Stage::GameObject& block)
{
    auto* blocks = FindPart<IBlockItems>();
    if (blocks == nullptr) return;
    const Stage::Transform& player = firstPlayer ? firstPlayer->GetTransform() : GetTransform();
    // A door plays its opening and returns without ActiveBlock. A fence plays its opening and goes
    // on to it. Another animated block that is closed opens and shows its screen afterwards, while
    // one already open goes straight to ActiveBlock.
    if (blocks->HasItemAnimation(block))
    {
        if (blocks->IsDoor(block))
        {
            blocks->PlayOpenAnimation(block, block.GetTransform(), player);
            return;
        }
        if (blocks->IsFence(block))
            blocks->PlayOpenAnimation(block, block.GetTransform(), player);
        else if (!blocks->IsOpen(block))
        {
            // The animation can outlast both the block and this controller, so the callback holds
            // the block weakly and checks that the controller still lives. It is added before the
            // animation starts, so that even a very short one cannot end unnoticed.
            Stage::WeakRef<Stage::GameObject> ref(&block);
            auto life = Life().Watch();
            blocks->AddEndRunCallback(block, [this, ref, life] {
                if (!life.expired() && ref) ShowDialogAfterOpen(*ref.Get());
            });
            blocks->PlayOpenAnimation(block);
        }
    }
    blocks->ActiveBlock(block);
}

void PlayFirstPersonController::ShowDialogAfterOpen(Stage::GameObject& block)
{
    auto* blocks = FindPart<IBlockItems>();
    // Only chests have a screen here; other blocks that finish opening end at this line.
    if (blocks == nullptr || blocks->Kind(block) != ItemName::chest) return;
    auto* id = block.GetComponent<ItemData>();
    if (id == nullptr)
    {
        Stage::Log::Error("mylog: khong tim thay component identify");
        return;
    }
    // Popups are optional: without them the chest stays open, and the log names the bag that would
    // have been shown.
    auto* popups = FindPart<IPopups>();
    if (popups == nullptr)
    {
        Stage::Log::Info("no chest screen in this game yet: " + id->ChestBagName() + " is not shown");
        return;
    }
    Stage::WeakRef<Stage::GameObject> ref(&block);
    auto life = Life().Watch();
    // Closing the screen starts the coroutine that shuts the chest. It runs on this controller,
    // hence the life check, while the block's own check is made after the wait.
    popups->ShowPopup("PopupChest", id->ChestBagName(), [this, ref, life] {
        if (!life.expired()) StartCoroutine(CloseAfterAFrame(ref));
    });
}

// Uses the rod of the current view, so the line belongs to the model on screen. The hand moves
// even when there is no fishing part.
void PlayFirstPersonController::DoFish()
{
    PlayUseAnimation();
    HasToolOnHand* hand = ViewToolOnHand();
    Stage::GameObject* tool = hand ? hand->CurrentTool.Get() : nullptr;
    if (auto* fishing = FindPart<IFishing>(); tool && fishing) fishing->doFishing(*tool);
}

} // namespace World
