/*
 * Builds the running game's voxel world and everything attached to it, then keeps it streaming and
 * its clock moving. Awake chooses the seed, creates the world and the parts that refer to it,
 * registers them as services, installs the hooks and applies the save last. Update starts the
 * world on its first call, around the focus the player has set by then. OnDestroy takes back the
 * registrations, while the parts themselves live until the destructor.
 */
#include "game/World/GameWorld.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Managers/SavePoints.h"
#include "game/World/BlockTemplates.h"
#include "game/World/DayCounter.h"
#include "game/World/FishingTemplates.h"
#include "game/World/GameSession.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/PlantTemplates.h"
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "game/World/PlayerServices.h"
#include "game/World/TreeController.h"
#include "game/World/WorldAudio.h"
#include "game/World/WorldBagHooks.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/storage/DataDir.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/voxel/ItemCatalogue.h"
#include "platform/voxel/VoxelWorldCollider.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldSave.h"
#include "platform/voxel/WorldSounds.h"

namespace World
{
using Engine::Manager::ServiceLocator;

GameWorld::GameWorld(GameSession& session) : _session(session) {}
// Members are destroyed in reverse order of declaration: the trees and the collider, built on the
// world, go before it, and the catalogue the world points to goes after it.
GameWorld::~GameWorld() = default;

// Save writes here directly only when no SavePoints service is registered.
std::filesystem::path GameWorld::SavePath()
{
    return Stage::DataDir::Path() / "world.db";
}

void GameWorld::Awake()
{
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    auto content = Voxel::WorldContent::Load();
    if (!content)
    {
        Stage::Log::Error("the world's content could not be loaded; the world is empty");
        // Empty content still lets the world be built, so the code below can use it without a
        // test.
        content.emplace();
    }
    std::uint64_t seed = _session.Seed();
    // A continued game is the save point continue checked and read: its world, its seed.
    std::shared_ptr<const Voxel::SavedWorld> saved;
    if (data->continueGame && ServiceLocator::ServiceAvailable<Managers::SavePoints>())
        saved = ServiceLocator::GetService<Managers::SavePoints>()->TakeContinued();
    // The save's seed wins over the session's: with session seed 7 and saved seed 42, the terrain
    // is generated from 42 and so matches the saved changes.
    if (saved && saved->point.seed)
        seed = *saved->point.seed;
    else if (data->continueGame)
        Stage::Log::Error("a game is continued without a world save read for it; a world of seed " +
                          std::to_string(seed) + " is generated");
    // Must be set before the content is moved into the world below.
    content->world.seed = seed;

    _world = std::make_unique<Voxel::World>(
        std::move(*content), std::make_unique<TerrainGeneratorMoreVoxels>(), &GetHost().Workers());
    _catalogue = std::make_unique<Voxel::ItemCatalogue>();
    _catalogue->SetVocabulary(MakeItemVocabulary());
    _catalogue->LoadResource();
    // Item definitions find their voxel types by name in the world, so the world has to exist
    // before this step.
    _catalogue->ResolveVoxelTypes([this](std::string_view name)
                                  { return _world->FindVoxelDefinition(name); });
    _world->SetItems(_catalogue.get());
    _sounds = std::make_unique<Voxel::WorldSounds>();
    UseGameAudio(*_sounds);
    _collider = std::make_unique<Voxel::VoxelWorldCollider>(*_world);
    // The tree registry takes the world's tree hooks before a save is read into it.
    _trees = std::make_unique<TreeController>(
        *_world, [host = &GetHost()] { return host->Clock().Now(); }, GetHost().GetRandom());
    _trees->dropItem = [](const std::string& item, const glm::vec3& position)
    {
        const auto name = ParseItemName(item);
        const auto* definition = name ? GetItemDefinitionFromAllItem(*name) : nullptr;
        if (!definition)
        {
            Stage::Log::Warning("a falling leaf's drop \"" + item + "\" names no item");
            return;
        }
        // Looked up when a leaf falls, not now, since the player builds the operations after this
        // Awake. Without them the drop is skipped.
        if (ServiceLocator::ServiceAvailable<WorldOperations>())
            ServiceLocator::GetService<WorldOperations>()->ItemPut(position, *definition, true);
    };
    // Physics receives a plain pointer, so OnDestroy must remove the collider before the
    // destructor frees it.
    if (auto* physics = Stage::PhysicsWorld::Of(&GetHost())) physics->AddStaticCollider(_collider.get());

    // The services are registered before the save is applied, so objects made from it can find the
    // world, as GrowProcess::Start does.
    ServiceLocator::AddService<Voxel::World>(_world.get());
    ServiceLocator::AddService<Voxel::ItemCatalogue>(_catalogue.get());
    ServiceLocator::AddService<Managers::IWorldTimeSource>(this);
    ServiceLocator::AddService<Managers::IWorldSave>(this);
    ServiceLocator::AddService<TreeController>(_trees.get());
    _fishing = std::make_unique<FishingRods>();
    ServiceLocator::AddService<IFishing>(_fishing.get());
    _session.Enter(*this);
    _world->Clock().onMorning = [] { DayCounter::CountDay(); };
    // The generator's creatures (their chance already drawn from the chunk's seeded stream) come
    // through the scene's creatures, within the caps of their kinds.
    _world->SummonMob = [](const std::string& kind, const glm::vec3& position) {
        const auto name = ParseItemName(kind);
        // A kind that names no known item is skipped silently.
        if (!name) return;
        if (auto* creatures = FindPart<ICreatures>()) creatures->SummonMob(*name, position, true);
    };
    _world->onInitialised.Add(Stage::Delegate<void()>::Function(&WorldBagHooks::OnWorldInitialized));

    // Templates and the hook for saved objects are set up before the save is applied, so its rows
    // can be turned into objects.
    RegisterPlantTemplates(*_world, *_catalogue);
    RegisterBlockTemplates();
    _world->CreateSavedObject = [this](const Voxel::SavedObject& object) -> Voxel::ISaveGameObject* {
        // The scene's creatures take the rows of creatures (their registry exists before the world).
        if (auto* creatures = FindPart<ICreatures>())
            if (auto* mob = creatures->CreateSavedMob(object)) return mob;
        // The first maker that returns an object wins: a plant's row is refused by the creatures,
        // then taken here. The block maker comes last, and its result is returned even when null.
        if (auto* plant = CreateSavedPlant(object, GetGameObject().GetScene())) return plant;
        return CreateSavedBlock(object, GetGameObject().GetScene());
    };

    if (saved) Voxel::WorldSave::Apply(*_world, *saved);
    _focus = data->continueGame ? data->homePosition : SpawnPoint();
    // A zero home means none was stored, the same rule GamePlayer::Awake uses to place the player.
    if (data->continueGame && _focus == glm::vec3(0.0f)) _focus = SpawnPoint();
}

// Runs after Awake, which creates the clock. The time comes from the player data, so enabling the
// object again sets the clock back to the value held there.
void GameWorld::OnEnable()
{
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    _world->Clock().SetTimeOfDay(data->timeOfDay);
}

glm::vec3 GameWorld::SpawnPoint() const
{
    // 0.5 is the middle of the column at the origin, which spans 0 to 1; with ground at 64 the
    // result is (0.5, 64, 0.5), at foot level.
    return {0.5f, _world->GetTerrainHeight(0.5f, 0.5f, true), 0.5f};
}

bool GameWorld::IsInitialised() const
{
    return _world && _world->IsInitialised();
}

float GameWorld::CurrentTimeOfDay() const
{
    return _world->Clock().TimeOfDay();
}

void GameWorld::Update()
{
    // Starting waits for the first Update because the player sets the focus in its Awake, which
    // needs this world already built.
    if (!_started)
    {
        _world->Start(_focus);
        _started = true;
    }
    _world->Update(GetHost().Clock().Now(), _focus);
    _world->Clock().Advance(static_cast<float>(GetHost().GetTime().deltaTime));
    _trees->Update();
}

bool GameWorld::Save()
{
    // A failure is logged by the save; the world stays modified in memory for the next one.
    if (ServiceLocator::ServiceAvailable<Managers::SavePoints>())
        return ServiceLocator::GetService<Managers::SavePoints>()->SaveWorld(*_world);
    return Voxel::WorldSave::Save(*_world, SavePath().string()).ok;
}

void GameWorld::OnDestroy()
{
    // The bags live on; the definitions they point to go with the catalogue.
    WorldBagHooks::OnWorldGone();
    if (auto* physics = Stage::PhysicsWorld::Of(&GetHost())) physics->RemoveStaticCollider(_collider.get());
    // Services are removed in the reverse order of their registration.
    ServiceLocator::RemoveService<IFishing>(_fishing.get());
    ServiceLocator::RemoveService<TreeController>(_trees.get());
    ServiceLocator::RemoveService<Managers::IWorldSave>(this);
    ServiceLocator::RemoveService<Managers::IWorldTimeSource>(this);
    ServiceLocator::RemoveService<Voxel::ItemCatalogue>(_catalogue.get());
    // From here on GrowProcess::OnDestroy no longer finds its world registered, and so does not
    // call into it to detach.
    ServiceLocator::RemoveService<Voxel::World>(_world.get());
    _session.Leave(*this);
}

} // namespace World
