/*
 * Links transforms into a tree and converts between local and world values. Only local values are
 * stored: world getters walk up through the parents on each call, and world setters undo the
 * parent's part and write the local field. Nothing is cached, so a change to a parent shows in its
 * descendants at the next read.
 */
#include "platform/stage/scene/Transform.h"

#include "platform/stage/scene/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Stage
{

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    // Keeping the same parent is a no-op, so the owner is not notified either.
    if (parent == _parent || parent == this) return;
    for (Transform* p = parent; p != nullptr; p = p->_parent)
        if (p == this) return; // would make a cycle
    // The world pose has to be read before the links change, because these getters go through
    // _parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    if (_parent) _parent->DetachChild(this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays)
    {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes local scale 3; the floor of 1e-6 avoids
        // dividing by a zero parent scale.
        localScale = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
    }
    // The owner is told last, when links and pose are already settled.
    _owner.OnParentChanged();
}

void Transform::DetachChild(Transform* child)
{
    // Removes only the parent's side of the link and keeps the order of the other children;
    // SetParent updates the child's _parent itself.
    _children.erase(std::remove(_children.begin(), _children.end(), child), _children.end());
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(const std::string& name) const
{
    // Looks at direct children only, and the first match in attach order wins.
    for (auto* c : _children)
        if (c->_owner.name == name) return c;
    return nullptr;
}

glm::mat4 Transform::LocalMatrix() const
{
    // The product applies scale first, then rotation, then translation.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::toMat4(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const
{
    return _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const
{
    // Uses the parent's matrix only, since an object's own rotation and scale do not move its
    // origin.
    return _parent ? glm::vec3(_parent->LocalToWorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world)
{
    localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const { return _parent ? _parent->Rotation() * localRotation : localRotation; }

void Transform::SetRotation(const glm::quat& world)
{
    // Rotation() is parent times local, so the parent's inverse goes on the left to solve for
    // local.
    localRotation = _parent ? glm::inverse(_parent->Rotation()) * world : world;
}

glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }
glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = glm::quat(glm::radians(degrees)); }

glm::vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * localScale : localScale; }

// Forward is +Z, right +X, up +Y (a left-handed engine convention the game's data uses).
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::Rotate(const glm::vec3& eulerDegrees)
{
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    localRotation = localRotation * glm::quat(glm::radians(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up)
{
    const glm::vec3 dir = worldTarget - Position();
    // A target closer than 1e-6 units gives no usable direction to normalize, so the rotation
    // stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    // The left-handed variant points +Z at the target, which matches Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const
{
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const
{
    // Needs an invertible matrix, so no scale along the parent chain may be zero.
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

// Applies rotation only, so the length of the vector is kept whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

} // namespace Stage
