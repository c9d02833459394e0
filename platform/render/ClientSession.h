// One run of the client: the game (Voxmire::GameApp) with its world scene,
// the renderer over its voxel world, and the pieces the game does not have
// yet, each marked as a stand-in: the first-person player (the voxel
// engine's controller with a camera, the physics world and the world
// collider when the game made none, a hot-bar of building blocks), the HUD,
// and a showcase of creatures and block items near the spawn.
#pragma once

#include "game/Voxmire/GameApp.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/PreviewHud.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/VoxelLooks.h"
#include "platform/render/WorldChunkSource.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/VoxelCell.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/VoxelWorldCollider.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Stage
{
class MeshRenderer;
}

namespace Voxel
{
class FirstPersonController;
class World;
} // namespace Voxel

namespace Render
{

class ClientSession
{
public:
    // The way the first view looks, and the showcase is laid out along (degrees about +y).
    static constexpr float ShowcaseYaw = 28.0f;

    // Items shown as small cubes of their world tiles when held or dropped.
    static bool IsBlockItem(const std::string& item);

    explicit ClientSession(Voxmire::GameOptions options) : _app(std::move(options)), _events(_app.Host()) {}
    ~ClientSession();

    Stage::Host& Host() { return _app.Host(); }
    Voxmire::GameApp& App() { return _app; }
    SceneRenderer& Renderer() { return *_renderer; }
    Stage::EventSystem& Events() { return _events; }
    Voxel::InputController& Input() { return *Voxel::InputController::Of(&Host()); }
    PreviewHud* Hud() { return _hud.get(); }
    Voxel::World* World() { return _world; }

    bool Start(bool continueGame, std::uint64_t seed, bool hud, bool showcase);

    // Every frame before the host's: the HUD and hand follow the player, the showcase lives.
    void Tick(float dt);

    void Select(int slot)
    {
        if (_player) _player->SetSelectedItemIndex(slot);
    }
    void Scroll(int steps);
    void ToggleView();
    void ToggleBag();

    // Torches in the world ahead (a screenshot's throw-away world only: they are real edits).
    void PlaceTorches();

    // The first view of a screenshot: level, across the land.
    void Face(float yawDegrees, float pitchDegrees);

private:
    struct Walker
    {
        Stage::GameObject* object;
        glm::vec3 heading;
    };

    std::vector<glm::ivec3> AllChunks() const;

    Stage::Color AverageColour(Voxel::VoxelType type) const;

    std::string IconOf(const Voxel::ItemDefinition& d) const { return d.icon.empty() ? d.voxelTypeName : d.icon; }

    void AddPlayer();

    void UpdateHand(float dt);

    // The crosshair's block, and how far holding hit has broken it (the world keeps the
    // damage itself; the client follows the same count: hits of the hit delay, each the
    // player's block damage, against the voxel's resistance).
    void UpdateTarget(float dt);

    void AddShowcase();

    // Dry ground under the open sky: not water, not a tree's crown.
    bool OpenGround(const glm::vec3& p) const;

    void Walk(Walker& w, float dt);

    Voxmire::GameApp _app;
    Stage::EventSystem _events;
    Voxel::World* _world = nullptr;
    TextureAtlas _tiles;
    VoxelLookTable _looks;
    SpriteAtlas _sprites{_tiles, &VoxelLooks::IconFaces};
    ModelLibrary _models{&ClientSession::IsBlockItem};
    Font _font;
    std::unique_ptr<WorldChunkSource> _source;
    std::unique_ptr<SceneRenderer> _renderer;
    Voxel::VoxelPlayer* _player = nullptr; // the game's player's
    Voxel::FirstPersonController* _controller = nullptr;
    Stage::MeshRenderer* _hand = nullptr;
    Stage::MeshRenderer* _body = nullptr;
    Stage::MeshRenderer* _heldThird = nullptr;
    std::unique_ptr<PreviewHud> _hud;
    std::vector<Walker> _walkers;
    std::optional<glm::ivec3> _breaking;
    float _broken = 0, _swing = 0;
    bool _third = false;
    char _loadedKey = 0, _changedKey = 0, _droppedKey = 0, _destroyedKey = 0;
};

} // namespace Render
