/*
 * Connects the scene's player object to the inventory bags, the voxel world and the first-person
 * controller. Awake builds the parts in dependency order and registers the player last; Update
 * then passes the feet position to the world as its streaming focus and runs the world operations.
 * Hot-bar reads and item changes go straight to the bags, while selection goes through the voxel
 * player and then to the controller that shows it. The world must be set, and its own Awake done,
 * before Awake runs here.
 */
#include "game/World/GamePlayer.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/World/GameWorld.h"
#include "game/World/ItemDamage.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/PlayFirstPersonController.h"
#include "game/World/PlayerInventory.h"
#include "game/World/PlayerServices.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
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
// Looked up on each call and null while no inventory is registered, so callers test the result.
ManagerInventory* Bags()
{
    return ServiceLocator::ServiceAvailable<ManagerInventory>() ? ServiceLocator::GetService<ManagerInventory>() : nullptr;
}
} // namespace

GamePlayer::GamePlayer() = default;
GamePlayer::~GamePlayer() = default;

void GamePlayer::Awake()
{
    _controller = GetComponent<PlayFirstPersonController>();
    // Returning here leaves the player, item objects and operations null, which is what the null
    // tests in later methods cover.
    if (_game == nullptr || _controller == nullptr)
    {
        Stage::Log::Error("the player needs the game world and its controller");
        return;
    }
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    auto& world = _game->GetWorld();
    _player = std::make_unique<Voxel::VoxelPlayer>(this);
    // The items refer to the player and the operations to the items, so the three are built in
    // this order.
    _items = std::make_unique<Voxel::WorldItems>(world, GetGameObject().GetScene(), *_player, _game->Sounds());
    _operations = std::make_unique<WorldOperations>(GetHost(), world, *_items);
    GetGameObject().tag = "Player";

    // A new game starts at the spawn point, which becomes home; a continued one at its home.
    const bool useHome = data->continueGame && data->homePosition != glm::vec3(0.0f);
    const glm::vec3 feet = _game->SpawnPoint();
    // The spawn point is at foot level and the transform at the capsule's centre: ground at 64
    // puts the transform at 64.9, and GetPosition gives 64 again. The stored home is already a
    // centre, so nothing is added to it.
    GetTransform().SetPosition(useHome ? data->homePosition : feet + glm::vec3(0.0f, 0.9f, 0.0f));
    // Replaces the focus the world chose in its own Awake, before its first Update starts
    // streaming there.
    _game->SetFocus(GetPosition());

    _controller->Init(world, *_player, _items.get(), _game->Sounds());
    _controller->torchCategory = static_cast<int>(ItemCategory::Torch);
    _controller->Setup(*this, *_operations);

    _instance = this;
    ServiceLocator::AddService<IPlayer>(this);
    ServiceLocator::AddService<Managers::IPlayerHomeSource>(this);
}

Voxel::FirstPersonController& GamePlayer::Controller() { return *_controller; }

// Zero without a controller, the same value Awake reads as no stored home.
glm::vec3 GamePlayer::Home() const { return _controller ? _controller->HomeCharacterPosition() : glm::vec3(0.0f); }

void GamePlayer::Update()
{
    if (_game) _game->SetFocus(GetPosition());
    if (_operations) _operations->Update(static_cast<float>(GetHost().GetTime().deltaTime));
}

void GamePlayer::OnDestroy()
{
    ServiceLocator::RemoveService<IPlayer>(this);
    ServiceLocator::RemoveService<Managers::IPlayerHomeSource>(this);
    _operations.reset();
    // Cleared only if it still points here, so a player that has since taken over stays.
    if (_instance == this) _instance = nullptr;
}

int GamePlayer::GetHitDamage() const { return _player ? _player->GetHitDamage() : 1; }

// Each call makes a new random draw, so two calls for one hit may differ. An absent booster part
// counts as no strength potion.
float GamePlayer::GetToolDamage() const
{
    const Voxel::BagSlotView slot = _player ? _player->GetSelectedItem() : Voxel::BagSlotView{};
    const auto* boosters = FindPart<IBoosters>();
    const bool strength = boosters && boosters->IsBoosterActivating(Engine::Defines::Booster::potion_of_strength);
    return DrawHitDamage(slot.IsEmpty() ? nullptr : slot.definition, strength, GetHost().GetRandom());
}

int GamePlayer::GetSelectedItemIndex() const { return _player ? _player->GetSelectedItemIndex() : -1; }

// The voxel player takes the index first, because the controller then shows whatever is selected.
void GamePlayer::SetSelectedItemIndex(int index)
{
    if (_player) _player->SetSelectedItemIndex(index);
    if (_controller) _controller->ShowSelectedItem();
}

void GamePlayer::ShowSelectedItem()
{
    if (_player) _player->RefreshInventoryDisplay();
    if (_controller) _controller->ShowSelectedItem();
}

bool GamePlayer::ThrowItem(const InventoryItem& item)
{
    if (_controller == nullptr || _items == nullptr) return false;
    // Items that are not thrown (models) are handled all the same: they are not carried on.
    _controller->ThrowItems(item);
    return true;
}

glm::vec3 GamePlayer::GetPosition() const
{
    // The transform is the capsule's centre; the feet are half a height below.
    return GetTransform().Position() - glm::vec3(0.0f, 0.9f, 0.0f);
}

void GamePlayer::PlayPickupSound()
{
    if (_game && _game->Sounds()) _game->Sounds()->Play(GetHost(), _game->Sounds()->pickup, GetPosition());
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
    // Copied, not referenced: taking the last unit may empty the slot, and the returned view still
    // needs its item and durability.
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
    // The sound does not depend on how much fits.
    PlayPickupSound();
    return AddItems(item, quantity);
}

// Fills bag8 first, then bag16, and returns what neither took. With 10 to add, if bag8 leaves 4
// and bag16 leaves 1 of those, 1 is returned. If either bag is missing nothing is added and the
// full quantity comes back.
float GamePlayer::AddItems(const Voxel::ItemDefinition& item, float quantity)
{
    auto* bags = Bags();
    if (!bags || !bags->Bag8() || !bags->Bag16()) return quantity;
    float left = bags->Bag8()->ChangeItemQuantity(&item, quantity);
    if (left > 0) left = bags->Bag16()->ChangeItemQuantity(&item, left);
    return left;
}

} // namespace World
