/*
 * Turns input into a player's view, crosshair, hits, building and movement. Each frame the look is
 * applied and the view turned before the crosshair is cast, and the hit and use buttons come last,
 * so they act on what this frame's ray met. Movement runs apart from that, in the physics step: it
 * steers _velocity, moves the character by it and corrects it from the contacts, and the next
 * frame's head-bob reads the result. Awake has to come before Init, which hands the character
 * collider on to the items.
 */
#include "platform/voxel/FirstPersonController.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/scene/Scene.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/VoxelDefinition.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"
#include "platform/voxel/WorldItems.h"
#include "platform/voxel/WorldSounds.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Voxel
{

namespace
{
// Goes at most step along the straight line and never past the target: from (0,0,0) to (3,0,4)
// with step 1 gives (0.6,0,0.8). The test for a tiny length keeps the division away from zero.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float step)
{
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    return len <= step || len < 1e-6f ? to : from + d / len * step;
}

// The same for one number, in either direction: from -5 to 3 with step 2 gives -3, and a remaining
// gap of 2 or less lands exactly on the target.
float MoveTowards(float from, float to, float step)
{
    return std::fabs(to - from) <= step ? to : from + (to > from ? step : -step);
}
} // namespace

// Keeps plain pointers, so all four objects must outlive their use here. Items and sounds may be
// null: then nothing drops, no model can be put down, and actions are silent.
void FirstPersonController::Init(World& world, VoxelPlayer& player, WorldItems* items, WorldSounds* sounds)
{
    _world = &world;
    _player = &player;
    _items = items;
    _sounds = sounds;
    player.SetBody(&GetTransform());
    if (items != nullptr) items->SetPlayerCollider(_character);
}

void FirstPersonController::Awake()
{
    _character = GetComponent<Stage::CharacterController>();
    if (_character == nullptr) _character = GetGameObject().AddComponent<Stage::CharacterController>();
    // The size is set on a character controller that was already there too, replacing its own.
    _character->radius = characterRadius;
    _character->height = characterHeight;
    if (Stage::Transform* existing = GetTransform().Find("Main Camera"))
        _camera = &existing->GetGameObject();
    else
    {
        // Only a camera made here gets the tag and the eye height of 0.8; one already in the scene
        // keeps its place.
        _camera = GetGameObject().GetScene().CreateObject("Main Camera", &GetTransform());
        _camera->tag = "MainCamera";
        _camera->GetTransform().localPosition = {0.0f, 0.8f, 0.0f};
    }
    // Takes the yaw from the way the object already faces, so the first RotateView does not snap
    // it round to another heading.
    UpdateLook();
}

bool FirstPersonController::IsGrounded() const { return _character && _character->IsGrounded(); }

// This and Input() look their object up through the host on each call, and the callers test the
// result for null.
Stage::PhysicsWorld* FirstPersonController::Physics() const { return Stage::PhysicsWorld::Of(&GetHost()); }
InputController* FirstPersonController::Input() const { return InputController::Of(&GetHost()); }

// Velocity is dropped on both changes: a fall does not carry on into flight, nor a climb into the
// fall after it.
void FirstPersonController::SetFlying(bool fly)
{
    _flying = fly;
    _velocity = glm::vec3(0.0f);
}

// Build mode can only lengthen the reach, never shorten it. Without a player the reach is 5.
float FirstPersonController::HitRange() const
{
    const float range = _player ? _player->hitRange : 5.0f;
    return buildMode ? std::max(range, crosshairMaxDistance) : range;
}

void FirstPersonController::MoveTo(const glm::vec3& position)
{
    GetTransform().SetPosition(position);
    // Otherwise a fall begun at the old place would go on at the new one.
    _velocity = glm::vec3(0.0f);
}

// Reads the yaw back from the transform: facing +z is 0 degrees, facing +x is 90. The rotation is
// then rebuilt from the yaw alone, which drops any tilt the object had; _pitch stays as it is.
void FirstPersonController::UpdateLook()
{
    const glm::vec3 f = GetTransform().Forward();
    _yaw = glm::degrees(std::atan2(f.x, f.z));
    GetTransform().SetRotation(glm::angleAxis(glm::radians(_yaw), glm::vec3(0, 1, 0)));
}

void FirstPersonController::LookAt(const glm::vec3& point)
{
    const glm::vec3 d = point - EyePosition();
    const float len = glm::length(d);
    // A point at the eye gives no direction, so the view stays as it was.
    if (len < 1e-5f) return;
    const glm::vec3 n = d / len;
    _yaw = glm::degrees(std::atan2(n.x, n.z));
    // Pitch is negative upwards: a point 45 degrees above the eye has n.y of about 0.707 and gives
    // -45. The inner clamp keeps a rounding error just over 1 from making asin return NaN.
    _pitch = std::clamp(glm::degrees(-std::asin(std::clamp(n.y, -1.0f, 1.0f))), -89.9f, 89.9f);
    RotateView();
    UpdateCrosshair();
}

glm::vec3 FirstPersonController::EyePosition() const
{
    return _camera ? _camera->GetTransform().Position() : GetTransform().Position();
}

// The bob offset in force is added at once, because AdvanceHeadBob applies only the change from
// one offset to the next. Without it the camera would end up off the given position by the old
// offset.
void FirstPersonController::SetCameraLocalPosition(const glm::vec3& position)
{
    if (_camera) _camera->GetTransform().localPosition = position + _bobOffset;
}

void FirstPersonController::ResetCrosshairPosition()
{
    if (InputController* input = Input()) input->SetPointer(input->ScreenSize() * 0.5f);
}

Stage::Ray FirstPersonController::CenterRay() const
{
    const Stage::Transform& t = _camera ? _camera->GetTransform() : GetTransform();
    return Stage::Ray(t.Position(), t.Forward());
}

// Maps the pixel to -1..1 on both axes and scales it by the view's half-angle, fieldOfView being
// the vertical one. On 1280 x 720 the pixel (640, 360) gives straight ahead; with a fieldOfView of
// 90 the right edge gives a local x of 1.78 for a z of 1.
Stage::Ray FirstPersonController::ScreenPointToRay(const glm::vec2& screen) const
{
    InputController* input = Input();
    const glm::vec2 size = input ? input->ScreenSize() : glm::vec2(1280.0f, 720.0f);
    // A window without an area would make the divisions below divide by zero.
    if (size.x <= 0 || size.y <= 0) return CenterRay();
    const float x = 2.0f * screen.x / size.x - 1.0f;
    const float y = 1.0f - 2.0f * screen.y / size.y; // screen y grows downwards
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local(x * tanHalf * size.x / size.y, y * tanHalf, 1.0f);
    const Stage::Transform& t = _camera ? _camera->GetTransform() : GetTransform();
    return Stage::Ray(t.Position(), t.TransformDirection(local));
}

// The crosshair and EngineHit both aim by this ray, so a hit goes where the crosshair points, with
// the free pointer as well as with the screen's centre.
Stage::Ray FirstPersonController::getRayForHit()
{
    InputController* input = Input();
    if (freeAim && input) return ScreenPointToRay(input->Pointer());
    return CenterRay();
}

// --- per frame ------------------------------------------------------------------------------------------

void FirstPersonController::Update() { OnProcess(); }

// The order matters: look input before the rotation, the rotation and the camera's bob before the
// cast, and the cast before the buttons that use its result. Without an input controller the view
// and crosshair are still brought up to date.
void FirstPersonController::OnProcess()
{
    if (InputController* input = Input(); input && input->GetButtonDown(Buttons::Fly)) ToggleFly();
    if (InputController* input = Input(); input && input->GetButtonDown(Buttons::Build)) buildMode = !buildMode;
    if (InputController* input = Input(); input && input->GetButtonDown(Buttons::View)) ToggleThirdPerson();
    ApplyLookInput();
    RotateView();
    AdvanceHeadBob();
    UpdateCrosshair();
    UpdateWithCharacterController();
}

void FirstPersonController::ApplyLookInput()
{
    InputController* input = Input();
    if (input == nullptr) return;
    const glm::vec2 look = input->LookDelta() * lookSensitivity;
    // fmod keeps the sign, so the yaw stays between -360 and 360: 350 + 20 becomes 10, and -350 -
    // 20 becomes -10.
    _yaw = std::fmod(_yaw + look.x, 360.0f);
    // Stops just short of straight up and straight down, the same limits as in LookAt.
    _pitch = std::clamp(_pitch + look.y, -89.9f, 89.9f);
}

// The body takes only the yaw and the camera only the pitch, so the character stays upright
// however far the player looks up or down.
void FirstPersonController::RotateView()
{
    GetTransform().SetRotation(glm::angleAxis(glm::radians(_yaw), glm::vec3(0, 1, 0)));
    if (_camera) _camera->GetTransform().localRotation = glm::angleAxis(glm::radians(_pitch), glm::vec3(1, 0, 0));
}

void FirstPersonController::AdvanceHeadBob()
{
    if (_camera == nullptr) return;
    Stage::Transform& cam = _camera->GetTransform();
    // Head-bob: an offset on top of wherever the camera has been put, swinging with the stride.
    const float dt = static_cast<float>(GetHost().GetTime().deltaTime);
    // Falling and jumping do not swing the camera; only speed along the ground counts.
    const glm::vec3 horizontal(_velocity.x, 0.0f, _velocity.z);
    const float speed = glm::length(horizontal);
    glm::vec3 bob(0.0f);
    if (IsGrounded() && !_flying && speed > 0.5f)
    {
        const float before = _bobPhase;
        _bobPhase += speed * dt * 2.2f;
        // A step falls on each multiple of pi the phase passes, where the sine below is zero and
        // the camera lowest. At speed 5 the phase gains 11 a second, about 3.5 steps. In water
        // steps are counted but make no sound.
        if (std::floor(before / 3.14159265f) != std::floor(_bobPhase / 3.14159265f))
        {
            ++_stepCount;
            if (_sounds && !_inWater) _sounds->Play(GetHost(), _sounds->step, GetTransform().Position(), 0.3f);
        }
        bob = glm::vec3(std::cos(_bobPhase) * headBobHorizontalRange * 0.06f,
                        std::fabs(std::sin(_bobPhase)) * headBobVerticalRange * 0.1f, 0.0f);
    }
    const float crouch = _crouching ? -0.4f : 0.0f;
    const glm::vec3 offset = bob + glm::vec3(0.0f, crouch, 0.0f);
    // Adding only the difference leaves a camera position set by others intact and lets the bob
    // vanish without drift when the player stops.
    cam.localPosition += offset - _bobOffset;
    _bobOffset = offset;
}

// Looks for a voxel first, then for a collider no farther away than that voxel, so a collider that
// is found wins. Its result leaves voxelIndex at -1, which makes IsVoxel() false.
CrosshairHit FirstPersonController::Cast(const Stage::Ray& ray, float distance) const
{
    CrosshairHit out;
    if (_world != nullptr)
    {
        const VoxelHitInfo v = _world->RayCast(ray.origin, ray.direction, distance, false);
        if (v.hit)
        {
            out.hit = true;
            out.point = v.point;
            out.normal = glm::vec3(v.normal);
            out.distance = v.distance;
            out.chunk = v.chunk;
            out.voxelIndex = v.voxelIndex;
            out.cell = v.cell;
            out.voxelCenter = v.voxelCenter;
            out.voxelType = v.voxelType;
        }
    }
    if (Stage::PhysicsWorld* physics = Physics())
    {
        Stage::RaycastHit hits[8];
        const int n = physics->RaycastNonAlloc(ray, hits, out.hit ? out.distance : distance, hitMask,
                                               Stage::QueryTriggerInteraction::Ignore);
        for (int i = 0; i < n; ++i)
        {
            // The ray starts inside the player's own body, so the character and anything else on
            // this object must be passed over.
            if (hits[i].collider == nullptr || hits[i].collider == _character) continue;
            if (&hits[i].collider->GetGameObject() == &GetGameObject()) continue;
            CrosshairHit c;
            c.hit = true;
            c.point = hits[i].point;
            c.normal = hits[i].normal;
            c.distance = hits[i].distance;
            c.collider = hits[i].collider;
            // The collider may sit on a child of the item's object, so the parents are searched as
            // well.
            c.item = hits[i].collider->GetGameObject().GetComponentInParent<WorldItem>();
            return c;
        }
    }
    return out;
}

// The cast can reach farther than a hit, so _crosshair may hold something out of reach. _onBlock
// is what says that a voxel is near enough to build against.
void FirstPersonController::UpdateCrosshair()
{
    _crosshair = Cast(getRayForHit(), std::max(crosshairMaxDistance, HitRange()));
    _onBlock = _crosshair.IsVoxel() && _crosshair.distance <= HitRange();
}

void FirstPersonController::UpdateWithCharacterController()
{
    // Cleared before the early return, so a flag from the last frame does not linger when input,
    // world or player is missing.
    isDoHit = false;
    isDoShoot = false;
    InputController* input = Input();
    if (input == nullptr || _world == nullptr || _player == nullptr) return;
    // 1. The fire flag follows the hit button.
    _fire = input->GetButton(Buttons::Hit);
    const bool control = input->GetButton(Buttons::LeftControl);
    const bool shift = input->GetButton(Buttons::LeftShift);
    const bool alt = input->GetButton(Buttons::LeftAlt);
    const double now = GetHost().GetTime().time;
    // 2. The hit button, outside modifiers and the hit delay.
    if (!control && !shift && !alt && now - _lastHitTime > _player->hitDelay)
    {
        // With the button up this branch runs every frame once the hit delay is over, not just on
        // release.
        if (!_fire)
        {
            DoShoot();
            StopEating();
        }
        else
        {
            if (WorldItem* item = _crosshair.item.Get())
            {
                PickUpWorldItem(*item);
                _fire = false;
                _onBlock = false;
            }
            isDoHit = true;
            // EngineHit records the time of the hit, so a held button hits again only after
            // hitDelay: with 0.25 that is at most four times a second.
            if (HitPressed()) OnHitSucceeded();
        }
    }
    // 3. The use button.
    bool build = false;
    if (input->GetButtonDown(Buttons::Use))
    {
        build = true;
        WorldItem* item = _crosshair.item.Get();
        if (item && item->definition && item->definition->category == torchCategory)
        {
            PickUpWorldItem(*item);
            // Taking the torch uses up the press; otherwise the same press would also try to
            // build.
            build = false;
        }
        Stage::Collider* c = _crosshair.collider.Get();
        // A creature under the crosshair does not set the shoot flag. Building is still tried
        // below, but Build refuses it, as _onBlock is false when the crosshair rests on a
        // collider.
        if (!(c && IsCreature(*c))) isDoShoot = true;
    }
    // 4. Building, unless Shift or Alt is held.
    if (build && !shift && !alt)
    {
        const Stage::Transform& cam = _camera ? _camera->GetTransform() : GetTransform();
        DoBuild(cam.Position(), cam.Forward(), glm::vec3(0.0f));
    }
}

bool FirstPersonController::HitPressed() { return DoHit(_player ? _player->GetHitDamage() : 1); }

bool FirstPersonController::DoHit(int damage) { return EngineHit(damage); }

// Position and direction are not read here: Build finds its cell from the crosshair.
void FirstPersonController::DoBuild(const glm::vec3&, const glm::vec3&, const glm::vec3& hint) { Build(hint); }

void FirstPersonController::PickUpWorldItem(WorldItem& item) { item.PickByHand(); }

void FirstPersonController::PlayWoosh()
{
    if (_sounds) _sounds->Play(GetHost(), _sounds->woosh, GetTransform().Position(), 0.6f);
}

void FirstPersonController::MarkHit() { _lastHitTime = GetHost().GetTime().time; }

// Returns true when something was within reach, even if nothing broke. It casts again with the hit
// range, since _crosshair may lie beyond it. The time is marked first, so a miss costs the hit
// delay as well.
bool FirstPersonController::EngineHit(int damage)
{
    MarkHit();
    if (_world == nullptr) return false;
    const CrosshairHit target = Cast(getRayForHit(), HitRange());
    if (!target.hit)
    {
        PlayWoosh();
        return false;
    }
    if (Stage::Collider* c = target.collider.Get()) return HitCollider(*c, damage);
    const float radius = _player ? _player->hitDamageRadius : 0.0f;
    std::vector<glm::ivec3> cells{target.cell};
    const int r = static_cast<int>(std::ceil(radius));
    // Adds the cells whose centres lie within the radius of the target's: a radius of 0 adds none,
    // 1 gives seven cells in all, and 1.5 gives nineteen. The target itself is already in the
    // list.
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy)
            for (int dz = -r; dz <= r; ++dz)
                if ((dx || dy || dz) && static_cast<float>(dx * dx + dy * dy + dz * dz) <= radius * radius)
                    cells.push_back(target.cell + glm::ivec3(dx, dy, dz));
    bool broke = false;
    for (const glm::ivec3& cell : cells)
    {
        // The type is read before the damage, because afterwards a destroyed cell no longer tells
        // what it held and the drop depends on it.
        const VoxelType type = _world->GetVoxelAtCell(cell).type;
        if (type == AirVoxel || _world->Definitions().Get(type).isWater) continue;
        DamageResult result = DamageResult::None;
        // Build mode removes a voxel outright. Otherwise damage is raised to at least 1, so a weak
        // hit still counts.
        if (buildMode)
            result = _world->DestroyVoxel(cell) ? DamageResult::Destroyed : DamageResult::None;
        else
            result = _world->DamageVoxel(cell, std::max(1, damage));
        if (result == DamageResult::Destroyed)
        {
            broke = true;
            OnVoxelDestroyedByHit(cell, type);
        }
    }
    // One sound for the whole hit, however many cells it covered.
    if (_sounds)
        _sounds->Play(GetHost(), broke ? _sounds->destroy : _sounds->hit, target.voxelCenter, 0.8f);
    return true;
}

// Only collectable voxels that are not leaves drop something, and only when an item exists for
// their type. EngineHit has already made sure that there is a world.
void FirstPersonController::OnVoxelDestroyedByHit(const glm::ivec3& cell, VoxelType type)
{
    if (_items == nullptr) return;
    const VoxelDefinition& def = _world->Definitions().Get(type);
    if (!def.collectable || def.isLeave) return;
    if (const ItemDefinition* item = _items->ItemOfVoxel(type))
        _items->ItemPut(glm::vec3(cell) + glm::vec3(0.5f), *item, true);
}

// Puts the selected item into the cell in front of the face under the crosshair. The checks come
// before the item is consumed, so a refused place costs nothing. Each failure plays the woosh and
// returns false.
bool FirstPersonController::Build(const glm::vec3& /*hint*/)
{
    if (_world == nullptr || _player == nullptr || !_onBlock)
    {
        PlayWoosh();
        return false;
    }
    const BagSlotView slot = _player->GetSelectedItem();
    if (slot.IsEmpty())
    {
        PlayWoosh();
        return false;
    }
    const ItemDefinition& def = *slot.definition;
    // One cell out along the normal: a hit on the top of (4,10,7) builds at (4,11,7). Rounding
    // matters because the conversion to int would cut a 0.9999 down to 0.
    const glm::ivec3 cell = _crosshair.cell + glm::ivec3(glm::round(_crosshair.normal));
    if (def.voxelType != nullptr)
    {
        // Never into a body, the character's own included.
        const Stage::Bounds box{glm::vec3(cell) + glm::vec3(0.01f), glm::vec3(cell) + glm::vec3(0.99f)};
        // The box is 0.01 smaller than the cell on every side, so a body that merely touches the
        // cell does not block it.
        if (Stage::PhysicsWorld* physics = Physics(); physics && physics->CheckBox(box, Stage::AllLayers, nullptr))
        {
            PlayWoosh();
            return false;
        }
        const VoxelCell here = _world->GetVoxelAtCell(cell);
        const VoxelDefinition& hereDef = _world->Definitions().Get(here.type);
        // Water and vegetation give way to the new voxel; anything else in the cell stays.
        if (!here.IsEmpty() && !hereDef.isWater && !hereDef.isVegetation)
        {
            PlayWoosh();
            return false;
        }
        if (!buildMode && _player->ConsumeItem().IsEmpty())
        {
            PlayWoosh();
            return false;
        }
        if (!_world->PlaceVoxel(cell, def.voxelType->index))
        {
            // The item was consumed before the world refused the voxel, so one goes back into the
            // bag. In build mode nothing was taken.
            if (!buildMode) _player->AddItem(def, 1.0f);
            PlayWoosh();
            return false;
        }
    }
    else
    {
        // _items is tested first, so nothing is consumed when there is nowhere to put the model.
        // The model goes to the middle of the cell's floor, not to its centre as a dropped item
        // does.
        if (_items == nullptr || (!buildMode && _player->ConsumeItem().IsEmpty()))
        {
            PlayWoosh();
            return false;
        }
        // A model put by building stands where it was put: walking near it does not pick it up (a
        // torch comes back by hand).
        if (Stage::GameObject* placed = _items->ItemPut(glm::vec3(cell) + glm::vec3(0.5f, 0.0f, 0.5f), def, false))
            if (auto* item = placed->GetComponent<WorldItem>()) item->canPickOnApproach = false;
    }
    if (_sounds) _sounds->Play(GetHost(), _sounds->build, glm::vec3(cell) + glm::vec3(0.5f), 0.8f);
    return true;
}

// --- per physics step -----------------------------------------------------------------------------------

bool FirstPersonController::WaterAt(const glm::vec3& p) const
{
    if (_world == nullptr) return false;
    const VoxelCell c = _world->GetVoxel(p);
    // Air is ruled out before the definition is looked up.
    return !c.IsEmpty() && _world->Definitions().Get(c.type).isWater;
}

void FirstPersonController::FixedUpdate()
{
    // Gravity waits for the ground: until the chunk under the player (and the one it stands in) is generated
    // and lit, the player holds still instead of falling through cells that do not exist yet.
    if (_world != nullptr && !_flying)
    {
        const glm::vec3 p = GetTransform().Position();
        // Floor, not a plain conversion, which would put -0.5 into cell 0 instead of -1.
        const glm::ivec3 cell(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                              static_cast<int>(std::floor(p.z)));
        // The second chunk is that of the cell two below. At height 17 the player is in chunk
        // layer 1 and cell 15 in layer 0, so both must be there; at height 20 both cells lie in
        // the same chunk.
        if (_world->FindChunk(ChunkOfCell(cell)) == nullptr ||
            _world->FindChunk(ChunkOfCell(cell - glm::ivec3(0, 2, 0))) == nullptr)
        {
            // Movement then starts from rest once the chunks arrive.
            _velocity = glm::vec3(0.0f);
            return;
        }
    }
    Move(static_cast<float>(Stage::Time::FixedDeltaTime));
}

// Works out a wished velocity from the keys, turns it into _velocity by the rules for a push,
// flight, water or ground, moves the character, then corrects _velocity from what it ran into.
// Without input the character still falls and slows down.
void FirstPersonController::Move(float dt)
{
    if (_character == nullptr) return;
    InputController* input = Input();
    const float h = input ? input->GetAxis(Axes::Horizontal) : 0.0f;
    const float v = input ? input->GetAxis(Axes::Vertical) : 0.0f;
    const bool jump = input && input->GetButton(Buttons::Jump);
    const bool crouch = input && input->GetButton(Buttons::Crouch);
    _moveKeys = std::fabs(h) > 0.01f || std::fabs(v) > 0.01f;
    _running = _moveKeys && input && input->GetButton(Buttons::Run);
    // In flight the crouch button means descend, so it does not count as crouching.
    _crouching = crouch && !_flying;

    const glm::vec3 centre = GetTransform().Position();
    const bool wasInWater = _inWater;
    _inWater = WaterAt(centre);
    // Tests the camera's place, so the head can be above the surface while the body's centre is in
    // water. That difference picks between rising and settling below.
    const bool headUnder = _camera ? WaterAt(_camera->GetTransform().Position()) : _inWater;
    if (_inWater && !wasInWater && _sounds) _sounds->Play(GetHost(), _sounds->splash, centre, 0.6f);

    const float yaw = glm::radians(_yaw);
    // Built from the yaw alone, so looking down does not slow the walk. Yaw 0 goes along +z with
    // +x to the right, matching the angle UpdateLook computes.
    const glm::vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    glm::vec3 wish = forward * v + right * h;
    // Forward and sideways together have length 1.41 and are cut back to 1, so diagonals are no
    // faster. Shorter input from a half-pushed axis keeps its length.
    if (glm::length(wish) > 1.0f) wish = glm::normalize(wish);
    // Later lines override earlier ones: crouching beats running, water only caps the speed, and
    // flight replaces it altogether.
    float speed = _running ? runSpeed : walkSpeed;
    if (_crouching) speed = crouchSpeed;
    if (_inWater && !_flying) speed = std::min(speed, swimSpeed);
    if (_flying) speed = flySpeed * (_running ? 2.0f : 1.0f);
    wish *= speed;

    // While a force is set it replaces the whole velocity, so keys and gravity have no effect:
    // (0,1,0) moves the player up at 10 units a second.
    if (externalForce != glm::vec3(0.0f))
    {
        _velocity = externalForce * 10.0f;
    }
    else if (_flying)
    {
        // Flight has no acceleration or gravity: releasing the keys stops the player at once. Jump
        // wins when crouch is held too.
        _velocity = wish + glm::vec3(0.0f, jump ? flySpeed : (crouch ? -flySpeed : 0.0f), 0.0f);
    }
    else
    {
        glm::vec3 horizontal(_velocity.x, 0.0f, _velocity.z);
        // Only the horizontal part is eased towards the wish, so steering leaves the fall
        // untouched. With no keys held the wish is zero, and the player slows at the same rate.
        horizontal = MoveTowards(horizontal, wish, acceleration * dt);
        float vy = _velocity.y;
        // Vertical speed is eased rather than set, so a dive carries on for a while: entering at
        // -10 with the head under and no jump, it takes 1.15 seconds to reach the rise of 1.5.
        if (_inWater)
        {
            // Buoyancy: under water the body rises, at the surface it settles; jump swims up.
            if (jump && IsGrounded())
                vy = jumpSpeed * 0.75f;
            else if (jump)
                vy = MoveTowards(vy, 3.0f, 20.0f * dt);
            else if (headUnder)
                vy = MoveTowards(vy, 1.5f, 10.0f * dt);
            else
                vy = MoveTowards(vy, -0.3f, 10.0f * dt);
        }
        else
        {
            vy -= gravity * dt;
            // Jump is read as held, so keeping it down jumps again on each landing. Setting the
            // speed after gravity gives every jump the same start.
            if (jump && IsGrounded()) vy = jumpSpeed;
        }
        _velocity = horizontal + glm::vec3(0.0f, vy, 0.0f);
    }

    const unsigned flags = _character->Move(_velocity * dt);
    const glm::vec3 moved = _character->Velocity();
    // Without this, gravity would pile up while standing, and stepping off an edge would begin at
    // a great falling speed.
    if ((flags & Stage::CollisionBelow) && _velocity.y < 0.0f) _velocity.y = 0.0f;
    // Ends the climb at a ceiling, so the player drops at once instead of hanging there until
    // gravity has used up the jump.
    if ((flags & Stage::CollisionAbove) && _velocity.y > 0.0f) _velocity.y = 0.0f;
    if (flags & Stage::CollisionSides)
    {
        // Takes over the horizontal velocity the character reports after the move, so speed lost
        // against a wall is not kept and released when the wall ends.
        _velocity.x = moved.x;
        _velocity.z = moved.z;
    }
}

} // namespace Voxel
