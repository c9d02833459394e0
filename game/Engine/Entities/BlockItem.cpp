#include "game/Engine/Entities/BlockItem.h"

#include "game/Engine/Components/ItemAnimation.h"
#include "game/Engine/Controller/ControllerBlock.h"
#include "game/Engine/Entities/Fence.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/BlockOperations.h"
#include "game/World/ItemData.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/VoxelPlaceholder.h"
#include "platform/stage/physics/Collider.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/CrosshairHit.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"
#include "platform/voxel/WorldItems.h"
#include "game/World/WorldOperations.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Engine::Entities
{
using Engine::Controller::ControllerBlock;
using Engine::Manager::ServiceLocator;

namespace
{
ControllerBlock* Registry()
{
    return ServiceLocator::ServiceAvailable<ControllerBlock>() ? ServiceLocator::GetService<ControllerBlock>() : nullptr;
}

// The facing of a block about the vertical axis, in whole degrees.
int YawDegrees(const Stage::Transform& t)
{
    const glm::vec3 f = t.Forward();
    const float yaw = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    return (static_cast<int>(std::lround(yaw)) % 360 + 360) % 360;
}
} // namespace

bool BlockItem::IsFence() const { return item != nullptr && item->IsFence; }

bool BlockItem::IsOpen() const
{
    const auto* animation = GetComponent<Components::ItemAnimation>();
    return animation != nullptr && animation->IsOpen;
}

bool BlockItem::CanPickOnApproach() const
{
    const auto* worldItem = GetGameObject().GetComponentInParent<Voxel::WorldItem>();
    return worldItem != nullptr && worldItem->canPickOnApproach;
}

bool BlockItem::HitBlockItem(Voxel::World& world, const Voxel::CrosshairHit& hit, int damage)
{
    if (CanPickOnApproach()) return false;
    auto* operations = World::BlockOperations::Find();
    if (operations == nullptr) return false;
    // A hit that reached the block without its collider (a hit handed in by hand) wears the block's own.
    Voxel::CrosshairHit h = hit;
    if (!h.collider) h.collider = GetGameObject().GetComponentInChildren<Stage::Collider>();
    if (!placeholder && voxelType != nullptr) placeholder = operations->CreatePlaceholder(*voxelType, h);
    operations->DamageBlockItem(*this, voxelType, item, h, damage, items);
    (void)world;
    return true;
}

void BlockItem::OnEnable()
{
    if (item == nullptr) return;
    _listedAs = World::ItemNameOf(*item);
    if (auto* registry = Registry()) registry->Add(*_listedAs, &GetGameObject());
}

void BlockItem::Start()
{
    Entity::Start();
    // Loaded from the save before the world's item operations existed: taken in by them now.
    if (auto* worldItem = GetComponent<Voxel::WorldItem>();
        worldItem && worldItem->Items() == nullptr && ServiceLocator::ServiceAvailable<::World::WorldOperations>())
        ServiceLocator::GetService<::World::WorldOperations>()->Items().Adopt(*worldItem);
    // Built before the scene's registry existed (loaded from the save): listed now.
    OnEnable();
    if (CanPickOnApproach())
    {
        // Lying about as an item, a block is an item's size: it does not shove what was dropped with it.
        GetTransform().localScale = glm::vec3(LooseScale);
        return;
    }
    // A placed block stands where it was put: its body neither falls nor is pushed.
    if (auto* body = GetComponent<Stage::Rigidbody>())
    {
        body->isKinematic = true;
        body->useGravity = false;
        body->velocity = glm::vec3(0.0f);
    }
    if (env != nullptr && _savedIn == nullptr && !saveKind.empty())
    {
        env->RegisterSavedObject(this);
        _savedIn = env;
    }
}

void BlockItem::OnDisable()
{
    // The kind it was listed under: the item's definition may already be gone with its catalogue.
    if (!_listedAs) return;
    if (auto* registry = Registry()) registry->Remove(*_listedAs, &GetGameObject());
    _listedAs.reset();
}

void BlockItem::OnDestroy()
{
    // The world may be gone first (the scene unloads as a whole): only a world still registered is told.
    if (_savedIn != nullptr && ServiceLocator::ServiceAvailable<Voxel::World>() &&
        ServiceLocator::GetService<Voxel::World>() == _savedIn)
        _savedIn->UnregisterSavedObject(this);
    _savedIn = nullptr;
}

std::string BlockItem::SaveKind() const { return saveKind; }

glm::vec3 BlockItem::SavePosition() const { return GetTransform().Position(); }

void BlockItem::OnSaveGame(Voxel::SaveMap& map)
{
    if (const auto* id = GetComponent<World::ItemData>()) id->OnSaveGame(map);
    if (auto* fence = GetComponent<Fence>()) fence->OnSaveGame(map);
    map["rotation"] = std::to_string(YawDegrees(GetTransform()));
}

void BlockItem::OnLoadGame(const Voxel::SaveMap& map)
{
    if (auto* id = GetComponent<World::ItemData>()) id->OnLoadGame(map);
    if (auto* fence = GetComponent<Fence>()) fence->OnLoadGame(map);
    // A facing that is missing or not a whole number leaves the template's.
    if (const auto it = map.find("rotation"); it != map.end())
    {
        try
        {
            std::size_t used = 0;
            const int degrees = std::stoi(it->second, &used);
            if (used == it->second.size())
                GetTransform().localRotation =
                    glm::angleAxis(glm::radians(static_cast<float>(degrees % 360)), glm::vec3(0.0f, 1.0f, 0.0f));
        }
        catch (const std::exception&)
        {
        }
    }
}

} // namespace Engine::Entities
