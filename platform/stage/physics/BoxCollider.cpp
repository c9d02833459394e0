/*
 * Builds the world box from the scaled size; abs keeps mirrored scales from swapping its corners.
 */
#include "platform/stage/physics/BoxCollider.h"

#include "platform/stage/scene/Transform.h"

namespace Stage
{

Bounds BoxCollider::GetBounds() const
{
    const glm::vec3 scaled = glm::abs(size * GetTransform().LossyScale());
    return Bounds::FromCenterSize(WorldCenter(), scaled);
}

} // namespace Stage
