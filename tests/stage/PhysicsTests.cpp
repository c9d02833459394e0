// Bodies against a voxel grid and colliders: landing, walls at speed, ray
// casts, triggers and contact reports.
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/physics/CapsuleCollider.h"
#include "platform/stage/physics/CharacterController.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/physics/SolidCellCollider.h"

#include <functional>
#include <iterator>
#include <limits>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace Stage;

namespace
{
// Runs bodies, colliders, rays and a character against a voxel floor and checks where they end up
// and what they report. The fixture registers one CellSet with the PhysicsWorld, and tests add
// walls to it and objects to the scene. Time moves when a test advances the host or steps the
// physics itself; rays and character moves are answered at once, with no step between. ContactLog
// turns the callbacks into strings, so a test can compare the whole order of events.
class CellSet : public SolidCellCollider
{
public:
    // Cell c fills the space from c to c + 1 on each axis, so cell 6 has its near face at 6 and
    // the floor's cells at y -1 end at 0.
    std::set<std::tuple<int, int, int>> cells;
    // Both corners are included, and cells add to those already there. If lo is above hi on some
    // axis, nothing is added.
    void Fill(glm::ivec3 lo, glm::ivec3 hi)
    {
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z) cells.insert({x, y, z});
    }
    // Answers from the set as it is now; tests count on this when they fill walls after the grid
    // has been registered.
    bool IsSolidCell(const glm::ivec3& c) const override { return cells.count({c.x, c.y, c.z}) > 0; }
};

// Add it to the object whose callbacks are wanted; each side of a contact needs its own log.
// Entries keep the order of the calls, and names come from the other object.
struct ContactLog : Component
{
    std::vector<std::string> events;
    // The static collider is checked first, and c.gameObject is followed only when there is none.
    void OnCollisionEnter(const Collision& c) override { events.push_back(c.staticCollider ? "enter:grid" : "enter:" + c.gameObject->name); }
    void OnCollisionExit(const Collision& c) override { events.push_back(c.staticCollider ? "exit:grid" : "exit:" + c.gameObject->name); }
    void OnTriggerEnter(Collider& o) override { events.push_back("tenter:" + o.GetGameObject().name); }
    // Stays are counted, not logged: they repeat while an overlap lasts and would swamp the exact
    // lists the tests compare.
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& o) override { events.push_back("texit:" + o.GetGameObject().name); }
    int stays = 0;
};

// The order of the members matters: physics is built from host, and scene refers into it, so host
// has to come first.
struct Physics : ::testing::Test
{
    Host host;
    PhysicsWorld physics{host};
    CellSet grid;
    Scene& scene = host.Scenes().ActiveScene();

    Physics()
    {
        grid.Fill({-20, -1, -20}, {20, -1, 20}); // the floor: its top face at y = 0
        physics.AddStaticCollider(&grid);
    }

    // Makes a box that moves under physics, with gravity unless the test turns it off. The
    // position is the box's centre, so the default half-unit cube rests on the floor at y 0.25.
    GameObject* Body(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(0.5f))
    {
        auto* o = scene.CreateObject(name);
        o->GetTransform().localPosition = at;
        o->AddComponent<BoxCollider>()->size = size;
        o->AddComponent<Rigidbody>();
        return o;
    }
    // Without a Rigidbody the box stays where it is put. As a trigger it reports overlaps but does
    // not stop what enters it.
    GameObject* Box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false)
    {
        auto* o = scene.CreateObject(name);
        o->GetTransform().localPosition = at;
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }
};
} // namespace

TEST_F(Physics, AFallingBodyLandsOnTheGridAndReportsOneContact)
{
    auto* o = Body("crate", {0.5f, 5.0f, 0.5f});
    auto* log = o->AddComponent<ContactLog>();
    host.Advance(3.0);
    auto* rb = o->GetComponent<Rigidbody>();
    EXPECT_NEAR(o->GetTransform().Position().y, 0.25f, 1e-3f); // half its size above the floor
    EXPECT_TRUE(rb->IsGrounded());
    EXPECT_FLOAT_EQ(rb->velocity.y, 0.0f);
    // The crate lies on the floor for the rest of the three seconds, so comparing the whole list
    // also shows that a resting contact neither enters again nor exits.
    EXPECT_EQ(log->events, std::vector<std::string>{"enter:grid"});
}

// At 60 units a second a step of 0.02 covers 1.2 units, more than the wall or the plate is thick.
// After four steps towards the wall the leading face is at 9.85; a fifth unchecked would put it at
// 11.05, beyond the far side, so looking for overlap only at the end of a step is not enough.
TEST_F(Physics, AFastBodyNeverPassesThroughAVoxelOrAThinCollider)
{
    grid.Fill({10, 0, -2}, {10, 3, 2}); // a one-voxel wall at x = 10..11
    Box("plate", {0.0f, 1.0f, 5.0f}, {4.0f, 4.0f, 0.05f});
    struct Case
    {
        glm::vec3 start, velocity;
        CollisionDetectionMode mode;
        int axis;
        float limit; // the body's leading face must stay behind this
    };
    // The plate is 0.05 thick around z 5, which puts its near face at 4.975. The Discrete row
    // expects the same stop at the wall as the Continuous one.
    const Case cases[] = {
        {{5.0f, 1.5f, 0.5f}, {60, 0, 0}, CollisionDetectionMode::Continuous, 0, 10.0f},
        {{5.0f, 1.5f, 0.5f}, {60, 0, 0}, CollisionDetectionMode::Discrete, 0, 10.0f},
        {{0.0f, 1.5f, 0.0f}, {0, 0, 60}, CollisionDetectionMode::Continuous, 2, 4.975f},
        {{0.0f, 1.5f, 0.0f}, {0, 0, 60}, CollisionDetectionMode::ContinuousSpeculative, 2, 4.975f},
    };
    for (const auto& c : cases)
    {
        auto* o = Body("arrow", c.start, glm::vec3(0.1f));
        auto* rb = o->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->collisionDetectionMode = c.mode;
        rb->velocity = c.velocity;
        for (int i = 0; i < 30; ++i)
        {
            host.Step(0.02);
            // Checked after each step, so a body that went through for a moment and was pushed
            // back would still fail. The 0.05 is half the arrow's size.
            EXPECT_LE(o->GetTransform().Position()[c.axis] + 0.05f, c.limit + 1e-3f);
        }
        // The loop alone would pass for an arrow that stopped short; this one requires it to reach
        // the surface.
        EXPECT_NEAR(o->GetTransform().Position()[c.axis] + 0.05f, c.limit, 1e-3f);
        // Rows share their start points, so the old arrow must be gone before the next one is
        // made.
        GameObject::DestroyImmediate(o);
    }
}

TEST_F(Physics, RayCastsFindTheNearestOfAVoxelAndACollider)
{
    grid.Fill({0, 0, 6}, {0, 0, 6}); // voxel face at z = 6
    auto* near = Box("near", {0.5f, 0.5f, 4.0f}, glm::vec3(1.0f)); // face at z = 3.5
    const Ray ray({0.5f, 0.5f, 0.0f}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(ray, hit, 20.0f));
    EXPECT_EQ(hit.collider, near->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));

    RaycastHit hits[5];
    // Returns how many hits were written, nearest first.
    ASSERT_EQ(physics.RaycastNonAlloc(ray, hits, 20.0f), 2);
    EXPECT_EQ(hits[0].collider, near->GetComponent<Collider>());
    EXPECT_EQ(hits[1].staticCollider, &grid);
    EXPECT_EQ(hits[1].cell, glm::ivec3(0, 0, 6));
    EXPECT_NEAR(hits[1].distance, 6.0f, 1e-4f);
    // A buffer too small keeps the nearest.
    EXPECT_EQ(physics.RaycastNonAlloc(ray, std::span<RaycastHit>(hits, 1), 20.0f), 1);
    EXPECT_EQ(hits[0].collider, near->GetComponent<Collider>());

    // Only the transform changes here, with no physics step before the next ray. The box's near
    // face is now at 7.5, behind the voxel's at 6.
    near->GetTransform().localPosition.z = 8.0f; // now behind the voxel
    ASSERT_TRUE(physics.Raycast(ray, hit, 20.0f));
    EXPECT_EQ(hit.staticCollider, &grid);
    EXPECT_EQ(hit.cell, glm::ivec3(0, 0, 6));
    EXPECT_FALSE(physics.Raycast(ray, hit, 5.0f)); // out of reach
    // Masks leave out the layers they do not name.
    near->GetTransform().localPosition.z = 4.0f;
    near->layer = 3;
    // The mask has one bit per layer; clearing bit 3 hides the box, while the grid is still hit.
    ASSERT_TRUE(physics.Raycast(ray, hit, 20.0f, ~(1u << 3)));
    EXPECT_EQ(hit.staticCollider, &grid);
}

// The rows build on one another, so their order matters. With scale 3, a size of 1/3 is one unit
// again; the centre offset of -0.5 becomes -1.5, moving the box's middle from 6 to 4.5 and its
// face to 4. Turned half round, the offset points the other way: middle 7.5, face 7.
TEST_F(Physics, ARaySeesABoxAsItIsNowWhateverChangedSinceTheLastRay)
{
    // A box ahead of the ray at z 4 (face at 3.5); each change moves its near face, and the next ray sees it.
    auto* parent = scene.CreateObject("parent");
    auto* o = Box("box", {0.5f, 0.5f, 4.0f}, glm::vec3(1.0f));
    auto* box = o->GetComponent<BoxCollider>();
    const Ray ray({0.5f, 0.5f, 0.0f}, {0, 0, 1});
    struct Case
    {
        const char* change;
        std::function<void()> apply;
        float distance; // < 0: missed
    } cases[] = {
        {"as placed", [] {}, 3.5f},
        {"moved", [&] { o->GetTransform().localPosition.z = 6.0f; }, 5.5f},
        {"scaled", [&] { o->GetTransform().localScale = glm::vec3(3.0f); }, 4.5f},
        {"resized", [&] { box->size = glm::vec3(1.0f / 3.0f); }, 5.5f},
        {"centre shifted", [&] { box->center = {0.0f, 0.0f, -0.5f}; }, 4.0f},
        {"turned with its centre", [&] { o->GetTransform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)); }, 7.0f},
        {"parented, the parent moved", [&] {
             // The parent is still at the origin, so it is the move to x 5 that carries the box to
             // 5.5, clear of the ray at 0.5.
             o->GetTransform().SetParent(&parent->GetTransform(), false);
             parent->GetTransform().localPosition.x = 5.0f;
         }, -1.0f},
        {"the parent moved back", [&] { parent->GetTransform().localPosition.x = 0.0f; }, 7.0f},
    };
    for (const auto& c : cases)
    {
        c.apply();
        RaycastHit hit;
        const bool got = physics.Raycast(ray, hit, 20.0f);
        EXPECT_EQ(got, c.distance >= 0) << c.change;
        if (got && c.distance >= 0) { EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.change; }
        RaycastHit hits[2];
        // Both kinds of query must agree. The ray runs level at y 0.5, above the floor, so the box
        // is all it can meet.
        EXPECT_EQ(physics.RaycastNonAlloc(ray, hits, 20.0f), c.distance >= 0 ? 1 : 0) << c.change;
    }
}

TEST_F(Physics, RaysCastTogetherFindWhatEachFindsAlone)
{
    grid.Fill({3, 0, 0}, {3, 0, 0}); // a voxel on the floor at x 3
    Box("low", {0.5f, 0.25f, 0.5f}, {1.0f, 0.5f, 1.0f});
    Box("far", {6.5f, 0.5f, 0.5f}, glm::vec3(1.0f));
    auto* pill = scene.CreateObject("pill");
    pill->GetTransform().localPosition = {0.5f, 1.0f, 3.5f};
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 2.0f;
    const Ray rays[] = {
        {{0.5f, 2.0f, 0.5f}, {0, -1, 0}},  // the low box, then the floor
        {{3.5f, 2.0f, 0.5f}, {0, -1, 0}},  // the voxel
        {{0.5f, 0.5f, 0.5f}, {1, 0, 0}},   // from inside the low box: the voxel, then the far box
        {{0.95f, 3.0f, 3.5f}, {0, -1, 0}}, // past the capsule's round top, inside its box: the floor
        {{0.5f, 3.0f, 3.5f}, {0, -1, 0}},  // the capsule's top
        {{9.5f, 2.0f, 9.5f}, {0, 1, 0}},   // nothing
    };
    // Some reaches end exactly on a surface: 1.5 is the distance from the first ray to the low
    // box's top, and 2.5 that from the third ray to the voxel. The endless reach gives the upward
    // ray nothing to stop it, so the query has to end by itself.
    for (float reach : {1.5f, 2.5f, 20.0f, std::numeric_limits<float>::infinity()})
    {
        constexpr std::size_t Per = 3;
        // One flat buffer with Per slots for each ray: hit i of ray r is at r * Per + i, and
        // counts[r] says how many of its slots are filled.
        RaycastHit together[std::size(rays) * Per];
        int counts[std::size(rays)];
        physics.RaycastNonAlloc(rays, together, counts, reach);
        for (std::size_t r = 0; r < std::size(rays); ++r)
        {
            RaycastHit alone[Per];
            const int n = physics.RaycastNonAlloc(rays[r], alone, reach);
            // An assert, because with differing counts the loop below would compare slots that
            // were not filled.
            ASSERT_EQ(counts[r], n) << "ray " << r << " reach " << reach;
            for (int i = 0; i < n; ++i)
            {
                const RaycastHit& t = together[r * Per + static_cast<std::size_t>(i)];
                EXPECT_EQ(t.collider, alone[i].collider) << "ray " << r << " hit " << i;
                EXPECT_EQ(t.staticCollider, alone[i].staticCollider) << "ray " << r << " hit " << i;
                EXPECT_FLOAT_EQ(t.distance, alone[i].distance) << "ray " << r << " hit " << i;
            }
        }
    }
    // What each finds alone, checked on its own terms.
    RaycastHit hits[3];
    // Two equally wrong answers would pass the loop above, so a few are checked against known
    // distances: from y 2 down to the low box's top at 0.5 is 1.5.
    ASSERT_EQ(physics.RaycastNonAlloc(rays[0], hits, 20.0f), 2);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_EQ(hits[1].staticCollider, &grid);
    // This ray passes 0.45 from the capsule's axis, more than its radius of 0.4, so the floor is
    // its only hit.
    ASSERT_EQ(physics.RaycastNonAlloc(rays[3], hits, 20.0f), 1);
    EXPECT_EQ(hits[0].staticCollider, &grid);
    ASSERT_EQ(physics.RaycastNonAlloc(rays[4], hits, 20.0f), 2);
    EXPECT_EQ(hits[0].collider, cap);
    EXPECT_EQ(physics.RaycastNonAlloc(rays[5], hits, 20.0f), 0);
}

TEST_F(Physics, CapsulesAreHitOnTheirRoundedShape)
{
    auto* o = scene.CreateObject("pill");
    o->GetTransform().localPosition = {0, 2, 0};
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    // The height includes both round ends: half of 2 less the radius leaves 0.5 of segment either
    // side of the centre, and the top is at y 3.
    cap->height = 2.0f; // segment from y 1.5 to 2.5
    struct Case
    {
        glm::vec3 origin, dir;
        bool hits;
        float distance;
    };
    // Off the axis the cap is lower: at x 0.45 it rises sqrt(0.25 - 0.2025), about 0.218, above
    // 2.5, so the ray from y 10 travels about 7.282.
    const Case cases[] = {
        {{-5, 2, 0}, {1, 0, 0}, true, 4.5f},       // the side
        {{0, 10, 0}, {0, -1, 0}, true, 7.0f},      // the top cap: 2.5 + 0.5
        {{0.45f, 10, 0}, {0, -1, 0}, true, 10.0f - (2.5f + std::sqrt(0.25f - 0.45f * 0.45f))},
        {{0.6f, 10, 0}, {0, -1, 0}, false, 0},     // beside it
        {{-5, 3.4f, 0.4f}, {1, 0, 0}, false, 0},   // past the corner of its box
        {{0, 2, 0}, {1, 0, 0}, false, 0},          // from inside
    };
    for (const auto& c : cases)
    {
        RaycastHit hit;
        const bool got = physics.Raycast(Ray(c.origin, c.dir), hit, 50.0f);
        // A downward ray that misses the capsule goes on to the floor, so a hit by itself proves
        // nothing; it has to be the capsule.
        EXPECT_EQ(got && hit.collider == cap, c.hits) << c.origin.x << "," << c.origin.y;
        if (c.hits && got) { EXPECT_NEAR(hit.distance, c.distance, 1e-3f); }
    }
}

TEST_F(Physics, ATriggerReportsEnterOnceThenStaysThenExits)
{
    auto* zone = Box("zone", {0.5f, 3.0f, 0.5f}, {2.0f, 1.0f, 2.0f}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* o = Body("ball", {0.5f, 6.0f, 0.5f}, glm::vec3(0.2f));
    auto* log = o->AddComponent<ContactLog>();
    host.Advance(2.0);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"tenter:ball", "texit:ball"}));
    EXPECT_EQ(log->events, (std::vector<std::string>{"tenter:zone", "texit:zone", "enter:grid"}));
    EXPECT_GT(log->stays, 0);
    // Two still colliders never meet as a pair, and a body resting in a zone stays in it.
    auto* rest = Box("rest", {0.5f, 0.25f, 0.5f}, glm::vec3(1.0f), true);
    auto* restLog = rest->AddComponent<ContactLog>();
    host.Advance(1.0);
    // The zone also dips below the floor's top, yet the grid is not reported.
    EXPECT_EQ(restLog->events, std::vector<std::string>{"tenter:ball"});
    // One second is 50 steps of 0.02: the first reports the enter and the other 49 a stay each.
    EXPECT_EQ(restLog->stays, 49);
}

TEST_F(Physics, BodiesStackOnCollidersAndIgnoredPairsPassThrough)
{
    auto* table = Box("table", {0.5f, 1.0f, 0.5f}, {2.0f, 0.2f, 2.0f}); // top at 1.1
    auto* a = Body("a", {0.5f, 4.0f, 0.5f});
    auto* b = Body("b", {0.5f, 6.0f, 0.5f});
    auto* ghost = Body("ghost", {0.0f, 4.0f, 0.0f});
    // Ignoring works on pairs of colliders, so the ghost needs one call for each thing it may
    // touch. It starts above the table and would otherwise land on it.
    physics.IgnoreCollision(*ghost->GetComponent<Collider>(), *table->GetComponent<Collider>());
    physics.IgnoreCollision(*ghost->GetComponent<Collider>(), *a->GetComponent<Collider>());
    physics.IgnoreCollision(*ghost->GetComponent<Collider>(), *b->GetComponent<Collider>());
    auto* logA = a->AddComponent<ContactLog>();
    host.Advance(3.0);
    // The table's top at 1.1 plus half a cube gives 1.35; b lies one whole cube higher, at 1.85.
    EXPECT_NEAR(a->GetTransform().Position().y, 1.35f, 1e-3f);
    EXPECT_NEAR(b->GetTransform().Position().y, 1.85f, 1e-3f);
    EXPECT_NEAR(ghost->GetTransform().Position().y, 0.25f, 1e-3f);
    EXPECT_EQ(logA->events, (std::vector<std::string>{"enter:table", "enter:b"}));
    // Taking the table away ends its contact and the stack falls.
    table->SetActive(false);
    host.Advance(2.0);
    EXPECT_NEAR(a->GetTransform().Position().y, 0.25f, 1e-3f);
    EXPECT_EQ(logA->events.back(), "enter:grid");
}

TEST_F(Physics, PushesFollowTheirModes)
{
    struct Case
    {
        ForceMode mode;
        float expected; // velocity after one step of push 10 on mass 2
    };
    // Force and Impulse are divided by the mass, Force and Acceleration multiplied by the step:
    // 0.1, 0.2, 5 and 10 in this order.
    const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                          {ForceMode::Acceleration, 10.0f * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const auto& c : cases)
    {
        auto* o = Body("pushed", {0.5f, 10.0f, 0.5f});
        auto* rb = o->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->mass = 2.0f;
        rb->AddForce({10, 0, 0}, c.mode);
        // Steps the physics directly, so exactly one step of 0.02 passes between the push and the
        // check.
        physics.Step(0.02f);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f);
        physics.Step(0.02f); // a push over a step does not carry on
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f);
        GameObject::DestroyImmediate(o);
    }
}

TEST_F(Physics, ACharacterSlidesAlongWallsAndStandsOnTheFloor)
{
    grid.Fill({3, 0, -5}, {3, 2, 5}); // a wall at x = 3..4
    auto* o = scene.CreateObject("walker");
    o->GetTransform().localPosition = {0.5f, 1.0f, 0.5f};
    auto* cc = o->AddComponent<CharacterController>();
    cc->radius = 0.3f;
    cc->height = 1.8f;
    const unsigned down = cc->Move({0, -0.5f, 0});
    // The feet start at 0.1, so the move of 0.5 down is cut to 0.1 and the centre stops at half
    // the height, 0.9.
    EXPECT_EQ(down, CollisionBelow);
    EXPECT_NEAR(o->GetTransform().Position().y, 0.9f, 1e-4f);
    const unsigned diagonal = cc->Move({5, 0, 1});
    // An exact match: a level move while standing on the floor reports the wall alone, without
    // CollisionBelow.
    EXPECT_EQ(diagonal, CollisionSides);
    // The wall at 3 less the radius of 0.3 stops x at 2.7, while the whole move of 1 along z is
    // kept.
    EXPECT_NEAR(o->GetTransform().Position().x, 2.7f, 1e-4f);
    EXPECT_NEAR(o->GetTransform().Position().z, 1.5f, 1e-4f);
}
