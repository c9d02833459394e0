// Position, rotation and scale of a scene object, relative to its parent.
// World values are computed through the parent chain on demand.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Stage
{

class GameObject;

// A node of the transform tree, tied to one GameObject for life. Parent and child links are plain
// pointers that own nothing, and the two sides must always be changed together, as SetParent does.
class Transform
{
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    // Other nodes hold this object's address, so a copy would have links that nobody points back
    // to.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return _owner; }

    // These three may be written directly: world values are worked out from them on each call, so
    // nothing needs to be refreshed.
    glm::vec3 localPosition{0.0f};
    // The w component comes first, so this is the identity rotation.
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    Transform* Parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Refers to the live list; re-parenting a child while looping over it changes the list under
    // the loop.
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Yields null for an index outside 0 to ChildCount() - 1.
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& name) const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const; // degrees
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    // Multiplies scales axis by axis up the chain and ignores rotations between them.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // The delta is along world axes, so a rotated parent does not turn it.
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees); // in local space
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

private:
    friend class GameObject;
    void DetachChild(Transform* child);

    GameObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

} // namespace Stage
