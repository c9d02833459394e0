/*
 * Runs the game together with a renderer over its voxel world, and ties and unties the two as the
 * game scene comes and goes. StartRenderer builds the renderer once; AttachWorld then points it at
 * the running world and subscribes to the world's chunk and voxel events. Start does both at once,
 * while StartAtHome leaves the attaching to Tick, which tries in each frame until a world is up.
 * When a scene other than the game's has loaded, DetachWorld drops the borrowed pointers, and Tick
 * begins trying again. A null _world is the shared mark for "nothing attached", so code that uses
 * the world directly must run between those two calls.
 */
#include "game/Client/ClientSession.h"

#include "game/Voxmire/PhoneServices.h"
#include "game/Voxmire/UI/PopupBag.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/World/ItemLookup.h"
#include "platform/stage/core/Log.h"
#include "platform/phone/DesktopStore.h"
#include "game/Client/GameLooks.h"
#include "game/World/PlayerServices.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Managers/ManagerData.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameWorld.h"
#include "game/World/ItemLookup.h"
#include "game/World/WorldOperations.h"
#include "platform/voxel/WorldItem.h"
#include "platform/stage/scene/Camera.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace Voxmire::Client
{

using namespace Render;

float BreakingProgress(const Voxel::World& world, const glm::ivec3& cell) { return world.GetVoxelDamage(cell).Broken(); }

// The scene handler goes first, so that no scene event can reach a session being torn down, and
// the host must drop its raw pointer to the renderer before the unique_ptr frees it. The members
// then die in reverse order of declaration: _app, declared first, outlives the renderer and the
// event system built on it.
ClientSession::~ClientSession()
{
    _app.Host().Scenes().sceneLoaded.RemoveTarget(this);
    if (_renderer) _app.Host().RemoveSystem(_renderer.get());
    // The scenes go before the systems their objects use.
    _app.Host().Scenes().UnloadAll();
}

// A second call returns true at once and leaves the first call's hud and showcase settings as they
// are.
bool ClientSession::StartRenderer(bool hud, bool showcase)
{
    if (_renderer) return true;
    _hudShown = hud;
    _showcase = showcase;
    // Missing or broken look files are logged; what they would have described is drawn plain.
    LoadGameLooks(_looks);
    if (!_font.Load()) return false;
    _renderer = std::make_unique<SceneRenderer>(Host(), _events, _tiles, _sprites, _voxelLooks, _models, _font);
    if (!_renderer->Init()) return false;
    Host().AddSystem(_renderer.get());
    // The game scene's world comes and goes with its scene (the title screen has none).
    Host().Scenes().sceneLoaded.Add(Stage::Delegate<void(Stage::Scene&)>::Make(this, &_sceneKey, [this](Stage::Scene& scene) {
        // The title scene's first load finds _world null and does nothing here; the check matters
        // when the player goes back to the title from a game.
        if (_world != nullptr && scene.Name() != Voxmire::GameApp::GameScene) DetachWorld();
    }));
    // The store's purchase dialogue outlives the scenes: a coin pack is bought on the title screen too.
    if (hud) _storeConfirm = std::make_unique<StoreConfirm>(Host().Scenes().PersistentScene(), _app.Phone().Store());
    return true;
}

bool ClientSession::StartAtHome(bool showcase) { return StartRenderer(true, showcase); }

// The seed counts for a new game only. A stored game that cannot be continued ends the start
// before any renderer is made.
bool ClientSession::Start(bool continueGame, std::uint64_t seed, bool hud, bool showcase)
{
    // The game first: the renderer draws nothing while the start area streams in.
    if (continueGame)
    {
        if (const auto continued = _app.Continue(); !continued.ok)
        {
            std::fprintf(stderr, "voxmire: %s (voxmire --new starts a new game)\n", continued.error.c_str());
            return false;
        }
    }
    else
        _app.NewGame(seed);
    if (!StartRenderer(hud, showcase)) return false;
    if (!AttachWorld())
    {
        std::fprintf(stderr, "voxmire: the world did not start\n");
        return false;
    }
    return true;
}

// Returns false before touching any member while the world is not up, which is what lets Tick call
// it frame after frame. Once _world is set, Tick stops calling, so the event handlers below are
// added once for each world.
bool ClientSession::AttachWorld()
{
    // The game's world and player, from the running game, once its world is up.
    auto* game = _app.Session().GetGameWorld();
    if (game == nullptr || !game->IsInitialised()) return false;
    _world = &game->GetWorld();
    _spawn = game->SpawnPoint();
    _focus = game->Focus();
    _gamePlayer = _app.Session().GetGamePlayer();

    // This comes before the handlers because AverageColour looks up a destroyed voxel's tile in
    // _voxelLooks.
    WorldChunkSource::BuildLooks(_world->Definitions(), _tiles, _voxelLooks);
    _source = std::make_unique<WorldChunkSource>(*_world);
    _renderer->SetVisibleDistance(_world->VisibleDistance());
    _renderer->SetSource(_source.get());
    _renderer->SetClock([this] { return _world->Clock().TimeOfDay(); });
    // Light levels become fractions of 15: a sun level of 12 gives 0.8, and 15 gives 1.0. The
    // probe reads through _world, so DetachWorld has to take it away before _world becomes null.
    _renderer->SetLightProbe([this](glm::vec3 p) {
        const Voxel::VoxelCell c = _world->GetVoxel(p);
        return ModelLight{static_cast<float>(c.Sun()) / 15.0f, static_cast<float>(c.Point()) / 15.0f};
    });

    // The world tells what to remesh; everything loaded so far is asked for now.
    _world->onChunkLoaded.Add(Stage::Delegate<void(const Voxel::ChunkCoord&)>::Make(
        this, &_loadedKey, [this](const Voxel::ChunkCoord& c) { _source->RequestAround(_renderer->Meshes(), c, false); }));
    _world->onChunkChanged.Add(Stage::Delegate<void(const Voxel::ChunkCoord&)>::Make(
        this, &_changedKey, [this](const Voxel::ChunkCoord& c) { _source->RequestAround(_renderer->Meshes(), c, true); }));
    _world->onChunkDropped.Add(Stage::Delegate<void(const Voxel::ChunkCoord&)>::Make(
        this, &_droppedKey, [this](const Voxel::ChunkCoord& c) { _renderer->Chunks().Remove(c); }));
    _world->onVoxelDestroyed.Add(Stage::Delegate<void(const Voxel::ChunkCoord&, int, Voxel::VoxelType)>::Make(
        this, &_destroyedKey, [this](const Voxel::ChunkCoord& c, int index, Voxel::VoxelType type) {
            _renderer->Effects().Burst(Voxel::World::GetVoxelCenter(c, index), AverageColour(type), 18);
        }));
    // Chunks that loaded before the handlers were added raised their event with nobody here
    // listening. Without this pass they would stay undrawn until something changed in them.
    for (const auto& chunk : AllChunks()) _renderer->Meshes().Request(chunk);

    AddPlayer();
    if (_showcase) AddShowcase();
    if (auto* screens = Host().Scenes().ActiveScene().Find("UiGamePlay"); screens && !_hudShown) screens->SetActive(false);
    return true;
}

// The handlers are not removed from the world's events, since the world that held them no longer
// exists and must not be touched here.
void ClientSession::DetachWorld()
{
    // The world and everything of its scene are gone already: only what points at them is let go.
    _renderer->SetSource(nullptr);
    _renderer->SetClock(nullptr);
    _renderer->SetLightProbe(nullptr);
    _renderer->SetTarget(std::nullopt);
    _renderer->Chunks().Clear();
    // Freed only after the renderer's source was set to null above, because the renderer was given
    // a raw pointer to it.
    _source.reset();
    _world = nullptr;
    _gamePlayer = nullptr;
    _player = nullptr;
    _controller = nullptr;
    _view.reset();
}

// The result of AttachWorld is ignored on purpose: false just means another try next frame. When
// it succeeds, the view and the target are updated in the same frame. The purchase dialogue is
// updated first and needs no world.
void ClientSession::Tick(float dt)
{
    if (_storeConfirm) _storeConfirm->Update();
    // The title screen started the game scene: its world is drawn once it is up.
    if (_world == nullptr && _renderer != nullptr) AttachWorld();
    if (_controller && _player)
    {
        if (_view) _view->Update(dt);
        UpdateTarget();
    }
}

// Null until a player is attached, and also when its controller has no main camera, so callers
// must check.
const Stage::Transform* ClientSession::Camera() const
{
    auto* camera = _controller ? _controller->MainCamera() : nullptr;
    return camera ? &camera->GetTransform() : nullptr;
}

// The slot is passed on unchecked; without a player the call does nothing.
void ClientSession::Select(int slot)
{
    if (_player) _player->SetSelectedItemIndex(slot);
}

// Wraps round the hot bar in both directions. The second "+ n) % n" is there because % keeps the
// sign in C++: with 8 slots, one step back from slot 0 gives -1 % 8 = -1, then (-1 + 8) % 8 = 7. A
// selection of -1 (none) counts as slot 0. The slot count is the divisor, so it must be above
// zero.
void ClientSession::Scroll(int steps)
{
    if (!_player) return;
    const int n = _player->Bags()->HotBarSlotCount();
    Select(((std::max(0, _player->GetSelectedItemIndex()) + steps) % n + n) % n);
}

void ClientSession::ToggleView()
{
    if (_view) _view->ToggleView();
}

// Having no world counts as an open screen: the title needs a free mouse as well, and ToggleBag
// then opens nothing there.
bool ClientSession::ScreenOpen() const { return _world == nullptr || !UI::ShowingPopups().empty(); }

// The bag itself makes ScreenOpen true, so whether it is showing has to be asked first, or the key
// could never close it. While another popup is open the key does nothing.
void ClientSession::ToggleBag()
{
    if (UI::PopupBag::IsShowing())
        UI::PopupBag::GetInstance()->Hide();
    else if (!ScreenOpen())
        UI::PopupBag::GetInstance()->Show(UI::PopupBag::Bag::BagAndCraft4, nullptr);
}

void ClientSession::OpenSettings()
{
    std::string why;
    if (!OpenScreen("PopupSettings", &why)) Stage::Log::Warning("Esc: " + why);
}

// Names are tried in order: the screens that need no popup, the chest, the table of short names,
// and last the name itself as a popup's class name. A BadPopupArgument becomes false with its text
// in why, which may be null; other exceptions pass through to the caller.
bool ClientSession::OpenScreen(const std::string& screen, std::string* why)
{
    struct Named
    {
        const char* screen;
        const char* popup;
        const char* argument;
    };
    static const Named named[] = {
        {"bag", "PopupBag", "BagAndCraft4"},        {"crafting_table", "PopupBag", "BagAndCraft9"},
        {"furnace", "PopupBag", "BagAndCook"},      {"quick_craft", "PopupQuickCraft", ""},
        {"continue", "PopupContinue", ""},          {"victory", "PopupVictory", ""},
        {"settings", "PopupSettings", ""},          {"rate", "PopupRate", ""},
        {"coin_shop", "PopupShop", ""},             {"booster_shop", "PopupShopBooster", ""},
    };
    // With a world attached, "home" is not accepted here and falls through to be tried as a
    // popup's name.
    if (screen == "hud" || (screen == "home" && _world == nullptr)) return true;
    try
    {
        if (screen == "chest")
        {
            // A chest of this game: a new one gets the next id, as a placed chest does.
            auto* data = Engine::Manager::ServiceLocator::GetService<Managers::ManagerData>();
            // The counter is raised in the shared data before it is used, so the id is taken for
            // good: a globalId of 4 gives "chest5" and leaves 5 stored, and the next chest cannot
            // get the same bag.
            const std::string bag = "chest" + std::to_string(++data->globalId);
            auto* bags = Engine::Manager::ServiceLocator::GetService<Engine::Manager::ManagerInventory>();
            if (auto* chest = bags->Create(bag, 16))
            {
                chest->Add(::World::GetItemDefinitionFromAllItem(::World::ItemName::oak_log), 12, 0);
                chest->Add(::World::GetItemDefinitionFromAllItem(::World::ItemName::cobblestone), 40, 1);
                chest->Add(::World::GetItemDefinitionFromAllItem(::World::ItemName::apple), 3, 5);
            }
            UI::OpenPopup("PopupChest", bag);
            return true;
        }
        for (const auto& n : named)
            if (screen == n.screen)
            {
                UI::OpenPopup(n.popup, n.argument);
                return true;
            }
        UI::OpenPopup(screen, "");
        return true;
    }
    catch (const UI::BadPopupArgument& e)
    {
        if (why) *why = e.what();
        return false;
    }
}

void ClientSession::PlaceTorches()
{
    // Torches as the player puts them: torch objects standing on the ground, lighting their cells.
    const auto* torch = World::GetItemDefinitionFromAllItem(World::ItemName::torch);
    if (torch == nullptr || _gamePlayer == nullptr) return;
    const glm::vec3 spawn = _spawn;
    // Each pair is a distance forward and a distance sideways from the spawn, turned by
    // ShowcaseYaw below. For {5, -1} at 28 degrees, x moves by 0.469 * 5 - 0.883 = 1.46 and z by
    // 0.883 * 5 + 0.469 = 4.88.
    const float spots[][2] = {{5, -1}, {9, 2}, {12, -3}, {3, 3}};
    for (const auto& t : spots)
    {
        const float yaw = glm::radians(ShowcaseYaw);
        glm::vec3 p = spawn + glm::vec3(std::sin(yaw) * t[0] + std::cos(yaw) * t[1], 0, std::cos(yaw) * t[0] - std::sin(yaw) * t[1]);
        p.y = _world->GetTerrainHeight(p.x, p.z, true);
        if (!OpenGround(p)) continue;
        // The ground height lies on the border between two cells; half a unit up picks the cell
        // above the ground. The torch then stands at the middle of that cell's floor.
        const glm::ivec3 cell = Voxel::WorldCell(p + glm::vec3(0, 0.5f, 0));
        if (Stage::GameObject* o = _gamePlayer->Operations().ItemPut(glm::vec3(cell) + glm::vec3(0.5f, 0.0f, 0.5f), *torch, false))
            if (auto* item = o->GetComponent<Voxel::WorldItem>()) item->canPickOnApproach = false;
    }
}

// Yaw 0 looks along +z, and a positive pitch looks down, hence the minus before the sine. The
// point looked at is 10 units off and then raised by 0.8: at pitch 10 it lies 10 * 0.174 - 0.8 =
// 0.94 below the controller's position.
void ClientSession::Face(float yawDegrees, float pitchDegrees)
{
    if (!_controller) return;
    const glm::vec3 eye = _controller->GetTransform().Position();
    const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
    _controller->LookAt(eye + glm::vec3(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)) * 10.0f +
                        glm::vec3(0, 0.8f, 0));
}

// Lists the loaded chunks in a square around the focus taken at attach time, one chunk wider than
// the visible distance, over the world's full height. It needs _world to be set.
std::vector<Voxel::ChunkCoord> ClientSession::AllChunks() const
{
    std::vector<Voxel::ChunkCoord> out;
    const int d = _world->VisibleDistance() + 1;
    const Voxel::ChunkCoord centre = Voxel::ChunkOfCell(Voxel::WorldCell(_focus));
    const auto& range = _world->Content().world;
    const int lo = Voxel::FloorDiv(range.minHeight, Voxel::ChunkSize);
    // maxHeight is treated as exclusive. Were chunks 16 high, a maximum of 128 would give layer
    // 127 / 16 = 7; without the -1 it would add an empty layer 8.
    const int hi = Voxel::FloorDiv(range.maxHeight - 1, Voxel::ChunkSize);
    for (int y = lo; y <= hi; ++y)
        for (int z = centre.z - d; z <= centre.z + d; ++z)
            for (int x = centre.x - d; x <= centre.x + d; ++x)
                if (_world->FindChunk({x, y, z})) out.push_back({x, y, z});
    return out;
}

// Averages the pixels of the voxel's side tile that are not fully transparent. n grows by 255 for
// each pixel, so one division both averages and scales to 0..1: reds of 255 and 0 give 255 / 510 =
// 0.5. A tile with no such pixel gives white instead of a division by zero.
Stage::Color ClientSession::AverageColour(Voxel::VoxelType type) const
{
    const Bitmap tile = _tiles.TileBitmap(_voxelLooks.Get(type).side);
    float r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < tile.Height(); ++y)
        for (int x = 0; x < tile.Width(); ++x)
            if (tile.Get(x, y).a > 0)
            {
                r += tile.Get(x, y).r;
                g += tile.Get(x, y).g;
                b += tile.Get(x, y).b;
                n += 255.0f;
            }
    return n > 0 ? Stage::Color{r / n, g / n, b / n, 1} : Stage::Color::White();
}

// The pointers are borrowed from the game's player. Without one they stay null, and Tick skips the
// view and the target.
void ClientSession::AddPlayer()
{
    // The game's player: its controller, its camera and its bags are the ones drawn and driven here.
    if (_gamePlayer == nullptr) return;
    _controller = &_gamePlayer->Controller();
    _player = &_gamePlayer->Player();
    if (_player->GetSelectedItemIndex() < 0) _player->SetSelectedItemIndex(0);
    // A camera that already has the component keeps its own field of view.
    if (auto* cam = _controller->MainCamera(); cam && !cam->GetComponent<Stage::Camera>())
        cam->AddComponent<Stage::Camera>()->fieldOfView = 70.0f;
    _view = std::make_unique<PlayerView>(*_gamePlayer);
}

// Runs in each frame with a player, so the mark goes away as soon as the crosshair leaves a voxel,
// meets something else, or the voxel is beyond the controller's reach.
void ClientSession::UpdateTarget()
{
    const auto& hit = _controller->Crosshair();
    if (!hit.hit || !hit.IsVoxel() || hit.distance > _controller->HitRange())
    {
        _renderer->SetTarget(std::nullopt);
        return;
    }
    _renderer->SetTarget(hit.cell, BreakingProgress(*_world, hit.cell));
}

void ClientSession::AddShowcase()
{
    // One living creature of each kind near the spawn, summoned as the game summons (outside the caps).
    auto* creatures = World::FindPart<World::ICreatures>();
    if (creatures == nullptr) return;
    const struct
    {
        World::ItemName kind;
        float forward, side;
    } things[] = {
        {World::ItemName::Pig, 6, -2},     {World::ItemName::Pig, 8, 0.5f},      {World::ItemName::Chicken, 5, 1.5f},
        {World::ItemName::Chicken, 6.5f, 2.5f}, {World::ItemName::Cow, 11, -4},  {World::ItemName::Sheep, 10, 4},
        {World::ItemName::Zombie, 15, -1}, {World::ItemName::Skeleton, 17, 3},   {World::ItemName::LittlePig, 7, -3},
    };
    const float yaw = glm::radians(ShowcaseYaw);
    for (const auto& t : things)
    {
        glm::vec3 p = _spawn + glm::vec3(std::sin(yaw) * t.forward + std::cos(yaw) * t.side, 0,
                                         std::cos(yaw) * t.forward - std::sin(yaw) * t.side);
        // Moved to the middle of the column before the height is read, so that the height belongs
        // to the place where the creature stands: -3.2 becomes -4 + 0.5 = -3.5. A spot that
        // OpenGround refuses is left out, not moved.
        p.x = std::floor(p.x) + 0.5f;
        p.z = std::floor(p.z) + 0.5f;
        p.y = _world->GetTerrainHeight(p.x, p.z, true);
        if (OpenGround(p)) creatures->SummonMob(t.kind, p, false);
    }
}

// p must already lie at ground height, as both callers arrange with GetTerrainHeight: the voxel
// tested is the one half a unit below it, so for a height of 64 the one at 63.5.
bool ClientSession::OpenGround(const glm::vec3& p) const
{
    const auto& d = _world->Definitions().Get(_world->GetVoxel(p - glm::vec3(0, 0.5f, 0)).type);
    return !d.isWater && !d.isTree && !d.isLeave && !d.isLog && d.content == 1;
}

} // namespace Voxmire::Client
