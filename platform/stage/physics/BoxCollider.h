// A box collider: size in the object's local units, scaled by the transform.
#pragma once

#include "platform/stage/physics/Collider.h"

namespace Stage
{

class BoxCollider : public Collider
{
public:
    glm::vec3 size{1.0f};

    Bounds GetBounds() const override;
};

} // namespace Stage
