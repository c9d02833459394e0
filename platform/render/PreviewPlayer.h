// The client's stand-in player, used until the game's world scene supplies
// its own controller: walks, runs, jumps a block, crouches and swims through
// the preview world with the virtual buttons, breaks the block the crosshair
// marks by holding hit (the crack grows, fragments fly) and places the
// selected block with use. Every edit remeshes the chunk and the neighbours
// that hold the cell, as any edit of the real world will.
#pragma once

#include "platform/render/VirtualInput.h"
#include "platform/stage/Component.h"

#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Render
{

class PreviewWorld;
class SceneRenderer;
class TextureAtlas;
struct VoxelLookTable;

struct RayHit
{
    glm::ivec3 cell;
    glm::ivec3 normal;
};

class PreviewPlayer : public Stage::Component
{
public:
    PreviewPlayer(PreviewWorld& world, const VoxelLookTable& looks, TextureAtlas& tiles, SceneRenderer& renderer,
                  VirtualInput& input);

    std::vector<std::string> hotbar;
    int Selected() const { return _selected; }
    bool ThirdPerson() const { return _third; }
    void SetLook(float yawDegrees, float pitchDegrees);
    // Called when the bag is asked for (E, the bag button).
    std::function<void()> onBag;

    void Update() override;

    std::optional<RayHit> CastFromEye(float reach) const;
    static std::optional<RayHit> Cast(const PreviewWorld& world, const VoxelLookTable& looks, glm::vec3 from,
                                      glm::vec3 direction, float reach);

private:
    bool Solid(int x, int y, int z) const;
    bool Blocked(glm::vec3 feet) const;
    void Move(glm::vec3 delta);
    void Edit(glm::ivec3 cell, std::uint16_t type);
    glm::vec3 Eye() const;
    glm::vec3 LookDirection() const;

    PreviewWorld& _world;
    const VoxelLookTable& _looks;
    TextureAtlas& _tiles;
    SceneRenderer& _renderer;
    VirtualInput& _input;
    float _yaw = 0, _pitch = 0;
    glm::vec3 _velocity{0.0f};
    bool _grounded = false;
    bool _third = false;
    bool _usedLast = false;
    int _selected = 0;
    std::optional<glm::ivec3> _breaking;
    float _progress = 0;
};

} // namespace Render
