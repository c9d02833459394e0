/*
 * Runs the life of one item object from frame to frame: it waits for its chunk, is pulled to the
 * player and ends in the bags or expires. Update makes the decisions and calls Collect once the
 * player is close enough. _items, the link to the registry, is set by WorldItems; while it is
 * null, Update does nothing beyond the depth check.
 */
#include "platform/voxel/WorldItem.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/VoxelPlayer.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItems.h"
#include "platform/voxel/WorldSounds.h"

#include <glm/gtc/quaternion.hpp>

namespace Voxel
{

void WorldItem::SetAttracted(bool attracted)
{
    _attracted = attracted;
    // While it flies to the player, the body does not fight the pull.
    if (auto* body = GetComponent<Stage::Rigidbody>()) body->isKinematic = attracted;
}

void WorldItem::PickByHand()
{
    if (definition != nullptr && definition->canBePicked) SetAttracted(true);
}

void WorldItem::Start() { _frame = 0; }

void WorldItem::OnDestroy()
{
    // The registry holds raw pointers, so the item must leave it before it goes. After a full
    // Collect the link is already null.
    if (_items != nullptr) _items->Forget(this);
    _items = nullptr;
}

void WorldItem::Update()
{
    Stage::Transform& t = GetTransform();
    const glm::vec3 position = t.Position();
    // Tested before the registry link, so an item without one is removed too.
    if (position.y < -1000.0f)
    {
        Stage::GameObject::Destroy(&GetGameObject());
        return;
    }
    if (_items == nullptr) return;
    // _gravityOn latches, so the chunk lookup stops after its first success and gravity is
    // switched on only once.
    if (!_gravityOn && _items->GetWorld().FindChunk(ChunkOfCell(WorldCell(position))) != nullptr)
    {
        _gravityOn = true;
        if (auto* body = GetComponent<Stage::Rigidbody>()) body->useGravity = true;
    }
    if (!((canPickOnApproach && definition != nullptr) || _attracted)) return;
    const Stage::Time& time = GetHost().GetTime();
    if (autoRotate)
        t.localRotation = glm::angleAxis(glm::radians(40.0f * static_cast<float>(time.deltaTime)), glm::vec3(0, 1, 0)) *
                          t.localRotation;
    // The counter starts at 0, so the first eligible frame passes at once, then every tenth. An
    // attracted item does not advance it.
    if (!_attracted && (_frame++ % 10) != 0) return;
    if (time.time > destructionTime)
    {
        Stage::GameObject::Destroy(&GetGameObject());
        return;
    }
    const glm::vec3 d = _items->Player().Position() - position;
    // Covers a quarter of the remaining way each frame: from 4 away to 3, then 2.25. The tests
    // below still use the distance before this move.
    if (_attracted) t.SetPosition(position + d * 0.25f);
    if (time.time - creationTime < 1.0) return;
    const float d2 = glm::dot(d, d);
    // Squared distances: 0.81 is 0.9 squared and 25 is 5 squared. Beyond 5 the attraction stays as
    // it was.
    if (d2 >= 0.81f)
    {
        if (d2 < 25.0f && definition != nullptr) SetAttracted(_items->Player().CanAddItem(*definition));
        return;
    }
    // Within reach but the bags are full: it waits where it is.
    if (!_items->Player().CanAddItem(*definition)) return;
    Collect();
}

void WorldItem::Collect()
{
    if (definition == nullptr) return;
    VoxelPlayer& player = _items->Player();
    // PickUpItem returns what did not fit, not what was taken.
    const float left = player.PickUpItem(*definition, quantity);
    player.RefreshInventoryDisplay();
    if (left > 0.0f)
    {
        // The bags took only part: what they could not take stays in the world rather than vanish.
        quantity = left;
        SetAttracted(false);
        return;
    }
    if (WorldSounds* sounds = _items->Sounds()) sounds->Play(GetHost(), sounds->pickup, GetTransform().Position());
    if (!persistent && !destroyable)
        GetGameObject().SetActive(false);
    else
        Stage::GameObject::Destroy(&GetGameObject());
    _items->Forget(this);
    // With the link cleared, OnDestroy does not forget the item twice, and a merely deactivated
    // object stays inert if it is activated again.
    _items = nullptr;
}

} // namespace Voxel
