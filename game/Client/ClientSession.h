// One run of the desktop client: the game (Voxmire::GameApp) with its world
// scene, the renderer over its voxel world with the game's looks, and what
// the game does not draw itself yet: the poses of the player's models (PlayerView), the
// crosshair's block with the world's damage on it, and (with --showcase) one living creature of
// each kind summoned near the spawn. Creatures draw themselves: each carries
// a renderer of its kind's look. This is the game's side of the
// line: the renderer below it knows nothing of the game.
#pragma once

#include "game/Client/PlayerView.h"
#include "game/Client/StoreConfirm.h"
#include "game/Voxmire/GameApp.h"
#include "platform/render/Font.h"
#include "platform/render/LookBook.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/VoxelLook.h"
#include "platform/render/WorldChunkSource.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/VoxelCell.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Voxel
{
class FirstPersonController;
class VoxelPlayer;
class World;
} // namespace Voxel

namespace World
{
class GamePlayer;
}

namespace Voxmire::Client
{

// How far the crosshair's voxel is broken, 0..1, as the world counts it.
float BreakingProgress(const Voxel::World& world, const glm::ivec3& cell);

class ClientSession
{
public:
    // The way the first view looks, and the showcase is laid out along (degrees about +y).
    static constexpr float ShowcaseYaw = 28.0f;

    explicit ClientSession(Voxmire::GameOptions options) : _app(std::move(options)), _events(_app.Host()) {}
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    Stage::Host& Host() { return _app.Host(); }
    Voxmire::GameApp& App() { return _app; }
    Render::SceneRenderer& Renderer() { return *_renderer; }
    Stage::EventSystem& Events() { return _events; }
    Voxel::InputController& Input() { return _app.Input(); }
    // Whether a screen (a popup) is open over the game: the mouse is free for its buttons then.
    bool ScreenOpen() const;
    bool ThirdPerson() const { return _view && _view->ThirdPerson(); }
    Voxel::World* World() { return _world; }
    // The player's camera, once the player is there.
    const Stage::Transform* Camera() const;

    // hud false hides the game's HUD (pictures of the world alone).
    // A new game (or the stored one) at once, its world drawn: screenshots, benchmarks, tests.
    bool Start(bool continueGame, std::uint64_t seed, bool hud, bool showcase);
    // The title screen, as a phone starts: its new game or continue brings the world, drawn from then
    // on; going back to the title lets the world go.
    bool StartAtHome(bool showcase);

    // Every frame before the host's: the HUD and the player's poses follow the player, the showcase lives.
    void Tick(float dt);

    void Select(int slot);
    void Scroll(int steps);
    void ToggleView();
    // The bag key: the bag screen with its 2 by 2 grid, or closed when it is open.
    void ToggleBag();
    // Esc: the settings popup.
    void OpenSettings();
    // Opens a screen by name for a picture: "hud" (none), "bag", "crafting_table", "furnace", "chest",
    // "quick_craft", or a popup's class name. False (with the reason) when there is no such screen.
    bool OpenScreen(const std::string& screen, std::string* why);

    // Torches put in the world ahead as the player puts them (a screenshot's throw-away world only).
    void PlaceTorches();

    // The first view of a screenshot: level, across the land.
    void Face(float yawDegrees, float pitchDegrees);

private:
    std::vector<Voxel::ChunkCoord> AllChunks() const;

    Stage::Color AverageColour(Voxel::VoxelType type) const;

    bool StartRenderer(bool hud, bool showcase);
    // Draws the game scene's world once it is up (false while it is not).
    bool AttachWorld();
    void DetachWorld();
    void AddPlayer();

    // The crosshair's block, and how far the world says it is broken.
    void UpdateTarget();

    void AddShowcase();

    // Dry ground under the open sky: not water, not a tree's crown.
    bool OpenGround(const glm::vec3& p) const;

    Voxmire::GameApp _app;
    Stage::EventSystem _events;
    Voxel::World* _world = nullptr;
    ::World::GamePlayer* _gamePlayer = nullptr;
    glm::vec3 _spawn{0.0f}, _focus{0.0f};
    Render::LookBook _looks;
    Render::TextureAtlas _tiles{&_looks};
    Render::VoxelLookTable _voxelLooks;
    Render::SpriteAtlas _sprites{_tiles, &_looks};
    Render::ModelLibrary _models{_looks};
    Render::Font _font;
    std::unique_ptr<Render::WorldChunkSource> _source;
    std::unique_ptr<Render::SceneRenderer> _renderer;
    Voxel::VoxelPlayer* _player = nullptr; // the game's player's
    Voxel::FirstPersonController* _controller = nullptr;
    std::unique_ptr<PlayerView> _view;
    std::unique_ptr<StoreConfirm> _storeConfirm;
    char _loadedKey = 0, _changedKey = 0, _droppedKey = 0, _destroyedKey = 0, _sceneKey = 0;
    bool _hudShown = true;
    bool _showcase = false;
};

} // namespace Voxmire::Client
