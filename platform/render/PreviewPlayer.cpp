/*
 * Turns each frame's virtual input into movement, a pose for camera, body and hand, and block
 * edits. Update first uses up look and hotbar input, then builds a velocity for Move, poses the
 * children, and last casts a ray from the eye to find the cell to break or build on. The ray has
 * to come after SetLook and Move because it reads the angles and position they leave. _grounded
 * carries over to the next frame's jump test, and _breaking with _progress carries a half-broken
 * block.
 */
#include "platform/render/PreviewPlayer.h"

#include "platform/render/PreviewWorld.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/VoxelLook.h"
#include "platform/stage/GameObject.h"
#include "platform/stage/Host.h"
#include "platform/stage/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Render
{

namespace
{
constexpr float HalfWidth = 0.3f, BodyHeight = 1.8f, EyeHeight = 1.62f;
// Jump height is JumpSpeed squared over twice Gravity: 8.2 * 8.2 / 56 is about 1.2, enough for one
// block but not two.
constexpr float Gravity = 28.0f, JumpSpeed = 8.2f, WalkSpeed = 4.3f, RunSpeed = 6.2f, BreakSeconds = 0.6f;
} // namespace

PreviewPlayer::PreviewPlayer(PreviewWorld& world, const VoxelLookTable& looks, TextureAtlas& tiles,
                             SceneRenderer& renderer, VirtualInput& input)
    : _world(world), _looks(looks), _tiles(tiles), _renderer(renderer), _input(input)
{
}

// Yaw turns the whole player, pitch only the camera child, so the body stays upright. The limit of
// 89 degrees keeps the view from tipping over backwards.
void PreviewPlayer::SetLook(float yaw, float pitch)
{
    _yaw = yaw;
    _pitch = std::clamp(pitch, -89.0f, 89.0f);
    GetTransform().localRotation = glm::angleAxis(glm::radians(_yaw), glm::vec3(0, 1, 0));
    if (Stage::Transform* cam = GetTransform().Find("Main Camera"))
        cam->localRotation = glm::angleAxis(glm::radians(_pitch), glm::vec3(1, 0, 0));
}

bool PreviewPlayer::Solid(int x, int y, int z) const
{
    const auto shape = _looks.Get(_world.Get(x, y, z)).shape;
    return shape == VoxelShape::Solid || shape == VoxelShape::Leaves || shape == VoxelShape::Glass;
}

bool PreviewPlayer::Blocked(glm::vec3 f) const
{
    // Tests every cell the box touches, with f as the feet centre. The 0.01 lets the head just
    // touch a ceiling: feet at 25.2 reach 26.99, so row 27 is not tested.
    for (int y = static_cast<int>(std::floor(f.y)); y <= static_cast<int>(std::floor(f.y + BodyHeight - 0.01f)); ++y)
        for (int z = static_cast<int>(std::floor(f.z - HalfWidth)); z <= static_cast<int>(std::floor(f.z + HalfWidth)); ++z)
            for (int x = static_cast<int>(std::floor(f.x - HalfWidth)); x <= static_cast<int>(std::floor(f.x + HalfWidth)); ++x)
                if (Solid(x, y, z)) return true;
    return false;
}

void PreviewPlayer::Move(glm::vec3 delta)
{
    glm::vec3 p = GetTransform().localPosition;
    _grounded = false;
    // Each axis is tried alone, so a wall cancels only the part of the step that runs into it and
    // the player slides along. A blocked part is dropped whole, not shortened to the point of
    // contact.
    for (int axis = 0; axis < 3; ++axis)
    {
        glm::vec3 next = p;
        next[axis] += delta[axis];
        if (!Blocked(next))
        {
            p = next;
            continue;
        }
        if (axis == 1)
        {
            // Only a blocked downward step counts as standing; a blocked upward one is a ceiling.
            // Both clear the vertical speed, so it does not build up against the floor.
            if (delta.y < 0) _grounded = true;
            _velocity.y = 0;
        }
    }
    GetTransform().localPosition = p;
}

glm::vec3 PreviewPlayer::Eye() const
{
    const bool crouch = _input.Held(VirtualButton::Crouch);
    return GetTransform().localPosition + glm::vec3(0, EyeHeight - (crouch ? 0.3f : 0.0f), 0);
}

glm::vec3 PreviewPlayer::LookDirection() const
{
    const float yaw = glm::radians(_yaw), pitch = glm::radians(_pitch);
    // Unit length, which lets Cast treat reach as a distance in blocks. Yaw 0 faces +z, yaw 90
    // faces +x, and positive pitch looks down.
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

std::optional<RayHit> PreviewPlayer::Cast(const PreviewWorld& world, const VoxelLookTable& looks, glm::vec3 from,
                                          glm::vec3 dir, float reach)
{
    glm::ivec3 cell(std::floor(from.x), std::floor(from.y), std::floor(from.z));
    const glm::ivec3 step(dir.x > 0 ? 1 : -1, dir.y > 0 ? 1 : -1, dir.z > 0 ? 1 : -1);
    glm::vec3 tMax, tDelta;
    for (int a = 0; a < 3; ++a)
    {
        const float d = std::abs(dir[a]) < 1e-6f ? 1e-6f : dir[a];
        tDelta[a] = std::abs(1.0f / d);
        const float edge = step[a] > 0 ? static_cast<float>(cell[a] + 1) - from[a] : from[a] - static_cast<float>(cell[a]);
        tMax[a] = edge * tDelta[a];
    }
    glm::ivec3 normal(0);
    for (float t = 0; t <= reach;)
    {
        const auto shape = looks.Get(world.Get(cell.x, cell.y, cell.z)).shape;
        if (shape != VoxelShape::None && shape != VoxelShape::Water) return RayHit{cell, normal};
        const int a = tMax.x < tMax.y ? (tMax.x < tMax.z ? 0 : 2) : (tMax.y < tMax.z ? 1 : 2);
        t = tMax[a];
        tMax[a] += tDelta[a];
        cell[a] += step[a];
        normal = glm::ivec3(0);
        normal[a] = -step[a];
    }
    return std::nullopt;
}

std::optional<RayHit> PreviewPlayer::CastFromEye(float reach) const
{
    return Cast(_world, _looks, Eye(), LookDirection(), reach);
}

void PreviewPlayer::Edit(glm::ivec3 c, std::uint16_t type)
{
    // Must be read before Set overwrites the old type: removing a torch needs the relight as much
    // as placing one.
    const bool light = _looks.Get(type).light > 0 || _looks.Get(_world.Get(c.x, c.y, c.z)).light > 0;
    _world.Set(c.x, c.y, c.z, type);
    if (light)
    {
        _world.Relight();
        // Torch light can reach into neighbouring chunks, so all 27 around the edit are requested.
        // Flooring the float quotient puts cell -1 in chunk -1, where integer division would give
        // 0.
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    _renderer.Meshes().Request({static_cast<int>(std::floor(c.x / 16.0f)) + dx,
                                                static_cast<int>(std::floor(c.y / 16.0f)) + dy,
                                                static_cast<int>(std::floor(c.z / 16.0f)) + dz},
                                               true);
    }
    // Sunlight below a changed cell changes down its whole column.
    for (int y = 0; y < PreviewWorld::Height; y += 16) _renderer.Meshes().RequestAroundCell(c.x, y, c.z);
    _renderer.Meshes().RequestAroundCell(c.x, c.y, c.z);
}

void PreviewPlayer::Update()
{
    const float dt = static_cast<float>(GetHost().GetTime().deltaTime);
    SetLook(_yaw + _input.lookX, _pitch + _input.lookY);
    _input.lookX = _input.lookY = 0;
    if (_input.selectSlot >= 0) _selected = _input.selectSlot;
    _input.selectSlot = -1;
    // Wraps both ways, as % keeps the sign: slot 0 scrolled by -1 in a bar of 9 gives (-1 + 9) % 9
    // = 8. It also brings a too large selectSlot into range for the hotbar lookups below.
    if (!hotbar.empty()) _selected = ((_selected + _input.scroll) % static_cast<int>(hotbar.size()) + static_cast<int>(hotbar.size())) % static_cast<int>(hotbar.size());
    _input.scroll = 0;
    while (_input.viewPresses > 0)
    {
        --_input.viewPresses;
        _third = !_third;
    }
    while (_input.bagPresses > 0)
    {
        --_input.bagPresses;
        if (onBag) onBag();
    }

    // Walking: quick to start, no sliding when the keys are let go.
    const float yaw = glm::radians(_yaw);
    const glm::vec3 fwd(std::sin(yaw), 0, std::cos(yaw)), right(std::cos(yaw), 0, -std::sin(yaw));
    glm::vec3 wish(0.0f);
    auto held = [&](VirtualButton b) { return _input.Held(b) ? 1.0f : 0.0f; };
    wish += fwd * (held(VirtualButton::Forward) - held(VirtualButton::Back) + held(VirtualButton::ForwardLeft) +
                   held(VirtualButton::ForwardRight) - held(VirtualButton::BackLeft) - held(VirtualButton::BackRight));
    wish += right * (held(VirtualButton::Right) - held(VirtualButton::Left) + held(VirtualButton::ForwardRight) -
                     held(VirtualButton::ForwardLeft) + held(VirtualButton::BackRight) - held(VirtualButton::BackLeft));
    // Makes diagonal walking no faster than straight. The test skips a zero wish, as with Forward
    // and Back held together, which normalize would turn into NaN.
    if (glm::dot(wish, wish) > 1e-4f) wish = glm::normalize(wish);
    const bool crouch = _input.Held(VirtualButton::Crouch);
    const float speed = (_input.Held(VirtualButton::Run) && !crouch ? RunSpeed : WalkSpeed) * (crouch ? 0.35f : 1.0f);
    const glm::vec3 feet = GetTransform().localPosition;
    const bool inWater = _looks.Get(_world.Get(static_cast<int>(std::floor(feet.x)), static_cast<int>(std::floor(feet.y + 0.4f)),
                                               static_cast<int>(std::floor(feet.z)))).shape == VoxelShape::Water;
    // The share of the speed gap closed this frame, 0.3 at 60 frames a second. The cap stops a
    // long frame from overshooting the wanted speed.
    const float k = std::min(1.0f, dt * 18.0f);
    _velocity.x += (wish.x * speed * (inWater ? 0.6f : 1.0f) - _velocity.x) * k;
    _velocity.z += (wish.z * speed * (inWater ? 0.6f : 1.0f) - _velocity.z) * k;
    if (inWater)
    {
        _velocity.y = std::max(_velocity.y - Gravity * 0.25f * dt, -2.5f);
        if (_input.Held(VirtualButton::Jump)) _velocity.y = 3.0f;
    }
    else
    {
        // Gravity applies even when standing: the small downward step is what Move finds blocked,
        // and that sets _grounded for the next jump test.
        _velocity.y -= Gravity * dt;
        if (_grounded && _input.Held(VirtualButton::Jump)) _velocity.y = JumpSpeed;
    }
    Move(_velocity * dt);

    if (Stage::Transform* cam = GetTransform().Find("Main Camera"))
        cam->localPosition = _third ? glm::vec3(0, EyeHeight + 0.6f, -4.0f) : glm::vec3(0, Eye().y - feet.y, 0);
    if (Stage::Transform* body = GetTransform().Find("Body"))
    {
        if (auto* r = body->GetGameObject().GetComponent<Stage::MeshRenderer>())
        {
            r->SetEnabled(_third);
            const bool walking = glm::length(glm::vec2(_velocity.x, _velocity.z)) > 0.5f;
            if ((r->AnimationState() == "Walk") != walking) r->SetAnimationState(walking ? "Walk" : "Idle");
            r->SetAnimationTime(r->AnimationTime() + dt);
            r->SetPartRotation("head", {_pitch * 0.6f, 0, 0});
        }
    }
    if (Stage::Transform* hand = GetTransform().Find("Main Camera") ? GetTransform().Find("Main Camera")->Find("Hand") : nullptr)
        if (auto* r = hand->GetGameObject().GetComponent<Stage::MeshRenderer>())
        {
            r->SetEnabled(!_third && !hotbar.empty());
            if (!hotbar.empty()) r->SetModel("item:" + hotbar[static_cast<std::size_t>(_selected)]);
            const float swing = _input.Held(VirtualButton::Hit) ? std::sin(static_cast<float>(GetHost().GetTime().time) * 14.0f) * 25.0f : 0.0f;
            hand->localRotation = glm::quat(glm::radians(glm::vec3(-10.0f - swing, -20.0f, 0)));
        }

    // Hitting and using.
    const auto hit = CastFromEye(5.0f);
    if (hit && _input.Held(VirtualButton::Hit))
    {
        if (_breaking != hit->cell)
        {
            _breaking = hit->cell;
            _progress = 0;
        }
        _progress += dt / BreakSeconds;
        if (_progress >= 1.0f)
        {
            // Type and tile are read before Edit clears the cell. The fragments get the tile's
            // average colour, scaled to 0 to 1 by the division by n.
            const std::uint16_t type = _world.Get(hit->cell.x, hit->cell.y, hit->cell.z);
            const Bitmap tile = _tiles.TileBitmap(_looks.Get(type).side);
            float r = 0, g = 0, b = 0;
            for (int y = 0; y < tile.Height(); ++y)
                for (int x = 0; x < tile.Width(); ++x)
                {
                    r += tile.Get(x, y).r;
                    g += tile.Get(x, y).g;
                    b += tile.Get(x, y).b;
                }
            const float n = 255.0f * static_cast<float>(tile.Width() * tile.Height());
            _renderer.Effects().Burst(glm::vec3(hit->cell) + glm::vec3(0.5f), {r / n, g / n, b / n, 1}, 18);
            Edit(hit->cell, 0);
            _breaking.reset();
            _progress = 0;
        }
    }
    else
    {
        _breaking.reset();
        _progress = 0;
    }
    const bool use = _input.Held(VirtualButton::Use);
    if (use && !_usedLast && hit && !hotbar.empty())
    {
        // The cell against the face that was hit: the top of (4, 26, 7) has normal (0, 1, 0), so
        // the block goes to (4, 27, 7).
        const glm::ivec3 at = hit->cell + hit->normal;
        const std::uint16_t type = _looks.Find(hotbar[static_cast<std::size_t>(_selected)]);
        const glm::vec3 f = GetTransform().localPosition;
        const bool insideMe = at.x == static_cast<int>(std::floor(f.x)) && at.z == static_cast<int>(std::floor(f.z)) &&
                              (at.y == static_cast<int>(std::floor(f.y)) || at.y == static_cast<int>(std::floor(f.y + 1)));
        // Type 0 means no look was found for the item. The target must hold type 0 as well, so
        // water and plants are not replaced.
        if (type != 0 && !insideMe && _world.Get(at.x, at.y, at.z) == 0) Edit(at, type);
    }
    // Stored even when nothing was placed, so holding the button places at most one block, and a
    // press at empty air does not place one later.
    _usedLast = use;
    if (hit)
        _renderer.SetTarget(hit->cell, _progress);
    else
        _renderer.SetTarget(std::nullopt);
}

} // namespace Render
