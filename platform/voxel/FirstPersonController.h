// The first-person character of the voxel world, the base the game's player
// extends. It owns the capsule (walk, run, jump clearing one block, crouch,
// swim with buoyancy, a fly toggle), the look from mouse or touch drag, the
// main camera as a child object with its head-bob, the crosshair ray of
// every frame with its hit information, and the two action buttons with
// their base update. The game overrides the virtual steps.
//
// Each frame (Update): look input, RotateView, the crosshair, then
// UpdateWithCharacterController (the action buttons). Each physics step
// (FixedUpdate): movement. While the external force vector is not zero it
// replaces the planned motion by ten times itself.
#pragma once

#include "platform/stage/physics/CharacterController.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/physics/PhysicsTypes.h"
#include "platform/voxel/CrosshairHit.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Stage
{
class GameObject;
class PhysicsWorld;
} // namespace Stage

namespace Voxel
{

class World;
class VoxelPlayer;
class WorldItems;
class WorldSounds;
class InputController;

class FirstPersonController : public Stage::Component
{
public:
    // The controller of the running game (the one enabled last).
    static FirstPersonController* Instance();

    // What the controller works in; items and sounds may be null.
    void Init(World& world, VoxelPlayer& player, WorldItems* items = nullptr, WorldSounds* sounds = nullptr);

    // Movement, in units per second.
    float walkSpeed = 4.5f;
    float runSpeed = 7.0f;
    float crouchSpeed = 1.6f;
    float swimSpeed = 2.4f;
    float flySpeed = 10.0f;
    float jumpSpeed = 7.2f; // rises about 1.3 under the gravity below: clears one block
    float gravity = 20.0f;
    float acceleration = 60.0f; // quick to start, quick to stop
    float characterHeight = 1.8f;
    float characterRadius = 0.3f;
    // Degrees of turn per unit of look input.
    float lookSensitivity = 1.0f;
    float fieldOfView = 60.0f;
    float headBobHorizontalRange = 0.33f;
    float headBobVerticalRange = 0.33f;
    float crosshairMaxDistance = 30.0f;
    // The item category number of torches (picked up, not built against, by the use button).
    int torchCategory = -1;
    // Bodies' layers the crosshair and hits see.
    Stage::LayerMask hitMask = Stage::AllLayers;

    bool buildMode = false;
    bool freeAim = false;
    // Whether the crosshair is drawn (the game hides it in its third-person view).
    bool crosshairShown = true;
    // Knock-back: while not zero, the character moves by ten times it per physics step.
    glm::vec3 externalForce{0.0f};

    bool IsFlying() const { return _flying; }
    void SetFlying(bool fly);
    void ToggleFly() { SetFlying(!_flying); }
    bool IsMoveKeysPressed() const { return _moveKeys; }
    bool IsRunning() const { return _running; }
    bool IsCrouching() const { return _crouching; }
    bool IsInWater() const { return _inWater; }
    bool IsGrounded() const;
    glm::vec3 Velocity() const { return _velocity; }
    // The frame's action flags (cleared at the start of every base update).
    bool isDoHit = false;
    bool isDoShoot = false;
    bool IsFiring() const { return _fire; }
    double LastHitTime() const { return _lastHitTime; }

    const CrosshairHit& Crosshair() const { return _crosshair; }
    bool CrosshairOnBlock() const { return _onBlock; }
    Stage::GameObject* MainCamera() const { return _camera; }
    Stage::CharacterController* Character() const { return _character; }
    World* GetWorld() const { return _world; }
    VoxelPlayer* Player() const { return _player; }
    WorldItems* Items() const { return _items; }
    WorldSounds* Sounds() const { return _sounds; }

    // Teleports the character (its centre) and stops it.
    void MoveTo(const glm::vec3& position);
    // Takes the view's turn from the character's rotation (after it was set from outside).
    void UpdateLook();
    // Turns the view towards a point (as seen from the eye); the crosshair follows at once.
    void LookAt(const glm::vec3& point);
    // Where the view aims from: the main camera.
    virtual glm::vec3 EyePosition() const;
    void ResetCrosshairPosition();
    float Yaw() const { return _yaw; }
    // Degrees below the horizon (negative: looking up).
    float Pitch() const { return _pitch; }
    // Puts the main camera at a local position; the head-bob keeps swinging on top of it.
    void SetCameraLocalPosition(const glm::vec3& position);
    // The view: first person here; the game adds its third-person view.
    bool IsThirdPerson() const { return _thirdPerson; }
    virtual void SetThirdPerson(bool value) { _thirdPerson = value; }
    virtual void ToggleThirdPerson() { SetThirdPerson(!_thirdPerson); }
    // The hit reach: the player's range, in build mode at least the crosshair's reach.
    float HitRange() const;
    // The ray through a screen point from the main camera.
    Stage::Ray ScreenPointToRay(const glm::vec2& screen) const;
    // The ray through the middle of the view.
    Stage::Ray CenterRay() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    // --- steps the game extends ---
    // The whole per-frame step.
    virtual void OnProcess();
    // The action buttons (steps 1 to 4).
    virtual void UpdateWithCharacterController();
    // The camera's turn and head-bob from the look.
    virtual void RotateView();
    virtual Stage::Ray getRayForHit();
    // A hit attempt with the hit button held; true when something was hit.
    virtual bool DoHit(int damage);
    // The use button's build request.
    virtual void DoBuild(const glm::vec3& cameraPosition, const glm::vec3& forward, const glm::vec3& hint);
    // The hit button is up (a drawn bow is released).
    virtual void DoShoot() {}
    virtual void StopEating() {}
    // The hit button held, after a world item under the crosshair was picked: the hit itself.
    virtual bool HitPressed();
    // A hit that met something.
    virtual void OnHitSucceeded() {}
    // Whether a collider belongs to a creature (the use button then does not shoot).
    virtual bool IsCreature(const Stage::Collider& /*collider*/) const { return false; }
    // A collider met by the engine's hit; true when it took the hit.
    virtual bool HitCollider(Stage::Collider& /*collider*/, int /*damage*/) { return true; }
    // A voxel broken by the engine's hit: dropped as its item when it can be collected.
    virtual void OnVoxelDestroyedByHit(const glm::ivec3& cell, VoxelType type);
    virtual void PickUpWorldItem(WorldItem& item);

    // The engine's hit: the hit ray within reach damages the voxel or collider it meets.
    bool EngineHit(int damage);
    // Counts now as the last hit (the hit delay runs from here).
    void MarkHit();
    // The engine's build: places the selected voxel (or puts the selected item) next to the
    // crosshair's voxel, consuming one unit (none in build mode).
    bool Build(const glm::vec3& hint);
    void PlayWoosh();

private:
    void ApplyLookInput();
    void AdvanceHeadBob();
    void UpdateCrosshair();
    CrosshairHit Cast(const Stage::Ray& ray, float distance) const;
    void Move(float dt);
    bool WaterAt(const glm::vec3& p) const;
    Stage::PhysicsWorld* Physics() const;
    InputController* Input() const;

    World* _world = nullptr;
    VoxelPlayer* _player = nullptr;
    WorldItems* _items = nullptr;
    WorldSounds* _sounds = nullptr;
    Stage::CharacterController* _character = nullptr;
    Stage::GameObject* _camera = nullptr;

    float _yaw = 0.0f;
    float _pitch = 0.0f;
    glm::vec3 _velocity{0.0f};
    bool _flying = false;
    bool _moveKeys = false;
    bool _running = false;
    bool _crouching = false;
    bool _inWater = false;
    bool _fire = false;
    double _lastHitTime = -1e9;
    CrosshairHit _crosshair;
    bool _onBlock = false;
    bool _thirdPerson = false;
    float _bobPhase = 0.0f;
    glm::vec3 _bobOffset{0.0f};
    float _crouchOffset = 0.0f;
    int _stepCount = 0;
};

} // namespace Voxel
