// One physics step with 300 bodies on uneven voxel terrain: integration,
// axis sweeps against the voxels and against each other, contacts and
// triggers, as the game's fixed step runs it.
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/voxel/ChunkBuild.h"
#include "platform/voxel/TerrainGenerator.h"
#include "platform/voxel/VoxelWorldCollider.h"
#include "platform/voxel/World.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Gives the y of the topmost solid cell in a column. Before rounding the sum stays within -0.5 to
// 8.5, so the result lies between -1 and 8; at (0, 0) both sine terms are zero and it is 4.
int Ground(int x, int z)
{
    // The floor must come before the cast, which alone rounds towards zero: -0.3 would become 0
    // instead of -1.
    return static_cast<int>(std::floor(4.0 + 3.0 * std::sin(x * 0.31) * std::cos(z * 0.23) + 1.5 * std::sin(z * 0.7)));
}

class Hills : public Voxel::TerrainGenerator
{
public:
    explicit Hills(Voxel::VoxelType stone) : _stone(stone) {}
    // Tests each cell in world coordinates, so neighbouring chunks meet without a step. Returns
    // false when no cell was set, as for a chunk lying wholly above y 8.
    bool PaintChunk(Voxel::ChunkBuild& build) const override
    {
        const glm::ivec3 o = Voxel::ChunkOrigin(build.Coord());
        bool any = false;
        for (int i = 0; i < Voxel::ChunkVoxels; ++i)
        {
            const glm::ivec3 c = o + Voxel::LocalOf(i);
            if (c.y <= Ground(c.x, c.z))
            {
                build.SetVoxel(i, _stone);
                any = true;
            }
        }
        return any;
    }

private:
    Voxel::VoxelType _stone;
};

void BM_PhysicsStep300Bodies(benchmark::State& state)
{
    Stage::Host host;
    Stage::PhysicsWorld physics(host);
    Voxel::WorldContent content;
    Voxel::VoxelDefinition stone;
    stone.name = "stone";
    const Voxel::VoxelType stoneType = content.voxels.Register(stone);
    content.world.minHeight = -16;
    content.world.maxHeight = 32;
    Voxel::World world(std::move(content), std::make_unique<Hills>(stoneType));
    // Three chunks each way, 0 to 47 in x and z, which covers the whole grid of bodies placed
    // below.
    world.GenerateBox({0, -1, 0}, {2, 1, 2});
    Voxel::VoxelWorldCollider terrain(world);
    physics.AddStaticCollider(&terrain);

    Stage::Scene& scene = host.Scenes().ActiveScene();
    std::vector<Stage::Rigidbody*> bodies;
    // The fixed seed repeats the same starting heights and velocities from run to run.
    Stage::Random random(7);
    for (int i = 0; i < 300; ++i)
    {
        auto* o = scene.CreateObject("body");
        // Rows of 20 along x, 15 rows along z: body 45 gets x = 4 + 5 * 2 = 14 and z = 4 + 2 * 2.5
        // = 9.
        const float x = 4.0f + static_cast<float>(i % 20) * 2.0f;
        const float z = 4.0f + static_cast<float>(i / 20) * 2.5f;
        // Starts at 12 or higher, clear of the highest ground cell at 8, so bodies fall onto the
        // terrain.
        o->GetTransform().localPosition = {x, 12.0f + random.Range(0.0f, 6.0f), z};
        o->AddComponent<Stage::BoxCollider>()->size = glm::vec3(0.5f);
        auto* rb = o->AddComponent<Stage::Rigidbody>();
        // Every third body is discrete: 100 discrete and 200 continuous.
        rb->collisionDetectionMode =
            i % 3 == 0 ? Stage::CollisionDetectionMode::Discrete : Stage::CollisionDetectionMode::Continuous;
        rb->velocity = {random.Range(-3.0f, 3.0f), 0.0f, random.Range(-3.0f, 3.0f)};
        bodies.push_back(rb);
    }
    // A few trigger zones, as pick-up and door areas would be.
    for (int i = 0; i < 10; ++i)
    {
        auto* zone = scene.CreateObject("zone");
        zone->GetTransform().localPosition = {8.0f + 3.0f * i, 6.0f, 16.0f};
        auto* box = zone->AddComponent<Stage::BoxCollider>();
        box->size = glm::vec3(3.0f);
        box->isTrigger = true;
    }
    host.Step(0.0); // starts the components
    int step = 0;
    for (auto _ : state)
    {
        if (++step % 100 == 0)
        {
            // Keep them moving: a hop every two seconds of simulated time.
            state.PauseTiming();
            for (auto* rb : bodies) rb->velocity += glm::vec3(random.Range(-2.0f, 2.0f), 6.0f, random.Range(-2.0f, 2.0f));
            state.ResumeTiming();
        }
        // Steps the physics directly instead of through the host, so the timing covers this call
        // alone.
        physics.Step(0.02f);
    }
    state.counters["bodies"] = static_cast<double>(bodies.size());
    // The terrain is declared after physics and so destroyed before it; its pointer has to be
    // withdrawn first.
    physics.RemoveStaticCollider(&terrain);
    host.Scenes().UnloadAll();
}
BENCHMARK(BM_PhysicsStep300Bodies)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
