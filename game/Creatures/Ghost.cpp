/*
 * Carries a death from the creature to its ghost. Dropper copies the creature's position and
 * rotation to a new ghost and calls PlayDeath; from then on Update steps through the phases by
 * comparing one running clock, _time, with sums of their lengths. A ghost on which PlayDeath was
 * not called stays idle. FaceToPlayer stands apart and snaps an object to a quarter turn.
 */
#include "game/Creatures/Ghost.h"

#include "game/Creatures/Mob.h"
#include "game/Creatures/MobController.h"
#include "game/World/PlayerServices.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/WorldItems.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Creatures
{

void Dropper::Trigger()
{
    Mob* mob = GetComponent<Mob>();
    auto* controller = MobController::Find();
    if (!ghostTemplate.empty() && Stage::Templates::Has(ghostTemplate))
        if (Stage::GameObject* object = Stage::Templates::Instantiate(ghostTemplate))
        {
            object->GetTransform().SetPosition(GetTransform().Position());
            object->GetTransform().localRotation = GetTransform().Rotation();
            if (auto* ghost = object->GetComponent<Ghost>())
                ghost->PlayDeath(controller != nullptr && controller->Draws().Range(0, 2) == 0 ? -1 : 1);
        }
    // Retiring comes last because the ghost takes its position and rotation from this creature; it
    // does not depend on a ghost having been made.
    if (mob != nullptr && controller != nullptr) controller->UnusedMob(*mob);
}

void Ghost::PlayDeath(int side)
{
    _side = side < 0 ? -1 : 1;
    _playing = true;
    _time = 0.0f;
    _start = GetTransform().localRotation;
}

void Ghost::Update()
{
    if (!_playing || _finished) return;
    _time += static_cast<float>(GetHost().GetTime().deltaTime);
    if (_time < TipTime)
    {
        // At 0.25 s the fraction is 0.5, so the ghost leans 45 degrees about its own Z axis.
        const float angle = glm::radians(90.0f) * static_cast<float>(_side) * (_time / TipTime);
        GetTransform().localRotation = _start * glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
        return;
    }
    GetTransform().localRotation = _start * glm::angleAxis(glm::radians(90.0f) * static_cast<float>(_side), glm::vec3(0, 0, 1));
    if (_time < TipTime + WaitTime) return;
    if (smokeDuration > 0.0f && !_smoking)
    {
        _smoking = true;
        if (body != nullptr) body->SetActive(false);
        GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // With smokeDuration 0 this limit equals the one above, so the drop follows in the same frame;
    // with 1.0 it comes at 1.9 s.
    if (_time < TipTime + WaitTime + smokeDuration) return;
    Drop();
}

void Ghost::Drop()
{
    _finished = true;
    if (dropItem != nullptr)
        if (auto* operations = World::FindPart<World::WorldOperations>())
            operations->Items().ItemPut(GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f), *dropItem, false);
    Stage::GameObject::Destroy(&GetGameObject());
}

void CmpFaceToPlayer::FaceToPlayer(Stage::Transform& object, const Stage::Transform& player)
{
    const glm::vec3 d = player.Position() - object.Position();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The larger horizontal offset wins and a tie goes to Z: d.x 3 with d.z -1 gives 90 degrees.
    // When Z wins and d.z is not negative, the rotation is left as it stands.
    if (std::abs(d.z) < std::abs(d.x))
        object.localRotation = glm::angleAxis(glm::radians(d.x > 0.0f ? 90.0f : 270.0f), up);
    else if (d.z < 0.0f)
        object.localRotation = glm::angleAxis(glm::radians(180.0f), up);
}

} // namespace Creatures
