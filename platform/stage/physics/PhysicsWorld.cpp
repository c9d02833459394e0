/*
 * Moves bodies and characters as axis-aligned boxes, reports contacts and trigger overlaps, and
 * answers ray and box queries. Step caches the collider boxes, runs StepBody for the active
 * bodies, then compares the contacts and trigger pairs found with those of the step before to send
 * enter, stay and exit calls. Bodies and CharacterController::Move share MoveBox, with Blocks as
 * the filter. A collider's slot indexes three parallel lists, the colliders, their query boxes and
 * the step boxes, so a change to one must keep the others in line. The epoch tells colliders when
 * their cached body is stale.
 */
#include "platform/stage/physics/PhysicsWorld.h"

#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/physics/CharacterController.h"
#include "platform/stage/physics/Collider.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/physics/IStaticCollider.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Stage
{

namespace
{
// Slack for rounding, so that a box resting exactly against another does not count as overlapping
// it.
constexpr float Eps = 1e-4f;
// A contact lasts while the boxes stay this close.
constexpr float ContactSkin = 0.01f;

// Tests the two axes other than the one moved along: a collider can stop a move along y only if
// the boxes overlap in both x and z. Boxes that merely touch side by side do not stop each other,
// so a body can slide along a wall.
bool CrossOverlap(const Bounds& a, const Bounds& b, int axis)
{
    for (int k = 1; k <= 2; ++k)
    {
        const int o = (axis + k) % 3;
        if (!(a.min[o] < b.max[o] - Eps && a.max[o] > b.min[o] + Eps)) return false;
    }
    return true;
}
} // namespace

// Who is being moved, as Blocks and MoveBox see it: the colliders that travel together and the
// layer and mask they are filtered by. body stays null for a character, which moves itself. The
// first collider of own stands for the whole group in contacts, so with an empty list no contact
// is recorded.
struct PhysicsWorld::Mover
{
    const Rigidbody* body = nullptr;
    std::vector<Collider*> own;
    int layer = 0;
    LayerMask mask = AllLayers;

    bool IsOwn(const Collider* c) const { return std::find(own.begin(), own.end(), c) != own.end(); }
    Collider* First() const { return own.empty() ? nullptr : own.front(); }
};

PhysicsWorld::PhysicsWorld(Host& host) : _host(host)
{
    // A set bit means the two layers collide, so at the start every pair does.
    std::fill(std::begin(_layerMatrix), std::end(_layerMatrix), AllLayers);
    BindHost(&host, this);
    host.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld()
{
    _host.RemoveSystem(this);
    // Colliders and bodies can outlive the world. With the pointer cleared, a later OnDisable
    // finds no world and does not call into a destroyed one.
    for (auto* c : _colliders) c->_world = nullptr;
    for (auto* b : _bodies) b->_world = nullptr;
    UnbindHost();
}

bool PhysicsWorld::Alive(const Collider* c) { return c != nullptr && c->IsActiveAndEnabled(); }

// Appends the collider, so its slot is the old list size and the slots already given out stay
// valid. A second call for the same world does nothing, which keeps the list free of duplicates.
void PhysicsWorld::Register(Collider* c)
{
    if (c->_world == this) return;
    c->_world = this;
    c->_slot = _colliders.size();
    _colliders.push_back(c);
    // Whether the shape is a box is settled here once, so that queries need no dynamic_cast per
    // collider.
    _queryBoxes.push_back(QueryBox{dynamic_cast<const BoxCollider*>(c) != nullptr});
    // The step boxes have no entry for the new slot, so the cache may not be indexed with it.
    _boundsCached = false;
    ++_epoch;
}

// Removes the collider and whatever refers to it: ignored pairs, contacts and trigger pairs. The
// ignored pairs hold raw pointers, so one left behind could later match a different collider
// created at the same address.
void PhysicsWorld::Unregister(Collider* c)
{
    c->_world = nullptr;
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), c), _colliders.end());
    Reindex();
    _ignored.erase(std::remove_if(_ignored.begin(), _ignored.end(),
                                  [c](const auto& p) { return p.first == c || p.second == c; }),
                   _ignored.end());
    // A collider that goes away ends its contacts without a report.
    auto involves = [c](const WeakRef<Collider>& r) { return r.Get() == c || !r; };
    _contacts.erase(std::remove_if(_contacts.begin(), _contacts.end(),
                                   [&](const Contact& k) { return involves(k.self) || (k.other.Get() == c); }),
                    _contacts.end());
    _triggers.erase(std::remove_if(_triggers.begin(), _triggers.end(),
                                   [&](const TriggerPair& p) { return involves(p.a) || involves(p.b); }),
                    _triggers.end());
    // Without this, other colliders would go on using a body looked up before the change.
    ++_epoch;
}

// Erasing from the middle shifts the later colliders down, so slots are given out afresh: with
// slots 0, 1, 2 and the middle one removed, the last moves from 2 to 1. The remembered query boxes
// are dropped as well, since they were stored by the old slots.
void PhysicsWorld::Reindex()
{
    _queryBoxes.assign(_colliders.size(), QueryBox{});
    for (std::size_t i = 0; i < _colliders.size(); ++i)
    {
        _colliders[i]->_slot = i;
        _queryBoxes[i].box = dynamic_cast<const BoxCollider*>(_colliders[i]) != nullptr;
    }
    _boundsCached = false;
}

// Finds the collider's box by the cheapest route that is still right: the step box while a step is
// moving bodies, a remembered box if none of its inputs has changed, or a fresh GetBounds. The
// remembered box is checked by comparing values, so game code may write to the transform or the
// size without telling the world.
Bounds PhysicsWorld::QueryBounds(std::size_t slot)
{
    if (_boundsCached) return _stepBounds[slot];
    const Collider& c = *_colliders[slot];
    QueryBox& q = _queryBoxes[slot];
    const Transform& t = c.GetTransform();
    // With a parent, the world box also depends on transforms further up, which the comparison
    // below does not see. Shapes other than boxes have fields that it does not compare either.
    if (!q.box || t.Parent() != nullptr) return c.GetBounds();
    const glm::vec3 size = static_cast<const BoxCollider&>(c).size;
    if (q.known && q.position == t.localPosition && q.rotation == t.localRotation && q.scale == t.localScale &&
        q.center == c.center && q.size == size)
        return q.bounds;
    q.known = true;
    q.position = t.localPosition;
    q.rotation = t.localRotation;
    q.scale = t.localScale;
    q.center = c.center;
    q.size = size;
    q.bounds = c.GetBounds();
    return q.bounds;
}

// A cheap test made before the exact shape test. It starts at distance 0 and, unlike RayBox,
// accepts a ray that begins inside the box: a ray can start in the corner of a capsule's box and
// still go on to meet the capsule itself.
bool PhysicsWorld::RayMeetsBox(const Ray& ray, const Bounds& box, float maxDistance)
{
    float tNear = 0.0f, tFar = maxDistance;
    for (int a = 0; a < 3; ++a)
    {
        const float o = ray.origin[a], d = ray.direction[a];
        if (std::fabs(d) < 1e-12f)
        {
            // Faces count as inside here, so a grazing ray is left for the shape test to decide.
            if (o < box.min[a] || o > box.max[a]) return false;
            continue;
        }
        float t1 = (box.min[a] - o) / d, t2 = (box.max[a] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    return true;
}

// Within a step this gives the cached box, which StepBody keeps up to date as bodies move; at
// other times the box is worked out anew.
const Bounds PhysicsWorld::BoundsOf(std::size_t slot) const
{
    return _boundsCached ? _stepBounds[slot] : _colliders[slot]->GetBounds();
}

void PhysicsWorld::Register(Rigidbody* b)
{
    if (b->_world == this) return;
    b->_world = this;
    _bodies.push_back(b);
    // Colliders below this body may have cached no body or one further up; the new epoch makes
    // them look again.
    ++_epoch;
}

void PhysicsWorld::Unregister(Rigidbody* b)
{
    b->_world = nullptr;
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), b), _bodies.end());
    // Colliders may still hold this body in their cache, and the new epoch keeps them from
    // returning it.
    ++_epoch;
}

void PhysicsWorld::AddStaticCollider(IStaticCollider* collider)
{
    if (collider && std::find(_statics.begin(), _statics.end(), collider) == _statics.end())
        _statics.push_back(collider);
}

void PhysicsWorld::RemoveStaticCollider(IStaticCollider* collider)
{
    _statics.erase(std::remove(_statics.begin(), _statics.end(), collider), _statics.end());
    // Contacts hold the grid by raw pointer, so those that name it go too, without an exit call.
    StaticRemoved(collider);
}

void PhysicsWorld::StaticRemoved(const IStaticCollider* s)
{
    _contacts.erase(
        std::remove_if(_contacts.begin(), _contacts.end(), [s](const Contact& k) { return k.world == s; }),
        _contacts.end());
}

// Writes both halves of the matrix, so a lookup gives the same answer in either order. Ignoring
// layers 2 and 5 clears bit 5 of row 2 and bit 2 of row 5. Layers outside 0..31 have no row or bit
// and are left alone.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore)
    {
        _layerMatrix[a] &= ~(1u << b);
        _layerMatrix[b] &= ~(1u << a);
    }
    else
    {
        _layerMatrix[a] |= 1u << b;
        _layerMatrix[b] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const
{
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_layerMatrix[a] & (1u << b)) == 0;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore)
{
    // The pair is ordered by address, so (a, b) and (b, a) give the same key and one entry serves
    // both orders.
    const auto key = &a < &b ? std::make_pair(&a, &b) : std::make_pair(&b, &a);
    auto it = std::find(_ignored.begin(), _ignored.end(), key);
    if (ignore && it == _ignored.end()) _ignored.push_back(key);
    if (!ignore && it != _ignored.end()) _ignored.erase(it);
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const
{
    if (_ignored.empty()) return false;
    const auto key = &a < &b ? std::make_pair(&a, &b) : std::make_pair(&b, &a);
    return std::find(_ignored.begin(), _ignored.end(), key) != _ignored.end();
}

// Decides whether other can stop the mover. Triggers, colliders that are not active, the mover's
// own colliders and those attached to the same body let it through; then the mover's mask, the
// layer matrix and the ignored pairs are asked.
bool PhysicsWorld::Blocks(const Mover& mover, const Collider& other) const
{
    if (other.isTrigger || !Alive(&other) || mover.IsOwn(&other)) return false;
    if (mover.body != nullptr && other.AttachedRigidbody() == mover.body) return false;
    const int layer = other.Layer();
    // The range check must come before the shift, which is undefined for a negative count or one
    // of 32 and more.
    if (layer < 0 || layer > 31 || (mover.mask & (1u << layer)) == 0) return false;
    if (GetIgnoreLayerCollision(mover.layer, layer)) return false;
    // The group moves as one box, so one ignored pair among its colliders lets the whole group
    // through.
    for (auto* own : mover.own)
        if (IsIgnored(*own, other)) return false;
    return true;
}

bool PhysicsWorld::LayerBlocks(int layer, const IStaticCollider& s, LayerMask mask) const
{
    const int sl = s.Layer();
    if (sl < 0 || sl > 31 || (mask & (1u << sl)) == 0) return false;
    return !GetIgnoreLayerCollision(layer, sl);
}

// Moves box by delta one axis at a time and returns the movement made, the sides that were blocked
// and the last blocker. Static grids are swept in either mode. With sweepColliders the box also
// stops at solid colliders; without it the box goes ahead and is pushed out afterwards. box itself
// is changed to the final place, and contacts are collected only when out is given.
PhysicsWorld::MoveOutcome PhysicsWorld::MoveBox(const Mover& mover, Bounds& box, const glm::vec3& delta,
                                                bool sweepColliders, std::vector<Contact>* out,
                                                const glm::vec3& velocity)
{
    MoveOutcome result;
    // Solid colliders near the whole move, gathered once.
    Bounds reach = box;
    // Covers the start, the end and what lies between, so one pass over the colliders serves the
    // three axes.
    reach.Encapsulate(box.Moved(delta));
    reach = reach.Expanded(ContactSkin);
    std::vector<Collider*> near;
    std::vector<Bounds> nearBounds;
    for (std::size_t i = 0; i < _colliders.size(); ++i)
    {
        const Bounds b = BoundsOf(i);
        if (!b.Intersects(reach) || !Blocks(mover, *_colliders[i])) continue;
        near.push_back(_colliders[i]);
        nearBounds.push_back(b);
    }

    auto record = [&](Collider* other, const IStaticCollider* world, int axis, float sign) {
        result.blocker = other;
        result.world = world;
        if (out == nullptr || mover.First() == nullptr) return;
        Contact k;
        k.self = mover.First();
        k.other = other;
        k.world = world;
        k.normal = glm::vec3(0.0f);
        // Points back at the mover: falling onto a floor has sign -1 on y and gives the normal (0,
        // 1, 0).
        k.normal[axis] = -sign;
        k.point = box.Center();
        // The point is the middle of the box face that met the obstacle, not the exact spot of
        // contact.
        k.point[axis] = sign > 0 ? box.max[axis] : box.min[axis];
        k.relativeVelocity = velocity;
        out->push_back(k);
    };

    // Vertical movement is settled first, so a body that both falls and walks is set on the ground
    // before it is swept sideways. Another order would change where a diagonal move ends.
    static constexpr int Order[3] = {1, 0, 2};
    for (int axis : Order)
    {
        const float want = delta[axis];
        if (want == 0.0f) continue;
        const float sign = want > 0 ? 1.0f : -1.0f;
        float allowed = want;
        Collider* hitCollider = nullptr;
        const IStaticCollider* hitWorld = nullptr;
        for (auto* s : _statics)
        {
            if (!LayerBlocks(mover.layer, *s, mover.mask)) continue;
            // The sweep is given what earlier grids have left of the move, so the nearest one
            // decides the final distance.
            const float a = s->SweepBox(box, axis, allowed);
            if (std::fabs(a) < std::fabs(allowed) || (a == 0.0f && allowed != 0.0f))
            {
                allowed = a;
                hitWorld = s;
            }
        }
        if (sweepColliders)
        {
            for (std::size_t i = 0; i < near.size(); ++i)
            {
                const Bounds& ob = nearBounds[i];
                if (!CrossOverlap(box, ob, axis)) continue;
                if (sign > 0)
                {
                    const float gap = ob.min[axis] - box.max[axis];
                    // With the box's face at 1.0, an obstacle at 1.3 and a wish of 0.5, the gap of
                    // 0.3 becomes the allowed move. A gap down to -Eps counts as touching and
                    // allows 0. A deeper overlap is passed over, so a box that already sits inside
                    // a collider is not held there.
                    if (gap >= -Eps && gap < allowed)
                    {
                        allowed = std::max(0.0f, gap);
                        hitCollider = near[i];
                        // The collider is nearer than the grid found before, so it replaces the
                        // grid as the blocker.
                        hitWorld = nullptr;
                    }
                }
                else
                {
                    const float gap = ob.max[axis] - box.min[axis];
                    // The same test for a move in the negative direction: gap and allowed are zero
                    // or below, so the nearer obstacle is the one with the larger gap.
                    if (gap <= Eps && gap > allowed)
                    {
                        allowed = std::min(0.0f, gap);
                        hitCollider = near[i];
                        hitWorld = nullptr;
                    }
                }
            }
        }
        // The box moves before the next axis is looked at, because the cross overlap there must be
        // judged from the new place.
        box = box.Moved([&] {
            glm::vec3 d(0.0f);
            d[axis] = allowed;
            return d;
        }());
        result.moved[axis] = allowed;
        if (hitCollider != nullptr || hitWorld != nullptr)
        {
            result.blocked[axis][sign > 0 ? 1 : 0] = true;
            record(hitCollider, hitWorld, axis, sign);
        }
    }

    if (!sweepColliders)
    {
        // Discrete: push out of every collider the box now overlaps, along the shallowest axis.
        for (std::size_t i = 0; i < near.size(); ++i)
        {
            const Bounds& ob = nearBounds[i];
            // Tested against the box as earlier pushes have left it, so the order of the colliders
            // can affect the result.
            if (!box.Intersects(ob, Eps)) continue;
            int bestAxis = 0;
            float bestPush = std::numeric_limits<float>::infinity();
            for (int a = 0; a < 3; ++a)
            {
                const float up = ob.max[a] - box.min[a];
                const float down = ob.min[a] - box.max[a];
                // Picks the shorter way out along this axis. A box from 0.9 to 1.9 over a collider
                // from 0 to 1 has up = 0.1 and down = -1.9, so it is lifted by 0.1. On y this
                // marks the lower side as blocked, which StepBody reads as grounded.
                const float push = std::fabs(up) < std::fabs(down) ? up : down;
                if (std::fabs(push) < std::fabs(bestPush))
                {
                    bestPush = push;
                    bestAxis = a;
                }
            }
            glm::vec3 d(0.0f);
            d[bestAxis] = bestPush;
            box = box.Moved(d);
            result.moved += d;
            const float sign = bestPush > 0 ? -1.0f : 1.0f; // the side that met the collider
            result.blocked[bestAxis][sign > 0 ? 1 : 0] = true;
            record(near[i], nullptr, bestAxis, sign);
        }
    }

    // Contacts already touching (resting, leaning) are kept while the skin still meets them.
    if (out != nullptr && mover.First() != nullptr)
    {
        // A resting box may meet nothing in this step, for example when it has no speed towards
        // its neighbour. Keeping the old contact while the gap is below the skin avoids an exit
        // and a new enter from one step to the next.
        const Bounds skin = box.Expanded(ContactSkin);
        for (const Contact& k : _contacts)
        {
            if (k.self.Get() != mover.First()) continue;
            const bool already = std::any_of(out->begin(), out->end(), [&](const Contact& o) { return o.Same(k); });
            if (already) continue;
            bool touching = false;
            if (k.world != nullptr)
                touching = std::find(_statics.begin(), _statics.end(), k.world) != _statics.end() &&
                           k.world->OverlapsBox(skin);
            else if (Collider* other = k.other.Get(); other != nullptr && Blocks(mover, *other))
                touching = other->GetBounds().Intersects(skin);
            // The contact is carried over as it was first recorded, with its old point, normal and
            // relative velocity.
            if (touching) out->push_back(k);
        }
    }
    return result;
}

// Advances one body by dt. A kinematic body jumps to its move target; another body gathers its
// speed from gravity, forces and drag, is moved through MoveBox, loses the speed that was blocked
// and is then turned. Speed is updated before position, so this step's gravity already counts in
// this step's movement.
void PhysicsWorld::StepBody(Rigidbody& body, float dt)
{
    Transform& t = body.GetTransform();
    if (body.isKinematic)
    {
        if (body._hasMoveTarget)
        {
            // The target is taken without a sweep, so nothing stops a kinematic body.
            t.SetPosition(body._moveTarget);
            body._hasMoveTarget = false;
            // Bodies stepped later read the cached boxes, so they must find this one at its new
            // place.
            if (_boundsCached)
                for (auto* c : body.SolidColliders()) _stepBounds[c->_slot] = c->GetBounds();
        }
        // Forces that have no effect on a kinematic body are dropped, so they do not pile up and
        // act at once when it stops being kinematic.
        body._pendingForce = body._pendingAccel = body._pendingTorque = glm::vec3(0.0f);
        return;
    }
    // Keeps the division by mass below finite when the mass is zero or negative.
    const float m = body.mass > 1e-6f ? body.mass : 1e-6f;
    glm::vec3 v = body.velocity;
    if (body.useGravity) v += gravity * dt;
    // A force of 10 on a mass of 2 over 0.02 seconds adds 0.1 to the speed; an acceleration is
    // added without the mass.
    v += (body._pendingForce / m + body._pendingAccel) * dt;
    body._pendingForce = body._pendingAccel = glm::vec3(0.0f);
    // Dividing by 1 + drag * dt slows the body but cannot reverse it, however large the drag: drag
    // 5 at 0.02 seconds gives a factor of about 0.91.
    if (body.drag > 0.0f) v *= 1.0f / (1.0f + body.drag * dt);
    // The grounded flag still holds the result of the step before, as this step's move comes
    // later. Friction acts on x and z and leaves falling and jumping alone.
    if (body._grounded && body.groundFriction > 0.0f)
    {
        const float k = 1.0f / (1.0f + body.groundFriction * dt);
        v.x *= k;
        v.z *= k;
    }

    Mover mover;
    mover.body = &body;
    mover.own = body.SolidColliders();
    mover.layer = body.GetGameObject().layer;
    const glm::vec3 delta = v * dt;
    // With no solid collider there is nothing to be stopped by, so the body passes through
    // everything.
    if (mover.own.empty())
    {
        t.SetPosition(t.Position() + delta);
        body._grounded = false;
    }
    else
    {
        // The body is moved as one box around its solid colliders, so gaps between them count as
        // solid.
        Bounds box = mover.own.front()->GetBounds();
        for (std::size_t i = 1; i < mover.own.size(); ++i) box.Encapsulate(mover.own[i]->GetBounds());
        const bool sweep = body.collisionDetectionMode != CollisionDetectionMode::Discrete;
        MoveOutcome outcome = MoveBox(mover, box, delta, sweep, &_stepContacts, v);
        // Speed is cancelled only where it still points into the blocked side. A body pushed up
        // out of a floor while already rising keeps its upward speed.
        for (int a = 0; a < 3; ++a)
            if ((outcome.blocked[a][0] && v[a] < 0) || (outcome.blocked[a][1] && v[a] > 0)) v[a] = 0.0f;
        body._grounded = outcome.blocked[1][0];
        t.SetPosition(t.Position() + outcome.moved);
        // The colliders move along with the body, so shifting their cached boxes saves working
        // them out again.
        if (_boundsCached)
            for (auto* c : mover.own) _stepBounds[c->_slot] = _stepBounds[c->_slot].Moved(outcome.moved);
    }
    body.velocity = v;

    glm::vec3 w = body.angularVelocity;
    w += body._pendingTorque * dt;
    body._pendingTorque = glm::vec3(0.0f);
    if (body.angularDrag > 0.0f) w *= 1.0f / (1.0f + body.angularDrag * dt);
    if (body.freezeRotation) w = glm::vec3(0.0f);
    body.angularVelocity = w;
    const float angle = glm::length(w) * dt;
    // The angle check also keeps a zero spin from being normalised, which would give NaN. The turn
    // is multiplied on the left, so the spin is about world axes.
    if (angle > 1e-7f) t.SetRotation(glm::normalize(glm::angleAxis(angle, glm::normalize(w)) * t.Rotation()));
}

// Runs one fixed step. The collider boxes are measured once before the bodies move, and events are
// sent only after the last body has moved, so handlers see the finished positions. The bodies go
// in list order, so a later body meets the earlier ones at their new places.
void PhysicsWorld::Step(float dt)
{
    // A handler called from the reports below may call Step again; that inner call does nothing.
    if (_stepping) return;
    _stepping = true;
    _stepContacts.clear();
    _stepBounds.resize(_colliders.size());
    for (std::size_t i = 0; i < _colliders.size(); ++i) _stepBounds[i] = _colliders[i]->GetBounds();
    _boundsCached = true;
    // Walks a copy of the list and looks each body up again, so one that is unregistered on the
    // way is skipped and not used through a dead pointer.
    for (auto* body : std::vector<Rigidbody*>(_bodies))
        if (std::find(_bodies.begin(), _bodies.end(), body) != _bodies.end() && body->IsActiveAndEnabled())
            StepBody(*body, dt);
    _boundsCached = false; // contact handlers may move things
    ReportCollisions();
    ReportTriggers();
    _stepping = false;
}

// Tells one side of a contact about the other. Contacts are stored from the mover's point of view,
// so asSelf hands the values on as they are, and for the other party the normal and the relative
// velocity are turned round.
void PhysicsWorld::Deliver(Collider& receiver, const Contact& c, bool enter, bool asSelf)
{
    Collision collision;
    Collider* self = c.self.Get();
    Collider* other = c.other.Get();
    if (asSelf)
    {
        collision.collider = other;
        collision.staticCollider = c.world;
        collision.gameObject = other ? &other->GetGameObject() : nullptr;
        collision.normal = c.normal;
        collision.relativeVelocity = c.relativeVelocity;
    }
    else
    {
        collision.collider = self;
        collision.gameObject = self ? &self->GetGameObject() : nullptr;
        collision.normal = -c.normal;
        collision.relativeVelocity = -c.relativeVelocity;
    }
    collision.point = c.point;
    auto send = [&](GameObject& o) {
        // Weak references are taken first, because a handler may destroy components or change the
        // list; those that are gone or disabled by their turn are skipped.
        std::vector<WeakRef<Component>> list;
        for (auto& comp : o.Components()) list.emplace_back(comp.get());
        for (auto& ref : list)
            if (Component* comp = ref.Get(); comp && comp->IsActiveAndEnabled())
            {
                if (enter)
                    comp->OnCollisionEnter(collision);
                else
                    comp->OnCollisionExit(collision);
            }
    };
    GameObject& object = receiver.GetGameObject();
    send(object);
    // A collider on a child object also reports to the object that holds its body. The check on
    // the object avoids a second call when they are the same.
    if (Rigidbody* body = receiver.AttachedRigidbody(); body && &body->GetGameObject() != &object)
        send(body->GetGameObject());
}

// Compares this step's contacts with the stored ones: those missing now get an exit, those not
// there before get an enter, and lasting ones get no call.
void PhysicsWorld::ReportCollisions()
{
    // Each pair once, whoever found it.
    std::vector<Contact> now;
    for (const Contact& k : _stepContacts)
    {
        bool dup = false;
        // When two bodies run into each other, both record the meeting with self and other
        // swapped; the swapped form counts as the same pair.
        for (const Contact& o : now)
            if (o.Same(k) || (k.world == nullptr && o.world == nullptr && o.self == k.other && o.other == k.self))
                dup = true;
        if (!dup) now.push_back(k);
    }
    _stepContacts.clear();
    auto contains = [](const std::vector<Contact>& list, const Contact& k) {
        return std::any_of(list.begin(), list.end(), [&](const Contact& o) {
            return o.Same(k) || (k.world == nullptr && o.world == nullptr && o.self == k.other && o.other == k.self);
        });
    };
    std::vector<Contact> ended;
    for (const Contact& k : _contacts)
        if (!contains(now, k)) ended.push_back(k);
    std::vector<Contact> started;
    for (const Contact& k : now)
        if (!contains(_contacts, k)) started.push_back(k);
    // Stored before the handlers run, so a collider that unregisters inside one is removed from
    // the new list. The loops below walk their own copies and are not disturbed by that.
    _contacts = now;
    for (const Contact& k : ended)
    {
        // Both sides are checked again right before their call, since an earlier handler may have
        // destroyed or disabled them.
        if (Collider* s = k.self.Get(); s && s->IsActiveAndEnabled()) Deliver(*s, k, false, true);
        if (Collider* o = k.other.Get(); o && o->IsActiveAndEnabled()) Deliver(*o, k, false, false);
    }
    for (const Contact& k : started)
    {
        if (Collider* s = k.self.Get(); s && s->IsActiveAndEnabled()) Deliver(*s, k, true, true);
        if (Collider* o = k.other.Get(); o && o->IsActiveAndEnabled()) Deliver(*o, k, true, false);
    }
}

std::vector<Collider*> PhysicsWorld::LiveColliders() const
{
    std::vector<Collider*> out;
    out.reserve(_colliders.size());
    for (auto* c : _colliders)
        if (Alive(c)) out.push_back(c);
    return out;
}

// Finds the overlapping pairs that include a trigger and a mover, then sends exit, enter or stay
// to both objects. The boxes are measured again here, because collision handlers may have moved
// things since the step.
void PhysicsWorld::ReportTriggers()
{
    struct Entry
    {
        Collider* c;
        Bounds b;
        bool mover;
    };
    std::vector<Entry> entries;
    for (auto* c : LiveColliders()) entries.push_back({c, c->GetBounds(), c->IsMover()});
    // Sorted by the left edge, a collider need only be compared with those that begin before its
    // right edge. Spans of 0..2, 1..3 and 5..6 on x leave just the first two to test.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.b.min.x < b.b.min.x; });
    std::vector<std::pair<Collider*, Collider*>> now;
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size() && entries[j].b.min.x < entries[i].b.max.x; ++j)
        {
            const Entry& a = entries[i];
            const Entry& b = entries[j];
            if (!a.c->isTrigger && !b.c->isTrigger) continue;
            if (!a.mover && !b.mover) continue;
            // Colliders of one body, or of one object as tested below, do not trigger each other.
            if (a.c->AttachedRigidbody() != nullptr && a.c->AttachedRigidbody() == b.c->AttachedRigidbody()) continue;
            if (&a.c->GetGameObject() == &b.c->GetGameObject()) continue;
            if (GetIgnoreLayerCollision(a.c->Layer(), b.c->Layer()) || IsIgnored(*a.c, *b.c)) continue;
            if (!a.b.Intersects(b.b)) continue;
            // The lower address goes first, so a pair looks the same in each step however the sort
            // placed it, and pairIn need not try both orders.
            now.emplace_back(a.c < b.c ? a.c : b.c, a.c < b.c ? b.c : a.c);
        }
    auto send = [](Collider& receiver, Collider& other, int kind) {
        std::vector<WeakRef<Component>> list;
        for (auto& comp : receiver.GetGameObject().Components()) list.emplace_back(comp.get());
        for (auto& ref : list)
            if (Component* comp = ref.Get(); comp && comp->IsActiveAndEnabled())
            {
                if (kind == 0) comp->OnTriggerEnter(other);
                if (kind == 1) comp->OnTriggerStay(other);
                if (kind == 2) comp->OnTriggerExit(other);
            }
    };
    auto pairIn = [](const std::vector<TriggerPair>& list, Collider* a, Collider* b) {
        return std::any_of(list.begin(), list.end(), [&](const TriggerPair& p) { return p.a == a && p.b == b; });
    };
    std::vector<TriggerPair> next;
    for (auto& [a, b] : now) next.push_back({a, b});
    std::vector<TriggerPair> previous;
    // The new pairs are stored before handlers run, so Unregister can take out those of a collider
    // that goes away meanwhile. The calls below work on the local lists.
    previous.swap(_triggers);
    _triggers = next;
    // Exits first (pairs no longer overlapping), then enters and stays, in pair order.
    for (const TriggerPair& p : previous)
    {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        // A collider that has been destroyed ends its pairs without an exit call.
        if (a == nullptr || b == nullptr || pairIn(next, a, b)) continue;
        if (Alive(a) && Alive(b))
        {
            send(*a, *b, 2);
            send(*b, *a, 2);
        }
    }
    for (const TriggerPair& p : next)
    {
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (a == nullptr || b == nullptr || !Alive(a) || !Alive(b)) continue;
        // A pair that was there in the last step gets a stay; a new one gets an enter.
        const int kind = pairIn(previous, a, b) ? 1 : 0;
        send(*a, *b, kind);
        // The first call may have disabled or destroyed either side, so both are checked again.
        if (Alive(a) && Alive(b)) send(*b, *a, kind);
    }
}

// The filter shared by the ray and box queries. Triggers are left out on Ignore, taken on Collide,
// and under UseGlobal follow queriesHitTriggers.
bool PhysicsWorld::QueryTakes(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) const
{
    if (!Alive(&c)) return false;
    const int layer = c.Layer();
    if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0) return false;
    if (c.isTrigger)
    {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        if (triggers == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers) return false;
    }
    return true;
}

// Finds the nearest hit among colliders and static grids. best shrinks with each hit, so what lies
// further away fails the cheap box test early. hit is left untouched when nothing is met.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers)
{
    bool any = false;
    float best = maxDistance;
    for (std::size_t i = 0; i < _colliders.size(); ++i)
    {
        Collider* c = _colliders[i];
        if (!QueryTakes(*c, mask, triggers) || !RayMeetsBox(ray, QueryBounds(i), best)) continue;
        RaycastHit h;
        // The first hit may lie exactly at maxDistance; after that a hit must be strictly nearer,
        // so on a tie the earlier one stays, and colliders come before grids.
        if (c->Raycast(ray, h, best) && (!any || h.distance < best))
        {
            hit = h;
            best = h.distance;
            any = true;
        }
    }
    for (auto* s : _statics)
    {
        const int sl = s->Layer();
        if (sl < 0 || sl > 31 || (mask & (1u << sl)) == 0) continue;
        StaticRayHit sh;
        if (s->Raycast(ray, best, sh) && (!any || sh.distance < best))
        {
            hit = RaycastHit{};
            hit.point = sh.point;
            hit.normal = sh.normal;
            hit.distance = sh.distance;
            hit.staticCollider = s;
            hit.cell = sh.cell;
            best = sh.distance;
            any = true;
        }
    }
    return any;
}

namespace
{
// Keeps the nearest hits, sorted, within a buffer of which count places are filled.
void InsertNearest(std::span<RaycastHit> results, int& count, const RaycastHit& h)
{
    const std::size_t size = results.size();
    std::size_t n = static_cast<std::size_t>(count);
    // A full buffer turns away a hit no nearer than its last. The buffer needs at least one place,
    // which the caller ensures by returning early when there is no room.
    if (n == size && h.distance >= results[n - 1].distance) return;
    // Takes the next free place, or the last one when full, and shifts farther hits back.
    // Distances 1, 4, 6 in a full buffer of three become 1, 3, 4 when 3 arrives, and 6 drops out.
    std::size_t i = n < size ? n++ : n - 1;
    while (i > 0 && results[i - 1].distance > h.distance)
    {
        results[i] = results[i - 1];
        --i;
    }
    results[i] = h;
    count = static_cast<int>(n);
}
} // namespace

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, LayerMask mask,
                                  QueryTriggerInteraction triggers)
{
    int count = 0;
    // One ray is a batch of one, with the whole buffer as its share.
    RaycastNonAlloc(std::span<const Ray>(&ray, 1), results, std::span<int>(&count, 1), maxDistance, mask, triggers);
    return count;
}

// Casts several rays in one pass over the colliders, so the filter and the box lookup are done
// once per collider and not once per ray. Each ray has its own equal part of hits, filled nearest
// first, with the number found in counts.
void PhysicsWorld::RaycastNonAlloc(std::span<const Ray> rays, std::span<RaycastHit> hits, std::span<int> counts,
                                   float maxDistance, LayerMask mask, QueryTriggerInteraction triggers)
{
    const std::size_t n = std::min(rays.size(), counts.size());
    for (std::size_t r = 0; r < n; ++r) counts[r] = 0;
    // Ten places for four rays give two each: ray r starts at r * 2 and the last two places stay
    // unused. With fewer places than rays, the counts are left at 0.
    const std::size_t per = n == 0 ? 0 : hits.size() / n;
    if (per == 0) return;
    auto slots = [&](std::size_t r) { return hits.subspan(r * per, per); };
    // The box all the rays lie in: a collider outside it meets none of them.
    Bounds all{rays[0].origin, rays[0].origin};
    const float reach = std::isfinite(maxDistance) ? maxDistance : 0.0f;
    // With an infinite distance the rays have no end point to enclose, so the shared box is not
    // used to skip colliders.
    const bool bounded = std::isfinite(maxDistance);
    for (std::size_t r = 0; r < n; ++r)
    {
        all.Encapsulate(Bounds{rays[r].origin, rays[r].origin});
        const glm::vec3 end = rays[r].GetPoint(reach);
        all.Encapsulate(Bounds{end, end});
    }
    // Intersects is strict, so without this margin a collider whose face just touches the rays'
    // box would be skipped.
    all = all.Expanded(1e-3f);
    for (std::size_t i = 0; i < _colliders.size(); ++i)
    {
        Collider* c = _colliders[i];
        if (!QueryTakes(*c, mask, triggers)) continue;
        const Bounds box = QueryBounds(i);
        if (bounded && !box.Intersects(all)) continue;
        for (std::size_t r = 0; r < n; ++r)
        {
            if (!RayMeetsBox(rays[r], box, maxDistance)) continue;
            RaycastHit h;
            if (c->Raycast(rays[r], h, maxDistance)) InsertNearest(slots(r), counts[r], h);
        }
    }
    for (auto* s : _statics)
    {
        const int sl = s->Layer();
        if (sl < 0 || sl > 31 || (mask & (1u << sl)) == 0) continue;
        for (std::size_t r = 0; r < n; ++r)
        {
            StaticRayHit sh;
            if (!s->Raycast(rays[r], maxDistance, sh)) continue;
            RaycastHit h;
            h.point = sh.point;
            h.normal = sh.normal;
            h.distance = sh.distance;
            h.staticCollider = s;
            h.cell = sh.cell;
            InsertNearest(slots(r), counts[r], h);
        }
    }
}

// Fills results in the order of registration and stops when it is full, so a return value equal to
// its size may mean that there were more. Static grids are not among the results.
int PhysicsWorld::OverlapBox(const Bounds& box, std::span<Collider*> results, LayerMask mask,
                             QueryTriggerInteraction triggers)
{
    std::size_t count = 0;
    for (auto* c : _colliders)
    {
        if (count == results.size()) break;
        if (QueryTakes(*c, mask, triggers) && c->GetBounds().Intersects(box)) results[count++] = c;
    }
    return static_cast<int>(count);
}

// Tells whether a solid collider or a static grid overlaps the box, stopping at the first one
// found. The caller can pass its own collider as ignore so that it does not find itself.
bool PhysicsWorld::CheckBox(const Bounds& box, LayerMask mask, const Collider* ignore)
{
    for (auto* c : _colliders)
        if (c != ignore && !c->isTrigger && QueryTakes(*c, mask, QueryTriggerInteraction::Ignore) &&
            c->GetBounds().Intersects(box))
            return true;
    for (auto* s : _statics)
    {
        const int sl = s->Layer();
        if (sl >= 0 && sl <= 31 && (mask & (1u << sl)) != 0 && s->OverlapsBox(box)) return true;
    }
    return false;
}

// Slides the character through MoveBox in swept mode and turns the blocked sides into flags. This
// happens at once and not in Step, so a second call starts from where the first one ended.
unsigned CharacterController::Move(const glm::vec3& motion)
{
    PhysicsWorld* world = World();
    const float dt = static_cast<float>(GetHost().GetTime().deltaTime);
    if (world == nullptr)
    {
        // Outside a physics world nothing can block it, so the whole motion is made and the flags
        // are cleared.
        GetTransform().SetPosition(GetTransform().Position() + motion);
        _flags = CollisionNone;
        _grounded = false;
        _velocity = dt > 0 ? motion / dt : glm::vec3(0.0f);
        return _flags;
    }
    PhysicsWorld::Mover mover;
    mover.own.push_back(this);
    mover.layer = Layer();
    mover.mask = collisionMask;
    Bounds box = GetBounds();
    // No contact list is passed, so the character's own moves raise no collision events; the
    // result is read from the outcome instead.
    auto outcome = world->MoveBox(mover, box, motion, true, nullptr, motion);
    GetTransform().SetPosition(GetTransform().Position() + outcome.moved);
    _flags = CollisionNone;
    // The first index is the axis and the second the direction, 0 for negative and 1 for positive,
    // so x and z count as sides, [1][1] as above and [1][0] as below.
    if (outcome.blocked[0][0] || outcome.blocked[0][1] || outcome.blocked[2][0] || outcome.blocked[2][1])
        _flags |= CollisionSides;
    if (outcome.blocked[1][1]) _flags |= CollisionAbove;
    if (outcome.blocked[1][0]) _flags |= CollisionBelow;
    _grounded = (_flags & CollisionBelow) != 0;
    _blocker = outcome.blocker;
    // Worked out from the movement made, not the one asked for, so walking into a wall gives no
    // speed towards it. A frame time of 0 gives zero and avoids the division.
    _velocity = dt > 0 ? outcome.moved / dt : glm::vec3(0.0f);
    return _flags;
}

} // namespace Stage
