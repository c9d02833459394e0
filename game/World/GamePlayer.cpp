#include "game/World/GamePlayer.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/World/GameSession.h"
#include "game/World/GameWorld.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/PlayerInventory.h"
#include "platform/stage/GameObject.h"
#include "platform/stage/Log.h"
#include "platform/stage/Scene.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItems.h"
#include "platform/voxel/WorldSounds.h"

namespace World
{
using Engine::Manager::ManagerInventory;
using Engine::Manager::ServiceLocator;

namespace
{
ManagerInventory* Bags()
{
    return ServiceLocator::ServiceAvailable<ManagerInventory>() ? ServiceLocator::GetService<ManagerInventory>() : nullptr;
}
} // namespace

GamePlayer::GamePlayer(GameSession& session) : _session(session) {}
GamePlayer::~GamePlayer() = default;

void GamePlayer::Awake()
{
    auto* game = _session.GetGameWorld();
    if (game == nullptr)
    {
        Stage::Log::Error("the player needs the game world");
        return;
    }
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    auto& world = game->GetWorld();
    _player = std::make_unique<Voxel::VoxelPlayer>(this);
    _items = std::make_unique<Voxel::WorldItems>(world, GetGameObject().GetScene(), *_player, game->Sounds());
    GetGameObject().tag = "Player";

    // A new game starts at the spawn point, which becomes home; a continued one at its home.
    const bool useHome = data->continueGame && data->homePosition != glm::vec3(0.0f);
    const glm::vec3 feet = useHome ? data->homePosition : game->SpawnPoint();
    GetTransform().SetPosition(feet + glm::vec3(0.0f, 0.9f, 0.0f));
    SetHome(useHome ? data->homePosition : feet);

    _controller = GetGameObject().AddComponent<Voxel::FirstPersonController>();
    _controller->Init(world, *_player, _items.get(), game->Sounds());
    game->SetFocus(feet);

    _session.Enter(*this);
    ServiceLocator::AddService<IPlayer>(this);
    ServiceLocator::AddService<Managers::IPlayerHomeSource>(this);
}

void GamePlayer::SetHome(const glm::vec3& home)
{
    _home = home;
    if (ServiceLocator::ServiceAvailable<Managers::ManagerData>())
        ServiceLocator::GetService<Managers::ManagerData>()->homePosition = home;
}

void GamePlayer::Update()
{
    if (auto* game = _session.GetGameWorld()) game->SetFocus(GetPosition());
}

void GamePlayer::OnDestroy()
{
    ServiceLocator::RemoveService<IPlayer>(this);
    ServiceLocator::RemoveService<Managers::IPlayerHomeSource>(this);
    _session.Leave(*this);
}

int GamePlayer::GetSelectedItemIndex() const { return _player ? _player->GetSelectedItemIndex() : -1; }

void GamePlayer::SetSelectedItemIndex(int index)
{
    if (_player) _player->SetSelectedItemIndex(index);
}

void GamePlayer::ShowSelectedItem()
{
    if (_player) _player->RefreshInventoryDisplay();
}

bool GamePlayer::ThrowItem(const InventoryItem& item)
{
    if (_items == nullptr || _controller == nullptr || item.item == nullptr || item.quantity <= 0) return false;
    const auto* camera = _controller->MainCamera();
    const glm::vec3 from = camera ? camera->GetTransform().Position() : GetPosition() + glm::vec3(0, 1.6f, 0);
    const glm::vec3 forward = camera ? camera->GetTransform().Forward() : glm::vec3(0, 0, 1);
    const glm::vec3 start = from + forward * 0.8f;
    switch (CategoryOf(*item.item))
    {
    case ItemCategory::Voxel:
        if (item.item->voxelType != nullptr)
        {
            const auto type = _controller->GetWorld()->Definitions().TypeOf(item.item->voxelTypeName);
            _items->VoxelThrow(start, forward, type, 5.0f, glm::vec4(1.0f), item.quantity);
            return true;
        }
        [[fallthrough]];
    case ItemCategory::Torch:
    case ItemCategory::General:
        _items->ItemThrow(start, forward, *item.item, 5.0f, true, item.quantity);
        return true;
    case ItemCategory::Model:
        return true; // not thrown
    }
    return false;
}

glm::vec3 GamePlayer::GetPosition() const
{
    // The transform is the capsule's centre; the feet are half a height below.
    return GetTransform().Position() - glm::vec3(0.0f, 0.9f, 0.0f);
}

void GamePlayer::PlayPickupSound()
{
    if (auto* game = _session.GetGameWorld(); game && game->Sounds())
        game->Sounds()->Play(GetHost(), game->Sounds()->pickup, GetPosition());
}

int GamePlayer::HotBarSlotCount() const
{
    auto* bags = Bags();
    return bags && bags->Bag8() ? static_cast<int>(bags->Bag8()->Items().size()) : 0;
}

Voxel::BagSlotView GamePlayer::HotBarSlot(int index) const
{
    auto* bags = Bags();
    if (!bags || !bags->Bag8() || bags->Bag8()->WrongIndex(index)) return {};
    const auto& slot = bags->Bag8()->GetInventoryItem(index);
    if (slot.IsEmpty()) return {};
    return {slot.item, slot.quantity, slot.durability};
}

Voxel::BagSlotView GamePlayer::ConsumeOne(int index)
{
    auto* bags = Bags();
    if (!bags || !bags->Bag8() || bags->Bag8()->WrongIndex(index)) return {};
    const auto slot = bags->Bag8()->GetInventoryItem(index);
    if (slot.IsEmpty()) return {};
    bags->Bag8()->ChangeItemQuantity(slot.item, -1.0f, index);
    return {slot.item, 1.0f, slot.durability};
}

bool GamePlayer::CanAddItem(const Voxel::ItemDefinition& item) const
{
    auto* bags = Bags();
    return bags && bags->CanAddItem(&item);
}

float GamePlayer::PickUpItem(const Voxel::ItemDefinition& item, float quantity)
{
    PlayPickupSound();
    return AddItems(item, quantity);
}

float GamePlayer::AddItems(const Voxel::ItemDefinition& item, float quantity)
{
    auto* bags = Bags();
    if (!bags || !bags->Bag8() || !bags->Bag16()) return quantity;
    float left = bags->Bag8()->ChangeItemQuantity(&item, quantity);
    if (left > 0) left = bags->Bag16()->ChangeItemQuantity(&item, left);
    return left;
}

} // namespace World
