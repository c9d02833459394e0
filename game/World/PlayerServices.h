// What the player calls of parts of the game that register themselves in the
// service registry: the ads manager's interstitial, the popups, the booster
// controller, the placed block items, the creatures and the fishing rod. The
// player looks each up when it needs it; while a part is absent the player
// logs what it skipped and goes on, so the player works on its own and each
// part joins as soon as it registers its service.
//
// Objects are passed as the scene object a collider or a hand belongs to; the
// part finds its own component on it (or on a parent).
#pragma once

#include "game/Engine/Defines/AdCategory.h"
#include "game/Engine/Defines/Booster.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemName.h"
#include "platform/voxel/ChunkCoord.h"

#include <functional>
#include <glm/vec3.hpp>
#include <string_view>

namespace Stage
{
class GameObject;
class Transform;
} // namespace Stage

namespace Voxel
{
class World;
struct CrosshairHit;
class ISaveGameObject;
struct SavedObject;
} // namespace Voxel

namespace World
{

// The ads manager's interstitial (ManagerAdmob).
class IInterstitialAds
{
public:
    virtual ~IInterstitialAds() = default;
    // Shows an interstitial; callbackAdsClosed runs once it has closed, whatever its result.
    virtual void ShowInterstitial(Engine::Defines::category category, std::function<void()> callbackAdsClosed) = 0;
};

// The popup framework: single-instance popups by class name.
class IPopups
{
public:
    virtual ~IPopups() = default;
    // Shows the popup of that class with its argument (a chest's bag id, or empty); callbackHide runs
    // once when it is next hidden. False when the class has no popup.
    virtual bool ShowPopup(std::string_view className, std::string_view argument, std::function<void()> callbackHide) = 0;
};

// The booster controller (ControllerBooster).
class IBoosters
{
public:
    virtual ~IBoosters() = default;
    virtual bool IsBoosterActivating(Engine::Defines::Booster booster) const = 0;
    virtual void DeActiveBooster(Engine::Defines::Booster booster) = 0;
};

// Placed block items: BlockItem, ItemAnimation, CmpDoor, IActiveBlock, Fence, GrowProcess, CmpFaceToPlayer.
class IBlockItems
{
public:
    virtual ~IBlockItems() = default;
    // The object carries a BlockItem.
    virtual bool IsBlockItem(const Stage::GameObject& object) const = 0;
    // What the block item is (its definition's name).
    virtual ItemName Kind(const Stage::GameObject& block) const = 0;
    // A block item that is picked up on approach rather than hit or opened.
    virtual bool CanPickOnApproach(const Stage::GameObject& block) const = 0;
    virtual bool IsFence(const Stage::GameObject& block) const = 0;
    // BlockItem.HitBlockItem: true when the hit counted (the tool in hand then wears).
    virtual bool HitBlockItem(Stage::GameObject& block, Voxel::World& world, const Voxel::CrosshairHit& hit,
                              int damage) = 0;

    // ItemAnimation of a block: open and close, one-sided (chests) or two-sided (doors, gates).
    virtual bool HasItemAnimation(const Stage::GameObject& block) const = 0;
    virtual bool IsOpen(const Stage::GameObject& block) const = 0;
    virtual void PlayOpenAnimation(Stage::GameObject& block) = 0;
    virtual void PlayOpenAnimation(Stage::GameObject& block, const Stage::Transform& object,
                                   const Stage::Transform& player) = 0;
    virtual void PlayCloseAnimation(Stage::GameObject& block, bool isFence) = 0;
    // Runs callback once when the block's opening (or closing) run ends.
    virtual void AddEndRunCallback(Stage::GameObject& block, std::function<void()> callback) = 0;

    // The block is a door (CmpDoor).
    virtual bool IsDoor(const Stage::GameObject& block) const = 0;
    // IActiveBlock.OnActive without a deactivation callback; false when the block has none.
    virtual bool ActiveBlock(Stage::GameObject& block) = 0;

    // A placed object that grows (GrowProcess): the cell it stands in, so it dies with its ground.
    virtual void SetGrowCell(Stage::GameObject& placed, const Voxel::ChunkCoord& chunk, int voxelIndex) = 0;
    // A placed fence gets the world (Fence.SetEnviroment); false when the object is not a fence.
    virtual bool SetFenceEnviroment(Stage::GameObject& placed, Voxel::World& world) = 0;
    // A placed object that faces the player (CmpFaceToPlayer) turns towards the arms model.
    virtual void FaceToPlayer(Stage::GameObject& placed, const Stage::Transform& arms) = 0;
};

// Creatures (Mob, Animal) and their registry (MobController).
class ICreatures
{
public:
    virtual ~ICreatures() = default;
    virtual bool IsMob(const Stage::GameObject& object) const = 0;
    virtual bool IsAnimal(const Stage::GameObject& object) const = 0;
    // An animal that accepts this food and is hungry (Mob.CheckItemCanBeAte, Hungry).
    virtual bool CanBeFed(const Stage::GameObject& animal, ItemName food) const = 0;
    virtual void FeedMe(Stage::GameObject& animal) = 0;
    // Mob.HitMe: a blow along direction at velocity, of damage; byArrow for arrows.
    virtual void HitMe(Stage::GameObject& mob, const glm::vec3& direction, float velocity, float damage, bool byArrow) = 0;
    // MobController.SummonMob: a creature of that kind at the position (limitMax keeps the count's cap).
    virtual void SummonMob(ItemName kind, const glm::vec3& position, bool limitMax) = 0;
    // A creature of the world save (its kind is its template's path), or none when the row names no creature.
    virtual Voxel::ISaveGameObject* CreateSavedMob(const Voxel::SavedObject& saved) = 0;
};

// The fishing rod in a hand (FishAble on the held model).
class IFishing
{
public:
    virtual ~IFishing() = default;
    virtual bool IsFishingRod(const Stage::GameObject& tool) const = 0;
    // The hook while a line is out, else none.
    virtual Stage::GameObject* ItemHook(const Stage::GameObject& tool) const = 0;
    // Adopts a hook already out (a view switch hands it from one rod to the other).
    virtual void SetFishing(Stage::GameObject& tool, Stage::GameObject* hook) = 0;
    // Casts when no hook is out, reels in otherwise.
    virtual void doFishing(Stage::GameObject& tool) = 0;
    virtual void StopFishing(Stage::GameObject& tool) = 0;
};

// The registered service of a kind, or none.
template <class T> T* FindPart()
{
    using Engine::Manager::ServiceLocator;
    return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr;
}

} // namespace World
