/*
 * Answers questions about scene objects, and acts on them, by resolving each to its block item or
 * animation and passing the call on. An object that does not resolve is an ordinary case: queries
 * give false, unknown or an empty name, and actions do nothing, so callers need not test first.
 * While it exists it also connects parts that do not call each other directly, through a static
 * hook for entity light effects and a hunger callback on the BlockOperations beside it. The
 * function at the end assembles the controller object these parts share.
 */
#include "game/World/BlockItems.h"

#include "game/Creatures/Ghost.h"
#include "game/Engine/Components/CmpDoor.h"
#include "game/Engine/Components/Hunger.h"
#include "game/Engine/Components/IActiveBlock.h"
#include "game/Engine/Components/ItemAnimation.h"
#include "game/Engine/Components/VoxelLightEffect.h"
#include "game/Engine/Controller/ControllerBlock.h"
#include "game/Engine/Entities/BlockItem.h"
#include "game/Engine/Entities/Fence.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/BlockOperations.h"
#include "game/World/BlockTemplates.h"
#include "game/World/GamePlayer.h"
#include "game/World/GrowProcess.h"
#include "game/World/IPlayer.h"
#include "game/World/ItemData.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/PlayFirstPersonController.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Transform.h"

namespace World
{
using Engine::Components::ItemAnimation;
using Engine::Entities::BlockItem;
using Engine::Manager::ServiceLocator;

namespace
{
// Looks on the object itself first and then on its block item, so a hit on a child collider still
// finds the animation of the whole block.
ItemAnimation* AnimationOf(const Stage::GameObject& block)
{
    if (auto* a = block.GetComponent<ItemAnimation>()) return a;
    const BlockItem* b = BlockItems::BlockOf(block);
    return b ? b->GetComponent<ItemAnimation>() : nullptr;
}

// The player's hunger (the game's player object), or none.
Engine::Components::Hunger* PlayerHunger()
{
    // Each step can come up empty, for instance when the player found is not a GamePlayer, and the
    // result is then null.
    auto* player = dynamic_cast<GamePlayer*>(FindPart<IPlayer>());
    auto* controller = player ? player->GetComponent<PlayFirstPersonController>() : nullptr;
    return controller ? controller->hunger : nullptr;
}
} // namespace

void BlockItems::Awake()
{
    ServiceLocator::AddService<IBlockItems>(this);
    // The hook is static and so shared by all entities; OnDestroy clears it again.
    Engine::Entities::Entity::ensureLightEffect = &Engine::Components::VoxelLightEffect::Ensure;
    // The callback looks the player up at each hit instead of holding a pointer, so it keeps
    // working when the player appears later or is replaced.
    if (auto* operations = GetComponent<BlockOperations>())
        operations->takeHungerByHit = [](float damage) {
            if (auto* hunger = PlayerHunger()) hunger->TakeHungerByHit(damage);
        };
}

void BlockItems::OnDestroy()
{
    ServiceLocator::RemoveService<IBlockItems>(this);
    Engine::Entities::Entity::ensureLightEffect = nullptr;
}

BlockItem* BlockItems::BlockOf(const Stage::GameObject& object)
{
    // The object's own component wins over one found through its parents.
    if (auto* b = object.GetComponent<BlockItem>()) return b;
    return object.GetComponentInParent<BlockItem>();
}

bool BlockItems::IsBlockItem(const Stage::GameObject& object) const { return BlockOf(object) != nullptr; }

ItemName BlockItems::Kind(const Stage::GameObject& block) const
{
    const BlockItem* b = BlockOf(block);
    // The result is unknown both for an object without a block item and for a block item without
    // an item definition.
    return b && b->item ? ItemNameOf(*b->item) : ItemName::unknown;
}

bool BlockItems::CanPickOnApproach(const Stage::GameObject& block) const
{
    const BlockItem* b = BlockOf(block);
    return b && b->CanPickOnApproach();
}

bool BlockItems::IsFence(const Stage::GameObject& block) const
{
    const BlockItem* b = BlockOf(block);
    return b && b->IsFence();
}

bool BlockItems::HitBlockItem(Stage::GameObject& block, Voxel::World& world, const Voxel::CrosshairHit& hit, int damage)
{
    BlockItem* b = BlockOf(block);
    return b && b->HitBlockItem(world, hit, damage);
}

bool BlockItems::HasItemAnimation(const Stage::GameObject& block) const { return AnimationOf(block) != nullptr; }

bool BlockItems::IsOpen(const Stage::GameObject& block) const
{
    // False can also mean that the block has no animation at all; HasItemAnimation tells the two
    // apart.
    const ItemAnimation* a = AnimationOf(block);
    return a && a->IsOpen;
}

void BlockItems::PlayOpenAnimation(Stage::GameObject& block)
{
    ItemAnimation* a = AnimationOf(block);
    if (a == nullptr) return;
    // A chest's bag is there by the time its screen shows it.
    if (!a->IsOpen) EnsureChestBag(block);
    a->PlayOpenAnimation();
}

// Unlike the overload above, this one does not make a chest's bag.
void BlockItems::PlayOpenAnimation(Stage::GameObject& block, const Stage::Transform& object, const Stage::Transform& player)
{
    if (ItemAnimation* a = AnimationOf(block)) a->PlayOpenAnimation(object, player);
}

void BlockItems::PlayCloseAnimation(Stage::GameObject& block, bool isFence)
{
    if (ItemAnimation* a = AnimationOf(block)) a->PlayCloseAnimation(isFence);
}

void BlockItems::AddEndRunCallback(Stage::GameObject& block, std::function<void()> callback)
{
    // Without an animation the callback is dropped here and is not run.
    if (ItemAnimation* a = AnimationOf(block)) a->endRunCallback.push_back(std::move(callback));
}

bool BlockItems::IsDoor(const Stage::GameObject& block) const
{
    const BlockItem* b = BlockOf(block);
    return b && b->GetComponent<Engine::Components::CmpDoor>() != nullptr;
}

bool BlockItems::ActiveBlock(Stage::GameObject& block)
{
    BlockItem* b = BlockOf(block);
    if (b == nullptr) return false;
    // IActiveBlock is found by casting every component of the block, and only the first match is
    // activated.
    for (Stage::Component* c : b->GetGameObject().GetComponents<Stage::Component>())
        if (auto* active = dynamic_cast<Engine::Components::IActiveBlock*>(c))
        {
            active->OnActive(nullptr);
            return true;
        }
    return false;
}

void BlockItems::SetGrowCell(Stage::GameObject& placed, const Voxel::ChunkCoord& chunk, int voxelIndex)
{
    // The component is looked for on the placed object itself, not through BlockOf.
    if (auto* grow = placed.GetComponent<GrowProcess>()) grow->SetChunkVoxel(chunk, voxelIndex);
}

bool BlockItems::SetFenceEnviroment(Stage::GameObject& placed, Voxel::World& world)
{
    auto* fence = placed.GetComponent<Engine::Entities::Fence>();
    // The result tells the caller whether the placed object was a fence at all.
    if (fence == nullptr) return false;
    fence->SetEnviroment(world);
    return true;
}

void BlockItems::FaceToPlayer(Stage::GameObject& placed, const Stage::Transform& arms)
{
    // The component serves as a marker here: only objects carrying it are turned, and the turning
    // is done by a static function.
    if (placed.GetComponent<Creatures::CmpFaceToPlayer>() != nullptr)
        Creatures::CmpFaceToPlayer::FaceToPlayer(placed.GetTransform(), arms);
}

std::string BlockItems::EnsureChestBag(const Stage::GameObject& block)
{
    const BlockItem* b = BlockOf(block);
    const auto* id = b ? b->GetComponent<ItemData>() : nullptr;
    // A slot count above zero is what makes a block a chest here.
    if (b == nullptr || id == nullptr || b->chestSlots <= 0) return {};
    const std::string bag = id->ChestBagName();
    // Without an inventory manager the name is still returned, though no bag has been made.
    if (ServiceLocator::ServiceAvailable<Engine::Manager::ManagerInventory>())
    {
        auto* bags = ServiceLocator::GetService<Engine::Manager::ManagerInventory>();
        // A bag that already exists is left as it is, so opening a chest again keeps its contents.
        if (!bags->Contains(bag)) bags->Create(bag, b->chestSlots);
    }
    return bag;
}

Stage::GameObject* AddBlockController(Stage::Scene& scene)
{
    // The templates are registered before the components are added, and the same call supplies the
    // crack textures for BlockOperations.
    const BlockContent content = RegisterBlockTemplates();
    Stage::GameObject* o = scene.CreateObject("ControllerBlock");
    o->AddComponent<Engine::Controller::ControllerBlock>();
    o->AddComponent<BlockOperations>()->crackTextures = content.crackTextures;
    // Added after BlockOperations because Awake looks for that component on the same object to set
    // its hunger callback.
    o->AddComponent<BlockItems>();
    return o;
}

} // namespace World
