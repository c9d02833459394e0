// The game's player on the voxel engine's first-person controller. On top of
// walking, looking, the crosshair and the two action buttons it adds: the
// player's Health and Hunger wired to the player data and the event hub; a
// home the player returns to after a free revival (placing a door moves it);
// the loss of everything carried on revival; armour that absorbs blows; a
// knock-back when hit; a third-person view with a body whose neck follows the
// camera's pitch and whose pelvis turns for sideways walking, its camera
// pulled in front of walls; the per-frame choice of body and hand animations;
// and the actions on the two buttons: hit (the engine's hit, eating, feeding,
// the bow), use (blows on creatures, opening block items, building, fences,
// wheat, saplings, doors, fishing).
//
// It becomes the player when the voxel world reports it is initialised: the
// life set-up runs once then. What it calls of parts that are not its own
// (ads, popups, boosters, block items, creatures, the fishing rod) goes
// through the services of PlayerServices.h; while one is missing the call is
// skipped and logged.
#pragma once

#include "platform/stage/physics/PhysicsTypes.h"
#include "platform/voxel/FirstPersonController.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace Engine::Components
{
class Health;
class Hunger;
class HasToolOnHand;
class PlayerAnimation;
class ShootAble;
} // namespace Engine::Components

namespace Engine::Manager
{
class ManagerEvent;
}

namespace Managers
{
class ManagerData;
}

namespace Voxel
{
struct ItemDefinition;
struct VoxelDefinition;
} // namespace Voxel

namespace World
{

class GamePlayer;
class WorldOperations;
struct InventoryItem;

class PlayFirstPersonController : public Voxel::FirstPersonController
{
public:
    // The name of the delayed call that ends the knock-back.
    static constexpr const char* StopHitMeTimer = "StopHitMe";
    static constexpr float KnockBackSeconds = 0.2f;

    // Set on the template.
    Engine::Components::Health* health = nullptr;
    Engine::Components::Hunger* hunger = nullptr;
    glm::quat HomeCharacterRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The aiming camera of the third-person view (the hit ray's origin there).
    Stage::Transform* p_Camera = nullptr;
    // The body model (third person) and the arms model (first person; its parent is the head).
    Stage::GameObject* thirdPlayer = nullptr;
    Stage::GameObject* firstPlayer = nullptr;
    Stage::Transform* p_Pelvis = nullptr;
    Stage::Transform* p_Neck = nullptr;
    bool isThirdPerson = false;
    Engine::Components::PlayerAnimation* thirdAnimator = nullptr;
    Engine::Components::PlayerAnimation* firstAnimator = nullptr;
    Engine::Components::HasToolOnHand* thirdToolOnHand = nullptr;
    Engine::Components::HasToolOnHand* firstToolOnHand = nullptr;
    bool isEating = false;
    bool isBowing = false;
    // Sideways walk: 0 straight, 1 right, 2 left; whether it changed this frame.
    int m_LeftRight = 0;
    bool LeftRightChange = false;

    glm::vec3 HomeCharacterPosition() const { return _home; }
    void SetHomeCharacterPosition(const glm::vec3& home) { _home = home; }

    // The player object and the world's operations, before the world is initialised.
    void Setup(GamePlayer& player, WorldOperations& operations);
    bool LifeStarted() const { return _lifeStarted; }

    // --- life, home, death ---
    void OnInitialized();
    void OnLifeInit();
    void InitHomePosition();
    void UpdateHomePosition();
    void MoveToHome();
    void AfterInit();
    // A blow from a creature or an arrow: pushed along direction, armour first, then health.
    void HitMe(const glm::vec3& direction, float damage);
    // The worn armour takes the blow first; returns what is left for health.
    float DamageOnArmor(float damage);
    void StopHitMe();
    void Resurrect(bool goHome);
    void DropAllItemsFromBags();
    // Throws one slot's stack out from the camera (voxel items as voxels, torches and general
    // items as item objects; other items are not thrown); false for an empty slot.
    bool ThrowItems(const InventoryItem& slot);

    // --- views ---
    void SetThirdPerson(bool value) override;
    void ToggleThirdPerson() override { SetThirdPerson(!isThirdPerson); }
    void ShowThirdPerson();
    void HideThirdPerson();
    Stage::GameObject* GetFishingHook();
    void SetFishingHook(Stage::GameObject* hook);
    // Shows the selected item in both hands (again only when the selection changed, unless forced).
    void ShowSelectedItem(bool force = false);

    // --- per frame ---
    void OnProcess() override;
    void CheckMoveLeftRight();
    void ResetPelvis();
    void UpdateWithCharacterController() override;
    void RotateView() override;
    // The wall between the character and where the third-person camera wants to be, as the centre of
    // the voxel met in the character's local space; none when nothing (or only a sapling or grass) is there.
    std::optional<glm::vec3> RayCastFromCharactor();
    Stage::Ray getRayForHit() override;
    glm::vec3 EyePosition() const override;

    // --- actions ---
    bool DoHit(int damage) override;
    void DoBow();
    void DoShoot() override;
    void DoEat(const Voxel::VoxelDefinition* voxelType);
    void StopEating() override;
    // An animal under the crosshair that accepts this food and is hungry.
    Stage::GameObject* GetMobCanBeFeed(int itemName);
    void DoFeed(Stage::GameObject& mob);
    void DoBuild(const glm::vec3& cameraPosition, const glm::vec3& forward, const glm::vec3& hint) override;
    void PutFence(const glm::vec3& place);
    void PutWheatSeed(const glm::vec3& place);
    void ConfigIdentifyId(Stage::GameObject& placed);
    void RotateToPlayer(Stage::GameObject& placed);
    void ActiveBlockItem(Stage::GameObject& block);
    void ShowDialogAfterOpen(Stage::GameObject& block);
    void DoFish();
    Stage::GameObject* PutCurrentItem(const glm::vec3& place);
    void PutCurrentSaplingItem(const glm::vec3& ground);
    // Whether something stands in the cell whose floor is at the position (a ray up to just short of
    // the cell above): colliders other than the player's character only, or (collidersOnly false) any
    // voxel or collider.
    bool HasObject(const glm::vec3& position, bool collidersOnly);

    void Awake() override;
    void OnDestroy() override;

protected:
    bool HitPressed() override;
    void OnHitSucceeded() override;
    bool IsCreature(const Stage::Collider& collider) const override;
    void OnVoxelDestroyedByHit(const glm::ivec3& cell, Voxel::VoxelType type) override;
    // A placed block item is hit or opened, never pulled to the player by hand.
    void PickUpWorldItem(Voxel::WorldItem& item) override;

private:
    const Voxel::ItemDefinition* SelectedDefinition() const;
    Engine::Components::ShootAble* ViewShootAble() const;
    Engine::Components::HasToolOnHand* ViewToolOnHand() const;
    void PlayUseAnimation();
    void Dispatch(int event) const;
    void PlayEatingSound();
    bool VoxelIs(const glm::vec3& point, int itemName) const;
    void KeepPlaced(Stage::GameObject& placed);

    Engine::Manager::ManagerEvent* _mgEvent = nullptr;
    Managers::ManagerData* _mgData = nullptr;
    // The reusable result buffer of the build rules' rays.
    std::array<Stage::RaycastHit, 5> _tmpHits{};
    GamePlayer* _gamePlayer = nullptr;
    WorldOperations* _operations = nullptr;
    glm::vec3 _home{0.0f};
    bool _lifeStarted = false;
    bool _subscribed = false;
    int _lastHitDamage = 1;
    const Voxel::ItemDefinition* _shownItem = nullptr;
    bool _handsShown = false;
    // The shared sound cycle of eating: advances a physics step per call; the clip plays at each mark.
    float _soundCycle = 0;
    float _nextEatSound = 0;
    float _neckX = 0, _neckZ = 0, _pelvisY = 0, _pelvisZ = 0;
    // Where the third-person camera would be without a wall (local to the character).
    glm::vec3 _cameraWanted{0.0f, 0.8f, -4.5f};
};

} // namespace World
