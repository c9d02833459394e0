// The physics world of one host. It plugs into the frame as a host system:
// each fixed step, right after the components' FixedUpdate, it integrates
// the bodies (gravity, pushes, drag), sweeps them against the static
// colliders (the voxel world) and the solid colliders, and then reports
// collision and trigger contacts to the components of both objects. It also
// answers ray casts and box overlaps at any time.
//
// Movement is axis-separated (up and down first, then x, then z): a box is
// moved along one axis as far as nothing solid is in the way. Against
// static grids this is always a sweep, so no speed carries a body through a
// voxel; continuous bodies are also swept against colliders, discrete ones
// are moved and then pushed out of the colliders they overlap.
#pragma once

#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/HostLocal.h"
#include "platform/stage/physics/PhysicsTypes.h"
#include "platform/stage/scene/WeakRef.h"

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

namespace Stage
{

class Collider;
class Rigidbody;
class CharacterController;
class IStaticCollider;

class PhysicsWorld final : public IHostSystem, public HostLocal<PhysicsWorld>
{
public:
    explicit PhysicsWorld(Host& host);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Host& GetHost() const { return _host; }

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Whether queries that do not say otherwise hit triggers.
    bool queriesHitTriggers = true;

    void AddStaticCollider(IStaticCollider* collider);
    void RemoveStaticCollider(IStaticCollider* collider);

    // The layer matrix: bodies of two ignored layers pass through each other.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // One pair of colliders that pass through each other.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool IsIgnored(const Collider& a, const Collider& b) const;

    // The nearest hit of colliders and static colliders along the ray.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = AllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray (one per collider, one per static collider), nearest first, into
    // results; returns how many were written (the nearest ones when there are more than it holds).
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                        float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Several rays at once (a creature's ground rays), as RaycastNonAlloc gives each of them, in one
    // pass over the colliders: hits holds hits.size() / rays.size() places for each ray in turn,
    // counts (one per ray) gets how many of them each ray's hits fill.
    void RaycastNonAlloc(std::span<const Ray> rays, std::span<RaycastHit> hits, std::span<int> counts,
                         float maxDistance, LayerMask mask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders whose boxes overlap the box, into results; returns how many were written.
    int OverlapBox(const Bounds& box, std::span<Collider*> results, LayerMask mask = AllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether the box overlaps a solid collider or a static collider.
    bool CheckBox(const Bounds& box, LayerMask mask = AllLayers, const Collider* ignore = nullptr);

    // One fixed step (the host calls it; tests may too).
    void Step(float dt);
    void OnPhysicsStep(double dt) override { Step(static_cast<float>(dt)); }

    std::size_t BodyCount() const { return _bodies.size(); }
    std::size_t ColliderCount() const { return _colliders.size(); }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    struct Mover; // what is being moved: its colliders, its layer
    struct Contact
    {
        WeakRef<Collider> self;
        WeakRef<Collider> other;
        const IStaticCollider* world = nullptr;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        glm::vec3 relativeVelocity{0.0f};
        bool Same(const Contact& o) const { return self == o.self && other == o.other && world == o.world; }
    };
    struct TriggerPair
    {
        WeakRef<Collider> a;
        WeakRef<Collider> b;
    };
    struct MoveOutcome
    {
        glm::vec3 moved{0.0f};
        bool blocked[3][2] = {}; // per axis: [0] moving negative, [1] moving positive
        Collider* blocker = nullptr;
        const IStaticCollider* world = nullptr;
    };

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void StaticRemoved(const IStaticCollider* s);

    // Moves the box of a mover by delta, sweeping against what may stop it; contacts go to out.
    MoveOutcome MoveBox(const Mover& mover, Bounds& box, const glm::vec3& delta, bool sweepColliders,
                        std::vector<Contact>* out, const glm::vec3& velocity);
    bool Blocks(const Mover& mover, const Collider& other) const;
    bool LayerBlocks(int layer, const IStaticCollider& s, LayerMask mask) const;
    void StepBody(Rigidbody& body, float dt);
    void ReportCollisions();
    void ReportTriggers();
    void Deliver(Collider& receiver, const Contact& c, bool enter, bool asSelf);
    bool QueryTakes(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) const;
    std::vector<Collider*> LiveColliders() const;
    unsigned Epoch() const { return _epoch; }
    static bool Alive(const Collider* c);

    Host& _host;
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<IStaticCollider*> _statics;
    std::uint32_t _layerMatrix[32];
    std::vector<std::pair<const Collider*, const Collider*>> _ignored;
    std::vector<Contact> _contacts;     // collision contacts of the last step
    std::vector<Contact> _stepContacts; // gathered during this step
    std::vector<TriggerPair> _triggers; // trigger overlaps of the last step
    unsigned _epoch = 0;
    bool _stepping = false;
    // The colliders' boxes during the moves of a step (a box is computed once per step, not per query).
    std::vector<Bounds> _stepBounds;
    bool _boundsCached = false;
    const Bounds BoundsOf(std::size_t slot) const;
    void Reindex();

    // Queries between steps test a ray against each collider's box before its shape. A box
    // collider's box is kept with the pose it was computed from (a root object's local position,
    // rotation and scale, its centre and size) and taken again only when one of them changed, so a
    // query over many colliders of objects standing still computes none of their matrices.
    struct QueryBox
    {
        bool box = false; // a box collider (others: computed every time)
        bool known = false;
        glm::vec3 position{0.0f}, scale{1.0f}, center{0.0f}, size{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Bounds bounds;
    };
    std::vector<QueryBox> _queryBoxes;
    Bounds QueryBounds(std::size_t slot);
    // Whether the ray meets the box within maxDistance at all, starting inside it included.
    static bool RayMeetsBox(const Ray& ray, const Bounds& box, float maxDistance);
};

} // namespace Stage
