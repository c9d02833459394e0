/*
 * Runs the voxel game either in a desktop window or hidden, to take a screenshot. Both ways build
 * a Session, which starts the game, connects the world's chunk events to the renderer and adds a
 * player with a simple hot-bar. In each frame Session's Tick brings the HUD, hand and target up to
 * date first, and then the host steps its systems, the renderer among them. The window is made
 * before the Session and outlives it, because the renderer's GL objects need the window's context.
 */
#include "platform/render/Client.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GameWorld.h"
#include "platform/render/DesktopControls.h"
#include "platform/render/GlWindow.h"
#include "platform/render/PreviewHud.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/VoxelLooks.h"
#include "platform/render/WorldChunkSource.h"
#include "platform/stage/Camera.h"
#include "platform/stage/EventSystem.h"
#include "platform/stage/GameObject.h"
#include "platform/stage/Log.h"
#include "platform/stage/MeshRenderer.h"
#include "platform/stage/PhysicsWorld.h"
#include "platform/stage/Scene.h"
#include "platform/stage/SceneManager.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/ItemCatalogue.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/VoxelWorldCollider.h"
#include "platform/voxel/World.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>

namespace Render
{

namespace
{
// True when the item has icon faces and both the flat and the fence entry are empty. The model
// library is given this function as its test.
bool IsBlockItem(const std::string& item)
{
    SpriteAtlas::BlockFaces faces;
    return VoxelLooks::IconFaces(item, faces) && faces.flat.empty() && faces.fence.empty();
}

// The stand-in hot-bar until the game's player brings its bags: eight slots of
// building blocks, taken from as they are placed.
class StandInBags : public Voxel::IPlayerBags
{
public:
    // An item is known by the address of its definition, so two slots stack only when they point
    // to the same definition. The definitions have to outlive the slots.
    std::array<Voxel::BagSlotView, 8> slots{};

    int HotBarSlotCount() const override { return 8; }
    Voxel::BagSlotView HotBarSlot(int i) const override
    {
        return i >= 0 && i < 8 ? slots[static_cast<std::size_t>(i)] : Voxel::BagSlotView{};
    }
    Voxel::BagSlotView ConsumeOne(int i) override
    {
        if (i < 0 || i >= 8 || slots[static_cast<std::size_t>(i)].IsEmpty()) return {};
        auto& s = slots[static_cast<std::size_t>(i)];
        // The copy is taken before the count drops, because the last unit clears the whole slot,
        // definition included. From a slot of 3 the caller gets 1 and 2 remain.
        Voxel::BagSlotView taken{s.definition, 1.0f, s.durability};
        if ((s.quantity -= 1.0f) <= 0.0f) s = {};
        return taken;
    }
    bool CanAddItem(const Voxel::ItemDefinition& item) const override
    {
        return std::any_of(slots.begin(), slots.end(), [&](const auto& s) {
            return s.IsEmpty() || (s.definition == &item && s.quantity < 64);
        });
    }
    float PickUpItem(const Voxel::ItemDefinition& item, float quantity) override { return AddItems(item, quantity); }
    float AddItems(const Voxel::ItemDefinition& item, float quantity) override
    {
        // The first pass tops up stacks of the same item and the second opens empty slots, so an
        // item does not spread while a stack has room. With 60 in a slot, adding 10 puts 4 there
        // and 6 in the first empty slot.
        for (int pass = 0; pass < 2 && quantity > 0; ++pass)
            for (auto& s : slots)
            {
                if (pass == 0 && s.definition != &item) continue;
                if (pass == 1 && !s.IsEmpty()) continue;
                if (s.IsEmpty()) s = {&item, 0.0f, 0.0f};
                const float take = std::min(quantity, 64.0f - s.quantity);
                s.quantity += take;
                quantity -= take;
                if (quantity <= 0) break;
            }
        // What did not fit goes back to the caller; 0 means that everything was taken.
        return quantity;
    }
};

std::filesystem::path FreshDataDir()
{
    const auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 1000; ++i)
    {
        auto dir = base / ("voxmire-shot-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007) +
                           "-" + std::to_string(i));
        // The call is true only if it made the directory itself, so a name that is already taken
        // is passed over and the next number tried.
        if (std::filesystem::create_directory(dir)) return dir;
    }
    return base / "voxmire-shot";
}

// One run of the client: the game, the renderer over its world, and the pieces the
// game does not have yet.
class Session
{
public:
    Session(Voxmire::GameOptions options) : _app(std::move(options)), _events(_app.Host()) {}
    ~Session()
    {
        // The physics world and the host were handed bare pointers to the collider and the
        // renderer, so both are taken out here, before the members are destroyed.
        if (_physics && _collider) _physics->RemoveStaticCollider(_collider.get());
        if (_renderer) _app.Host().RemoveSystem(_renderer.get());
        // The scenes go before the systems their objects use.
        _app.Host().Scenes().UnloadAll();
    }

    Stage::Host& Host() { return _app.Host(); }
    Voxmire::GameApp& App() { return _app; }
    SceneRenderer& Renderer() { return *_renderer; }
    Stage::EventSystem& Events() { return _events; }
    Voxel::InputController& Input() { return *Voxel::InputController::Of(&Host()); }
    PreviewHud* Hud() { return _hud.get(); }
    Voxel::World* World() { return _world; }

    // Returns false when the world, the font or the renderer does not start. World() is null until
    // the game has started, and Renderer() may be used only after a true result.
    bool Start(bool continueGame, std::uint64_t seed, bool hud, bool showcase)
    {
        // Systems the player needs, unless the game made its own.
        if (Stage::PhysicsWorld::Of(&Host()) == nullptr) _physics = std::make_unique<Stage::PhysicsWorld>(Host());
        if (Voxel::InputController::Of(&Host()) == nullptr) _input = std::make_unique<Voxel::InputController>(Host());
        if (continueGame)
            _app.Continue();
        else
            _app.NewGame(seed);
        auto* game = ::World::GameWorld::Instance();
        if (game == nullptr || !game->IsInitialised())
        {
            std::fprintf(stderr, "voxmire: the world did not start\n");
            return false;
        }
        _world = &game->GetWorld();

        if (!_font.Load()) return false;
        // The tiles and looks come from the world's definitions, so the game has to be started
        // first. The renderer is then made from the filled tables.
        WorldChunkSource::BuildLooks(_world->Definitions(), _tiles, _looks);
        _source = std::make_unique<WorldChunkSource>(*_world);
        _renderer = std::make_unique<SceneRenderer>(Host(), _events, _tiles, _sprites, _looks, _models, _font);
        if (!_renderer->Init()) return false;
        _renderer->SetVisibleDistance(_world->VisibleDistance());
        _renderer->SetSource(_source.get());
        _renderer->SetClock([this] { return _world->Clock().TimeOfDay(); });
        // Light levels run from 0 to 15 and the models take 0 to 1, so a level of 3 becomes 0.2.
        _renderer->SetLightProbe([this](glm::vec3 p) {
            const Voxel::VoxelCell c = _world->GetVoxel(p);
            return ModelLight{static_cast<float>(c.Sun()) / 15.0f, static_cast<float>(c.Point()) / 15.0f};
        });
        Host().AddSystem(_renderer.get());

        // The world tells what to remesh; everything loaded so far is asked for now.
        _world->onChunkLoaded.Add(Stage::Delegate<void(const Voxel::ChunkCoord&)>::Make(
            this, &_loadedKey, [this](const Voxel::ChunkCoord& c) { _source->RequestAround(_renderer->Meshes(), {c.x, c.y, c.z}, false); }));
        // A chunk is meshed together with a one-cell border of its neighbours, so an edit at its
        // edge can change their faces and light too. That is why the request goes out around the
        // chunk.
        _world->onChunkChanged.Add(Stage::Delegate<void(const Voxel::ChunkCoord&)>::Make(
            this, &_changedKey, [this](const Voxel::ChunkCoord& c) { _source->RequestAround(_renderer->Meshes(), {c.x, c.y, c.z}, true); }));
        _world->onChunkDropped.Add(Stage::Delegate<void(const Voxel::ChunkCoord&)>::Make(
            this, &_droppedKey, [this](const Voxel::ChunkCoord& c) { _renderer->Chunks().Remove({c.x, c.y, c.z}); }));
        _world->onVoxelDestroyed.Add(Stage::Delegate<void(const Voxel::ChunkCoord&, int, Voxel::VoxelType)>::Make(
            this, &_destroyedKey, [this](const Voxel::ChunkCoord& c, int index, Voxel::VoxelType type) {
                _renderer->Effects().Burst(Voxel::World::GetVoxelCenter(c, index), AverageColour(type), 18);
            }));
        // These chunks were loaded while the game started, before the handlers above were added,
        // so no event will come for them.
        for (const auto& chunk : AllChunks()) _renderer->Meshes().Request({chunk.x, chunk.y, chunk.z});

        AddPlayer();
        if (showcase) AddShowcase();
        if (hud)
        {
            _hud = std::make_unique<PreviewHud>(Host().Scenes().ActiveScene(), Input());
            _hud->SetHealth(17);
        }
        return true;
    }

    // Every frame before the host's: the HUD and hand follow the player, the showcase lives.
    void Tick(float dt)
    {
        for (auto& w : _walkers) Walk(w, dt);
        if (_controller)
        {
            // The list is built anew each frame, so the bags need not report changes. Quantities
            // are cut to whole numbers: 2.5 shows as 2.
            std::vector<HotbarSlot> slots;
            for (int i = 0; i < _bags.HotBarSlotCount(); ++i)
            {
                const auto s = _bags.HotBarSlot(i);
                slots.push_back(s.IsEmpty() ? HotbarSlot{} : HotbarSlot{IconOf(*s.definition), static_cast<int>(s.quantity)});
            }
            if (_hud)
            {
                _hud->SetHotbar(slots);
                _hud->SetSelected(_player.GetSelectedItemIndex());
                // Coins and the day come from a service that may not be there. Without it the
                // clock shows day 1 and the coins are left alone.
                if (Engine::Manager::ServiceLocator::ServiceAvailable<Managers::ManagerData>())
                {
                    const auto* data = Engine::Manager::ServiceLocator::GetService<Managers::ManagerData>();
                    _hud->SetCoins(data->coin);
                    _hud->SetClock(data->day, _world->Clock().TimeOfDay());
                }
                else
                    _hud->SetClock(1, _world->Clock().TimeOfDay());
            }
            UpdateHand(dt);
            UpdateTarget(dt);
        }
    }

    void Select(int slot) { _player.SetSelectedItemIndex(slot); }
    void Scroll(int steps)
    {
        const int n = _bags.HotBarSlotCount();
        // A remainder in C++ keeps the sign, so n is added and the remainder taken again. With 8
        // slots, one step back from 0 gives -1, then 7; one step on from 7 gives 0. A negative
        // selection counts as slot 0.
        Select(((std::max(0, _player.GetSelectedItemIndex()) + steps) % n + n) % n);
    }
    void ToggleView()
    {
        _third = !_third;
        // The position is relative to the player: 4 behind and 1.2 up in third person, 0.8 up in
        // first person.
        if (auto* cam = _controller ? _controller->MainCamera() : nullptr)
            cam->GetTransform().localPosition = _third ? glm::vec3(0.0f, 1.2f, -4.0f) : glm::vec3(0.0f, 0.8f, 0.0f);
        // The body is shown only in third person, since in first person the camera sits inside it.
        // The hand models follow at the next UpdateHand.
        if (_body) _body->SetEnabled(_third);
    }
    void ToggleBag()
    {
        if (_hud) _hud->ToggleBag();
    }

    // Torches in the world ahead (a screenshot's throw-away world only: they are real edits).
    void PlaceTorches()
    {
        const Voxel::VoxelType torch = _world->Definitions().TypeOf("torch");
        // A world without a torch type gets no torches.
        if (torch == Voxel::AirVoxel) return;
        const glm::vec3 spawn = ::World::GameWorld::Instance()->SpawnPoint();
        // Each pair is a distance forward and to the side, turned by the showcase yaw below. At
        // yaw 0, {5, -1} would be 5 along z and -1 along x from the spawn point.
        const float spots[][2] = {{5, -1}, {9, 2}, {12, -3}, {3, 3}};
        for (const auto& t : spots)
        {
            const float yaw = glm::radians(ShowcaseYaw);
            glm::vec3 p = spawn + glm::vec3(std::sin(yaw) * t[0] + std::cos(yaw) * t[1], 0, std::cos(yaw) * t[0] - std::sin(yaw) * t[1]);
            p.y = _world->GetTerrainHeight(p.x, p.z, true);
            // p.y is the top of the ground, right on the border of two cells. Half a block up
            // lands in the cell above the ground, while OpenGround looks half a block down.
            if (OpenGround(p)) _world->PlaceVoxel(Voxel::WorldCell(p + glm::vec3(0, 0.5f, 0)), torch);
        }
    }

    // The first view of a screenshot: level, across the land.
    void Face(float yawDegrees, float pitchDegrees)
    {
        if (!_controller) return;
        const glm::vec3 eye = _controller->GetTransform().Position();
        const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
        // A positive pitch looks down. The target is raised by 0.8, the height of the first-person
        // camera above the player's position, so the angles count from the eye and not from the
        // body's middle.
        _controller->LookAt(eye + glm::vec3(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)) * 10.0f +
                            glm::vec3(0, 0.8f, 0));
    }

private:
    // The scene owns the object. A heading of zero marks one that stands still and is only
    // animated.
    struct Walker
    {
        Stage::GameObject* object;
        glm::vec3 heading;
    };

    std::vector<glm::ivec3> AllChunks() const
    {
        std::vector<glm::ivec3> out;
        // One chunk more than the visible distance on each side: a distance of 8 searches 19 by 19
        // columns around the focus.
        const int d = _world->VisibleDistance() + 1;
        const glm::ivec3 centre = Voxel::ChunkOfCell(Voxel::WorldCell(::World::GameWorld::Instance()->Focus()));
        const auto& range = _world->Content().world;
        // maxHeight is the first height outside the world, hence the -1: heights 0 to 128 give
        // layers 0 to 7, where 128 itself would add layer 8. The division rounds down, so negative
        // heights find their layer too.
        for (int y = Voxel::FloorDiv16(range.minHeight); y <= Voxel::FloorDiv16(range.maxHeight - 1); ++y)
            for (int z = centre.z - d; z <= centre.z + d; ++z)
                for (int x = centre.x - d; x <= centre.x + d; ++x)
                    if (_world->FindChunk({x, y, z})) out.push_back({x, y, z});
        return out;
    }

    Stage::Color AverageColour(Voxel::VoxelType type) const
    {
        // The side tile stands for the whole block.
        const Bitmap tile = _tiles.TileBitmap(_looks.Get(type).side);
        float r = 0, g = 0, b = 0, n = 0;
        for (int y = 0; y < tile.Height(); ++y)
            for (int x = 0; x < tile.Width(); ++x)
                if (tile.Get(x, y).a > 0)
                {
                    r += tile.Get(x, y).r;
                    g += tile.Get(x, y).g;
                    b += tile.Get(x, y).b;
                    // Counting 255 for each pixel makes the division below give the mean and scale
                    // it to 0 to 1 at once: two pixels with red 255 and 0 give 255 / 510 = 0.5.
                    // Clear pixels are left out, and a tile with nothing else gives white.
                    n += 255.0f;
                }
        return n > 0 ? Stage::Color{r / n, g / n, b / n, 1} : Stage::Color::White();
    }

    // The hot-bar icon and the model in hand both take their name from here, so they stay in step.
    // Items without an icon use their voxel type's name.
    std::string IconOf(const Voxel::ItemDefinition& d) const { return d.icon.empty() ? d.voxelTypeName : d.icon; }

    // Needs _world. The controller set here is what lets Tick, Face and ToggleView do their work
    // on the player.
    void AddPlayer()
    {
        auto& scene = Host().Scenes().ActiveScene();
        _collider = std::make_unique<Voxel::VoxelWorldCollider>(*_world);
        if (auto* physics = Stage::PhysicsWorld::Of(&Host())) physics->AddStaticCollider(_collider.get());
        _physics = _physics ? std::move(_physics) : nullptr;

        // A starting hot-bar of building blocks (the game's bags take over once its player exists).
        if (const auto* items = _world->Items())
        {
            // The order here is the order of the slots, as each full stack of 64 takes one. A name
            // that the catalogue lacks is passed over, and the next one moves up.
            const char* kit[] = {"grass_block", "cobblestone", "oak_planks", "oak_log", "glass", "torch", "sand", "stone"};
            for (const char* name : kit)
                if (auto number = items->FindItemName(name))
                    if (const auto* def = items->GetItemDefinition(*number)) _bags.AddItems(*def, 64);
        }
        _player.SetSelectedItemIndex(0);

        auto* o = scene.CreateObject("Player");
        o->tag = "Player";
        const glm::vec3 spawn = ::World::GameWorld::Instance()->SpawnPoint();
        // The player's position is the middle of the body, 0.9 above the feet. The body model
        // below is moved down by the same 0.9, so its feet meet the spawn point; change both
        // together.
        o->GetTransform().localPosition = spawn + glm::vec3(0, 0.9f, 0);
        _controller = o->AddComponent<Voxel::FirstPersonController>();
        _controller->Init(*_world, _player);
        _player.SetBody(&o->GetTransform());
        // The controller may already have given its camera object a Camera, so one is added only
        // where there is none.
        if (auto* cam = _controller->MainCamera(); cam && !cam->GetComponent<Stage::Camera>())
            cam->AddComponent<Stage::Camera>()->fieldOfView = 70.0f;
        // As a child of the camera the hand turns with the view and keeps its place on the screen,
        // to the right, low and in front.
        auto* hand = scene.CreateObject("Hand", &_controller->MainCamera()->GetTransform());
        hand->GetTransform().localPosition = {0.62f, -0.5f, 0.95f};
        hand->GetTransform().localScale = glm::vec3(0.45f);
        _hand = hand->AddComponent<Stage::MeshRenderer>();
        auto* body = scene.CreateObject("Body", &o->GetTransform());
        body->GetTransform().localPosition = {0, -0.9f, 0};
        _body = body->AddComponent<Stage::MeshRenderer>("player");
        _body->SetEnabled(false);
        // The item in hand as others see it: at the right hand, held forward.
        auto* held = scene.CreateObject("HandThird", &body->GetTransform());
        held->GetTransform().localPosition = {0.4f, 0.75f, 0.25f};
        held->GetTransform().localScale = glm::vec3(0.8f);
        _heldThird = held->AddComponent<Stage::MeshRenderer>();
        _heldThird->SetEnabled(false);
    }

    void UpdateHand(float dt)
    {
        const auto slot = _player.GetSelectedItem();
        // At most one of the two models shows: this one in first person, the other on the body in
        // third person, and neither when the slot is empty.
        _hand->SetEnabled(!_third && !slot.IsEmpty());
        _heldThird->SetEnabled(_third && !slot.IsEmpty());
        if (!slot.IsEmpty())
        {
            _hand->SetModel("item:" + IconOf(*slot.definition));
            _heldThird->SetModel("item:" + IconOf(*slot.definition));
        }
        // The time counts only while hitting and starts again from 0, so each swing begins at the
        // rest pose. The sine makes about 2.2 swings a second, 25 degrees to either side.
        _swing = _controller->IsFiring() ? _swing + dt : 0.0f;
        const float swing = _controller->IsFiring() ? std::sin(_swing * 14.0f) * 25.0f : 0.0f;
        _hand->GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(-10.0f - swing, -20.0f, 0)));
        // Only horizontal speed counts, so a jump or fall on the spot is not walking.
        const bool walking = glm::length(glm::vec2(_controller->Velocity().x, _controller->Velocity().z)) > 0.5f;
        if ((_body->AnimationState() == "Walk") != walking) _body->SetAnimationState(walking ? "Walk" : "Idle");
        _body->SetAnimationTime(_body->AnimationTime() + dt);
        // The head takes over just part of the view's pitch: 50 becomes 30.
        _body->SetPartRotation("head", {_controller->Pitch() * 0.6f, 0, 0});
    }

    // The crosshair's block, and how far holding hit has broken it (the world keeps the
    // damage itself; the client follows the same count: hits of the hit delay, each the
    // player's block damage, against the voxel's resistance).
    void UpdateTarget(float dt)
    {
        const auto& hit = _controller->Crosshair();
        // A block beyond the hit range is treated like no block at all: the outline goes and the
        // progress is forgotten.
        if (!hit.hit || !hit.IsVoxel() || hit.distance > _controller->HitRange())
        {
            _renderer->SetTarget(std::nullopt);
            _breaking.reset();
            return;
        }
        // Looking at another cell starts from zero. An empty _breaking differs from any cell, so
        // coming back from no target does too.
        if (_breaking != hit.cell) _broken = 0;
        _breaking = hit.cell;
        if (_controller->IsFiring())
        {
            const auto& d = _world->Definitions().Get(hit.voxelType);
            // With a damage of 2 and a delay of 0.5 this is 4 points a second, so a resistance of
            // 8 takes 2 seconds. The lower limit on the delay prevents a division by zero.
            const float perSecond = static_cast<float>(_player.GetHitDamage()) / std::max(0.05f, _player.hitDelay);
            // Blocks with a resistance of 0 or 255 show no progress, however long they are hit.
            if (d.resistancePoints > 0 && d.resistancePoints < 255)
                _broken = std::min(1.0f, _broken + dt * perSecond / static_cast<float>(d.resistancePoints));
        }
        else
            _broken = 0;
        _renderer->SetTarget(hit.cell, _broken);
    }

    void AddShowcase()
    {
        const glm::vec3 spawn = ::World::GameWorld::Instance()->SpawnPoint();
        const struct
        {
            const char* model;
            float forward, side;
            float yaw;
            const char* state;
        } things[] = {
            {"pig", 6, -2, -120, "Walk"},      {"pig", 8, 0.5f, 60, "Idle"},         {"chicken", 5, 1.5f, 190, "Walk"},
            {"chicken", 6.5f, 2.5f, 250, "Idle"}, {"cow", 11, -4, -80, "Walk"},      {"sheep", 10, 4, 200, "Idle"},
            {"zombie", 15, -1, 200, "Walk"},   {"skeleton", 17, 3, 230, "Idle"},    {"sheep", 13, 7, 100, "Walk"},
            {"chest", 7, 3.5f, 200, "Idle"},   {"crafting_table", 7.5f, 5, 180, "Idle"},
            {"furnace", 8, 6.5f, 180, "Idle"}, {"oak_door", 9, -6, 180, "Idle"},    {"torch", 4, -2, 0, "Idle"},
            {"wheat_7", 6, -4, 0, "Idle"},     {"wheat_5", 6, -5, 0, "Idle"},       {"wheat_3", 6, -6, 0, "Idle"},
        };
        for (const auto& t : things)
        {
            // The same turn as in PlaceTorches: forward runs along the showcase yaw and side at
            // right angles to it, so the scene lies where the screenshot looks.
            glm::vec3 p = spawn + glm::vec3(std::sin(glm::radians(ShowcaseYaw)) * t.forward + std::cos(glm::radians(ShowcaseYaw)) * t.side, 0,
                                            std::cos(glm::radians(ShowcaseYaw)) * t.forward - std::sin(glm::radians(ShowcaseYaw)) * t.side);
            // Moves the object to the middle of its cell. Rounding down also works below zero:
            // -0.3 goes to -1 and then to -0.5.
            p.x = std::floor(p.x) + 0.5f;
            p.z = std::floor(p.z) + 0.5f;
            p.y = _world->GetTerrainHeight(p.x, p.z, true);
            // The land differs with the seed, so an object whose place is water or a tree is left
            // out.
            if (!OpenGround(p)) continue;
            auto* o = Host().Scenes().ActiveScene().CreateObject(std::string("Showcase ") + t.model);
            o->GetTransform().localPosition = p;
            o->GetTransform().localRotation = glm::angleAxis(glm::radians(t.yaw + ShowcaseYaw), glm::vec3(0, 1, 0));
            auto* r = o->AddComponent<Stage::MeshRenderer>(t.model);
            // The start time depends on the distance, so two of a kind do not move in step: the
            // pigs at 6 and 8 start at 2.22 and 2.96.
            r->SetAnimationState(t.state, t.forward * 0.37f);
            const float a = glm::radians(t.yaw + ShowcaseYaw);
            // The heading is the model's forward axis, z, turned by the same angle as its
            // rotation, so it walks the way it faces.
            _walkers.push_back({o, std::string_view(t.state) == "Walk" ? glm::vec3(std::sin(a), 0, std::cos(a)) : glm::vec3(0.0f)});
        }
    }

    // Dry ground under the open sky: not water, not a tree's crown.
    bool OpenGround(const glm::vec3& p) const
    {
        // p has to lie on the surface of the ground; half a block below it is the top block.
        const auto& d = _world->Definitions().Get(_world->GetVoxel(p - glm::vec3(0, 0.5f, 0)).type);
        return !d.isWater && !d.isTree && !d.isLeave && !d.isLog && d.content == 1;
    }

    void Walk(Walker& w, float dt)
    {
        auto* r = w.object->GetComponent<Stage::MeshRenderer>();
        // The animation runs on before the check below, so those that stand still move as well.
        r->SetAnimationTime(r->AnimationTime() + dt);
        if (w.heading == glm::vec3(0.0f)) return;
        glm::vec3 p = w.object->GetTransform().localPosition + w.heading * (dt * 0.8f);
        const float ground = _world->GetTerrainHeight(p.x, p.z, true);
        // A step of one block up or down is allowed, with a little room for rounding. The new
        // ground is checked before the position is stored, so a walker that turns stays where it
        // was for this frame.
        if (std::abs(ground - p.y) > 1.01f || !OpenGround({p.x, ground, p.z}))
        {
            w.heading = -w.heading; // back from cliffs and water
            // Heading and rotation are turned together; otherwise the walker would go backwards.
            w.object->GetTransform().localRotation *= glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
            return;
        }
        p.y = ground;
        w.object->GetTransform().localPosition = p;
    }

public:
    static constexpr float ShowcaseYaw = 28.0f;

private:
    // The order of these members matters. _events is built from _app's host, _sprites from _tiles
    // and _player from _bags, so each comes after what it needs. Destruction runs the other way,
    // so the renderer goes before the source, font, models, looks and tiles it was given.
    Voxmire::GameApp _app;
    Stage::EventSystem _events;
    std::unique_ptr<Stage::PhysicsWorld> _physics;
    std::unique_ptr<Voxel::InputController> _input;
    // Belongs to the game, not to the Session; null until Start has the world running.
    Voxel::World* _world = nullptr;
    TextureAtlas _tiles;
    VoxelLookTable _looks;
    SpriteAtlas _sprites{_tiles, &VoxelLooks::IconFaces};
    ModelLibrary _models{&IsBlockItem};
    Font _font;
    std::unique_ptr<WorldChunkSource> _source;
    std::unique_ptr<Voxel::VoxelWorldCollider> _collider;
    std::unique_ptr<SceneRenderer> _renderer;
    StandInBags _bags;
    Voxel::VoxelPlayer _player{&_bags};
    Voxel::FirstPersonController* _controller = nullptr;
    Stage::MeshRenderer* _hand = nullptr;
    Stage::MeshRenderer* _body = nullptr;
    Stage::MeshRenderer* _heldThird = nullptr;
    std::unique_ptr<PreviewHud> _hud;
    std::vector<Walker> _walkers;
    // The cell that _broken counts for; empty when nothing in reach is targeted.
    std::optional<glm::ivec3> _breaking;
    float _broken = 0, _swing = 0;
    bool _third = false;
    // Only the addresses of these are used, as a separate key for each subscription, so they have
    // to be four different variables.
    char _loadedKey = 0, _changedKey = 0, _droppedKey = 0, _destroyedKey = 0;
};

// w and h may be overwritten even when the result is false. A caller that goes on after a failure
// has to pass variables of its own, as RunClient does.
bool ParseSize(const char* text, int& w, int& h)
{
    return std::sscanf(text, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}
} // namespace

// The result tells whether a screenshot was asked for, but a bad option also returns true, with
// error set, even if --screenshot has not been seen. The caller has to look at error before it
// uses out. Unknown options are passed over.
bool ParseScreenshot(int argc, char** argv, ScreenshotOptions& out, std::string& error)
{
    bool wanted = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        // Reads the next argument and moves i past it. The whole text has to be a number within lo
        // and hi, so 12x is refused. The value is then cast to the field's type, which cuts 2.7
        // frames to 2. The seed's limit of 9.0e15 lies below 2 to the power of 53, so a double
        // holds each whole seed up to it exactly.
        auto number = [&](auto& into, double lo, double hi) {
            if (!hasValue)
            {
                error = std::string(a) + " needs a value";
                return false;
            }
            char* end = nullptr;
            const double v = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || v < lo || v > hi)
            {
                error = std::string("bad value for ") + std::string(a) + ": " + argv[i];
                return false;
            }
            into = static_cast<std::remove_reference_t<decltype(into)>>(v);
            return true;
        };
        if (a == "--screenshot")
        {
            wanted = true;
            if (!hasValue)
            {
                error = "--screenshot needs a file";
                return true;
            }
            out.path = argv[++i];
        }
        else if (a == "--frames") { if (!number(out.frames, 1, 100000)) return true; }
        else if (a == "--seed") { if (!number(out.seed, 0, 9.0e15)) return true; }
        else if (a == "--hour") { if (!number(out.hour, 0, 24)) return true; }
        else if (a == "--size")
        {
            if (!hasValue || !ParseSize(argv[++i], out.width, out.height))
            {
                error = "--size needs WIDTHxHEIGHT";
                return true;
            }
        }
        else if (a == "--bag") out.bag = true;
        else if (a == "--third") out.thirdPerson = true;
        else if (a == "--no-hud") out.hud = false;
        else if (a == "--no-showcase") out.showcase = false;
    }
    return wanted;
}

// A shorter form; all other options keep their defaults.
int RunScreenshot(const std::string& path, int frames, std::uint64_t seed)
{
    ScreenshotOptions o;
    o.path = path;
    o.frames = frames;
    o.seed = seed;
    return RunScreenshot(o);
}

// window is declared before session and is therefore destroyed after it, so the GL context is
// still there when the session's renderer goes.
struct OffscreenRun::Parts
{
    explicit Parts(const WindowOptions& wo) : window(wo) {}
    GlWindow window;
    Voxmire::GameOptions game;
    bool ownDir = false;
    std::unique_ptr<Session> session;
    ScreenshotOptions options;
    std::string error;
    int frames = 0;
};

OffscreenRun::OffscreenRun(const ScreenshotOptions& options)
{
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = false;
    wo.hidden = true;
    _parts = std::make_unique<Parts>(wo);
    _parts->options = options;
    if (!_parts->window.Ok())
    {
        // The session stays null after a failure, which is what Ok() reports. Frame, Stats and the
        // like use the session without a check, so they may be called only when Ok() is true.
        _parts->error = _parts->window.Error();
        return;
    }
    _parts->game.manualClock = true;
    _parts->ownDir = options.dataDir.empty();
    _parts->game.dataDir = _parts->ownDir ? FreshDataDir() : std::filesystem::path(options.dataDir);
    // The session gets a copy of the options; the ones kept here tell the destructor which
    // directory to remove.
    _parts->session = std::make_unique<Session>(_parts->game);
    Session& s = *_parts->session;
    if (!s.Start(false, options.seed, options.hud, options.showcase))
    {
        _parts->error = "the renderer could not start";
        _parts->session.reset();
        return;
    }
    // Only possible after Start, since there is no world before it.
    s.World()->Clock().SetTimeOfDay(options.hour);
    if (options.showcase) s.PlaceTorches();
    s.Face(Session::ShowcaseYaw, 10.0f);
    s.Renderer().SetMeshBudget(1 << 20);
    s.Renderer().SetViewport(_parts->window.Width(), _parts->window.Height());
    if (s.Hud() && options.bag) s.Hud()->ToggleBag();
    if (options.thirdPerson) s.ToggleView();
    s.Renderer().SetCrosshair(!options.bag);
}

OffscreenRun::~OffscreenRun()
{
    if (!_parts) return;
    // The session goes first, so the game is finished with its files before their directory is
    // removed.
    _parts->session.reset();
    // Only a directory picked here is deleted; one named by the caller stays. Errors go into a
    // variable, because a destructor must not throw.
    if (_parts->ownDir)
    {
        std::error_code ignored;
        std::filesystem::remove_all(_parts->game.dataDir, ignored);
    }
}

bool OffscreenRun::Ok() const { return _parts->session != nullptr; }
const std::string& OffscreenRun::Error() const { return _parts->error; }

double OffscreenRun::Frame()
{
    Session& s = *_parts->session;
    // The swap waits until the next frame begins, so after the last one the picture is still in
    // the back buffer, whose contents are undefined after a swap. It also falls outside the
    // measured time.
    if (_parts->frames++ > 0) _parts->window.Swap();
    const auto t0 = std::chrono::steady_clock::now();
    s.Tick(1.0f / 60.0f);
    s.World()->Clock().SetTimeOfDay(_parts->options.hour); // the picture is of that hour
    // The step is fixed, so the game time in the picture depends on the number of frames and not
    // on the speed of the machine.
    s.Host().Step(1.0 / 60.0);
    // GL calls may return before the work is done; waiting here puts the drawing itself into the
    // measured time.
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

Bitmap OffscreenRun::Picture() const { return _parts->window.ReadPixels(); }
const FrameStats& OffscreenRun::Stats() const { return _parts->session->Renderer().Stats(); }
int OffscreenRun::VisibleDistance() const { return _parts->session->Renderer().VisibleDistance(); }
std::string OffscreenRun::RendererName() const { return _parts->window.RendererName(); }

// Gives the process's exit code: 2 when no file is named, 1 when the run or the writing fails, 0
// when the picture is written.
int RunScreenshot(const ScreenshotOptions& options)
{
    if (options.path.empty())
    {
        std::fprintf(stderr, "voxmire: --screenshot needs a file\n");
        return 2;
    }
    OffscreenRun run(options);
    if (!run.Ok())
    {
        std::fprintf(stderr, "voxmire: %s\n", run.Error().c_str());
        return 1;
    }
    std::vector<double> frameMs;
    for (int i = 0; i < options.frames; ++i) frameMs.push_back(run.Frame());
    if (!run.Picture().WritePng(options.path))
    {
        std::fprintf(stderr, "voxmire: could not write %s\n", options.path.c_str());
        return 1;
    }
    // The first frames upload the whole area; the frame time is what follows.
    std::vector<double> steady(frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 3), frameMs.end());
    // The first third of the frames is already gone: of 30 frames 20 remain, and the median is the
    // eleventh in order. A median is not moved by a few slow frames.
    std::sort(steady.begin(), steady.end());
    const double median = steady.empty() ? 0 : steady[steady.size() / 2];
    const auto& st = run.Stats();
    std::printf("screenshot %s: %dx%d, %d frames, frame time median %.1f ms (visible distance %d, %zu chunks "
                "meshed, %zu quads, %d chunks drawn), renderer %s\n",
                options.path.c_str(), options.width, options.height, options.frames, median, run.VisibleDistance(),
                st.chunksLoaded, st.quads, st.chunksDrawn, run.RendererName().c_str());
    return 0;
}

int RunClient(int argc, char** argv)
{
    ClientOptions o;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view a = argv[i];
        // Text that is not a number gives 0, which the other RunClient takes as no seed given. An
        // option at the very end without its value is passed over.
        if (a == "--seed" && i + 1 < argc) o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--new") o.newGame = true;
        else if (a == "--hour" && i + 1 < argc) o.hour = std::clamp(static_cast<float>(std::atof(argv[++i])), 0.0f, 24.0f);
        else if (a == "--size" && i + 1 < argc)
        {
            int w = 0, h = 0;
            if (ParseSize(argv[++i], w, h))
            {
                o.width = w;
                o.height = h;
            }
        }
        else if (a == "--no-vsync") o.vsync = false;
        else if (a == "--no-showcase") o.showcase = false;
    }
    return RunClient(o);
}

int RunClient(const ClientOptions& options)
{
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = options.vsync;
    // Declared before the session, so that it is destroyed after it on each way out of this
    // function.
    GlWindow window(wo);
    if (!window.Ok())
    {
        std::fprintf(stderr, "voxmire: %s\n", window.Error().c_str());
        return 1;
    }
    Voxmire::GameOptions game;
    game.manualClock = false;
    game.dataDir = options.dataDir;
    Session s(game);
    // Without a save there is nothing to continue, so a first start makes a new world even without
    // --new.
    const bool continueGame = !options.newGame && std::filesystem::exists(::World::GameWorld::SavePath());
    // A seed of 0 means one from the clock, between 0 and 999999. It has no effect when a saved
    // game continues.
    const std::uint64_t seed = options.seed != 0 ? options.seed
                                                 : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000;
    if (!s.Start(continueGame, seed, true, options.showcase))
    {
        std::fprintf(stderr, "voxmire: the renderer could not start\n");
        return 1;
    }
    // A negative hour leaves the world's clock as it is.
    if (options.hour >= 0) s.World()->Clock().SetTimeOfDay(options.hour);
    DesktopControls controls(window, s.Events(), s.Input());
    controls.onSelectSlot = [&](int slot) { s.Select(slot); };
    controls.onScroll = [&](int steps) { s.Scroll(steps); };
    controls.onBag = [&] { s.ToggleBag(); };
    controls.onView = [&] { s.ToggleView(); };
    SDL_StartTextInput();
    bool running = true, focused = true;
    auto last = std::chrono::steady_clock::now();
    double statusTimer = 0;
    int frames = 0;
    while (running)
    {
        window.PollEvents([&](const SDL_Event& e) {
            if (e.type == SDL_QUIT)
            {
                // Closing the window is leaving the app: focus goes first, so the world
                // saves as it does when a phone sends the game away, then quit.
                if (focused) s.App().Focus(false);
                s.App().Quit();
                running = false;
                return;
            }
            if (e.type == SDL_WINDOWEVENT)
            {
                switch (e.window.event)
                {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    // A key let go while another window has the focus is not reported here, so all
                    // that is held is released now; otherwise the player would walk on.
                    controls.Release();
                    s.Input().ReleaseAll();
                    s.App().Focus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused = true;
                    s.App().Focus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: s.App().Pause(true); break;
                case SDL_WINDOWEVENT_RESTORED: s.App().Pause(false); break;
                default: break;
                }
                return;
            }
            controls.Handle(e);
        });
        // The game has been told to quit, so no further frame may run.
        if (!running) break;
        const auto now = std::chrono::steady_clock::now();
        // The limit keeps a long stall, such as a dragged window, from becoming one huge step:
        // after 3 seconds the walkers and the hand move on by 0.25.
        const float dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
        last = now;
        s.Input().SetScreenSize({static_cast<float>(window.Width()), static_cast<float>(window.Height())});
        s.Renderer().SetViewport(window.Width(), window.Height());
        s.Renderer().SetFrameSeconds(dt);
        // The crosshair goes while the bag is open. Without a HUD there is no bag, and it stays.
        s.Renderer().SetCrosshair(!s.Hud() || !s.Hud()->BagOpen());
        s.Tick(dt);
        s.Host().RunFrame();
        window.Swap();
        ++frames;
        statusTimer += dt;
        // The rate is averaged over at least half a second so that it can be read: 30 frames in
        // 0.5 seconds show as 60 fps.
        if (statusTimer >= 0.5)
        {
            const auto& st = s.Renderer().Stats();
            char line[160];
            std::snprintf(line, sizeof line, "%.0f fps  %zu chunks  %d drawn  %zu quads", frames / statusTimer,
                          st.chunksLoaded, st.chunksDrawn, st.quads);
            s.Renderer().SetStatus(line);
            statusTimer = 0;
            frames = 0;
        }
    }
    SDL_StopTextInput();
    return 0;
}

} // namespace Render
