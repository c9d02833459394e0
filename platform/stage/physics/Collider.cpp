/*
 * Ties a collider to its physics world and answers rays against it. Enabling registers it with the
 * host's world and disabling removes it; in between, the world's epoch tells whether the cached
 * body still holds. Raycast fills the hit from RaycastShape, which tests the world box unless a
 * subclass overrides it.
 */
#include "platform/stage/physics/Collider.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/physics/Rigidbody.h"

#include <cmath>

namespace Stage
{

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

int Collider::Layer() const { return GetGameObject().layer; }

Rigidbody* Collider::AttachedRigidbody() const
{
    // The world raises its epoch when colliders or bodies come or go, so an equal epoch means the
    // cached body, null included, can be returned without a walk up the parents.
    if (_world != nullptr && _bodyEpoch == _world->Epoch()) return _body;
    Rigidbody* body = GetGameObject().GetComponentInParent<Rigidbody>();
    if (body != nullptr && !body->IsActiveAndEnabled()) body = nullptr;
    if (_world != nullptr)
    {
        _body = body;
        _bodyEpoch = _world->Epoch();
    }
    return body;
}

void Collider::OnEnable()
{
    if (auto* world = PhysicsWorld::Of(&GetHost())) world->Register(this);
}

void Collider::OnDisable()
{
    if (_world != nullptr) _world->Unregister(this);
}

glm::vec3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    if (!RaycastShape(ray, maxDistance, distance, normal)) return false;
    hit = RaycastHit{};
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

bool Collider::RaycastShape(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const
{
    return RayBox(ray, GetBounds(), maxDistance, distance, normal);
}

// Narrows the stretch of ray that lies inside the three slabs; the last slab entered gives the
// face. From x = 0 along +x, a box from 2 to 4 gives t1 = 2, t2 = 4 and normal -x.
bool Collider::RayBox(const Ray& ray, const Bounds& box, float maxDistance, float& distance, glm::vec3& normal)
{
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int a = 0; a < 3; ++a)
    {
        const float o = ray.origin[a];
        const float d = ray.direction[a];
        if (std::fabs(d) < 1e-12f)
        {
            // Parallel to this slab there is no crossing to compute, so the origin must lie
            // strictly between the faces.
            if (o <= box.min[a] || o >= box.max[a]) return false;
            continue;
        }
        float t1 = (box.min[a] - o) / d;
        float t2 = (box.max[a] - o) / d;
        float sign = -1.0f; // entering through the min face
        if (t1 > t2)
        {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tNear)
        {
            tNear = t1;
            nearAxis = a;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // A negative entry means the ray starts inside the box or the box lies behind it.
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    distance = tNear;
    normal = glm::vec3(0.0f);
    normal[nearAxis] = nearSign;
    return true;
}


} // namespace Stage
