#include "game/World/GameWorld.h"

#include "game/Engine/Entities/Entity.h"
#include "game/Engine/Manager/ManagerInitialize.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/GameStateHooks.h"
#include "game/Managers/ManagerData.h"
#include "game/World/DayCounter.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "game/World/WorldBagHooks.h"
#include "game/World/WorldJobRunner.h"
#include "platform/stage/storage/DataDir.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/voxel/ItemCatalogue.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/voxel/VoxelWorldCollider.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldSounds.h"
#include "platform/voxel/WorldSaveInfo.h"

namespace World
{
using Engine::Manager::ServiceLocator;

GameWorld::GameWorld() = default;
GameWorld::~GameWorld() = default;

std::filesystem::path GameWorld::SavePath() { return Stage::DataDir::Path() / "world.db"; }

void GameWorld::Awake()
{
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    auto content = Voxel::WorldContent::Load();
    if (!content)
    {
        Stage::Log::Error("the world's content could not be loaded; the world is empty");
        content.emplace();
    }
    std::uint64_t seed = Managers::worldSeed;
    if (data->continueGame)
    {
        if (auto saved = Voxel::ReadSavedSeed(SavePath().string()))
            seed = *saved;
        else
            Stage::Log::Warning("no readable world save to continue; a new world is generated");
    }
    content->world.seed = seed;

    _runner = std::make_unique<WorldJobRunner>(GetHost().Workers());
    _world = std::make_unique<Voxel::World>(std::move(*content), std::make_unique<TerrainGeneratorMoreVoxels>(),
                                            _runner.get());
    _catalogue = std::make_unique<Voxel::ItemCatalogue>();
    _catalogue->SetVocabulary(MakeItemVocabulary());
    _catalogue->LoadResource();
    _catalogue->ResolveVoxelTypes([this](std::string_view name) { return _world->FindVoxelDefinition(name); });
    _world->SetItems(_catalogue.get());
    _sounds = std::make_unique<Voxel::WorldSounds>();
    _collider = std::make_unique<Voxel::VoxelWorldCollider>(*_world);
    if (auto* physics = Stage::PhysicsWorld::Of(&GetHost())) physics->AddStaticCollider(_collider.get());

    ServiceLocator::AddService<Voxel::World>(_world.get());
    ServiceLocator::AddService<Voxel::ItemCatalogue>(_catalogue.get());
    ServiceLocator::AddService<Managers::IWorldTimeSource>(this);
    _instance = this;
    Engine::Entities::Entity::findWorld = [] { return _instance ? _instance->_world.get() : nullptr; };
    Engine::Manager::ManagerInitialize::saveWorld = [] {
        if (_instance) _instance->Save();
    };
    _world->Clock().onMorning = [] { DayCounter::CountDay(); };
    _world->onInitialised.Add(Stage::Delegate<void()>::Function(&WorldBagHooks::OnWorldInitialized));

    if (data->continueGame && std::filesystem::exists(SavePath()))
        if (!_world->LoadGame(SavePath().string())) Stage::Log::Error("the world save could not be read");
    _focus = data->continueGame ? data->homePosition : SpawnPoint();
    if (data->continueGame && _focus == glm::vec3(0.0f)) _focus = SpawnPoint();
}

void GameWorld::OnEnable()
{
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    _world->Clock().SetTimeOfDay(data->timeOfDay);
}

glm::vec3 GameWorld::SpawnPoint() const { return {0.5f, _world->GetTerrainHeight(0.5f, 0.5f, true), 0.5f}; }

bool GameWorld::IsInitialised() const { return _world && _world->IsInitialised(); }

float GameWorld::CurrentTimeOfDay() const { return _world->Clock().TimeOfDay(); }

void GameWorld::Update()
{
    if (!_started)
    {
        _world->Start(_focus);
        _started = true;
    }
    _world->Update(GetHost().Clock().Now(), _focus);
    _world->Clock().Advance(static_cast<float>(GetHost().GetTime().deltaTime));
}

bool GameWorld::Save()
{
    const bool ok = _world->SaveGame(SavePath().string());
    if (!ok) Stage::Log::Error("the world save could not be written");
    return ok;
}

void GameWorld::OnDestroy()
{
    if (auto* physics = Stage::PhysicsWorld::Of(&GetHost())) physics->RemoveStaticCollider(_collider.get());
    ServiceLocator::RemoveService<Managers::IWorldTimeSource>(this);
    ServiceLocator::RemoveService<Voxel::ItemCatalogue>(_catalogue.get());
    ServiceLocator::RemoveService<Voxel::World>(_world.get());
    if (_instance == this)
    {
        _instance = nullptr;
        Engine::Manager::ManagerInitialize::saveWorld = nullptr;
    }
}

} // namespace World
