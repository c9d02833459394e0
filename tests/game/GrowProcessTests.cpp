// Growing plants: the stage timer with its saved time, death with the ground
// under the plant only, and a sapling growing its tree at its offsets.
#include "game/World/GrowProcess.h"
#include "game/World/TerrainGeneratorMoreVoxels.h"
#include "tests/game/GameTestFixture.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/World.h"

#include <cmath>
#include <memory>

using namespace Voxel;
using World::GrowProcess;
using World::SaplingProcess;

namespace
{
// Every voxel name used by the tree, biome and world texts below must be listed here, and the
// tests also look up oak_sapling and oak_log by name.
const char* Voxels = R"({"voxels":[
  {"name":"stone"},{"name":"grass_block"},{"name":"sand"},{"name":"water","content":0,"opacity":2,"isWater":true},
  {"name":"bedrock","resistancePoints":255},{"name":"oak_log","isLog":true,"tree":"oak"},
  {"name":"oak_leaves","isLeave":true,"opacity":1,"tree":"oak"},{"name":"oak_sapling","content":0,"isVegetation":true}]})";
// A height of 1 in this list is the sapling's own level. With the sapling at y = 4 the two logs
// land at y = 4 and 5 and the leaves at 6.
const char* Trees =
    R"({"trees":[{"name":"oak","voxels":[[0,1,0,"oak_log"],[0,2,0,"oak_log"],[0,3,0,"oak_leaves"]]}]})";

// Zero amplitude over a base height of 3.5 puts the grass at y = 3 in every column, and with
// generated trees off, a log found by a test can only come from the sapling.
WorldContent Flat()
{
    WorldContent content;
    const std::string biomes = R"({"biomes":[{"name":"b","voxelTop":"grass_block","voxelDirt":"stone"}]})";
    const std::string world =
        R"({"seed":11,"minHeight":-40,"maxHeight":60,"defaultBiome":"b","waterVoxel":"water",
        "shoreVoxel":"sand","bedrockVoxel":"bedrock","heightAmplitude":0,"visibleDistance":2,"enableTrees":false,
        "waterLevel":0,"baseHeight":3.5})";
    // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a function returning
    // WorldContent can't do. A failed load is reported, but the content is still returned.
    EXPECT_TRUE(content.LoadFromText(Voxels, Trees, biomes, world));
    return content;
}

// A stage that only counts its changes.
class CountingStage : public GrowProcess
{
public:
    int changes = 0;
    void PutNextStage() override { ++changes; }
};

// The ground cell of this plant is (8, 3, 8), one below it.
const glm::ivec3 Plant{8, 4, 8}; // on the grass at y = 3
} // namespace

class GrowProcessTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        world = std::make_unique<Voxel::World>(Flat(), std::make_unique<World::TerrainGeneratorMoreVoxels>());
        // Generated up front because the tests place and destroy voxels before any host step has
        // run.
        world->GenerateBox({0, -1, 0}, {0, 1, 0});
    }
    void TearDown() override
    {
        // The host goes before the world: its components hold the world as a raw pointer in env,
        // which would dangle if the world went first. The base class resets the host again, which
        // does nothing on an empty pointer.
        host.reset();
        world.reset();
        GameTest::TearDown();
    }
    // Sets by hand what the component needs to know about its place, before the first step runs
    // it. The object stands in the middle of its cell and on its floor, so cell (8, 4, 8) gives
    // position (8.5, 4, 8.5). The scene owns the result; the pointer is no good once the object is
    // destroyed.
    template <class T> T* Place(const glm::ivec3& cell)
    {
        auto* o = host->Scenes().ActiveScene().CreateObject("plant");
        o->GetTransform().SetPosition(glm::vec3(cell) + glm::vec3(0.5f, 0.0f, 0.5f));
        auto* g = o->AddComponent<T>();
        g->env = world.get();
        g->SetChunkVoxel(ChunkOfCell(cell), IndexOfCell(cell));
        return g;
    }
    void Run(double seconds)
    {
        // Rounded, not truncated, so that a product just under a whole number doesn't lose a step:
        // 0.4 s is 24 steps, 0.2 s is 12.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            host->Step(1.0 / 60);
    }
    std::unique_ptr<Voxel::World> world;
};

TEST_F(GrowProcessTest, AStageSavedHalfASecondBeforeItsTimeChangesHalfASecondAfterLoading)
{
    auto* saved = Place<CountingStage>(Plant);
    saved->timeToGrow = 60.0f;
    saved->timeProcess = 59.5f;
    SaveMap map;
    saved->OnSaveGame(map);
    ASSERT_EQ(map.at("timeProcess"), "59.5");

    auto* loaded = Place<CountingStage>(Plant + glm::ivec3(2, 0, 0));
    loaded->timeToGrow = 60.0f;
    loaded->OnLoadGame(map);
    EXPECT_FLOAT_EQ(loaded->timeProcess, 59.5f);
    Stage::GameObject::Destroy(&saved->GetGameObject());
    Run(0.4);
    EXPECT_EQ(loaded->changes, 0);
    // The loaded timer stands near 59.9 after the first run and near 60.1 after this one, on
    // either side of timeToGrow.
    Run(0.2);
    EXPECT_GT(loaded->changes, 0) << "the stage changes about 0.5 s after loading";
}

TEST_F(GrowProcessTest, AnUnreadableSavedTimeRestartsTheStage)
{
    auto* g = Place<CountingStage>(Plant);
    // "nan" is the subtle case: it can parse as a float, but a timer holding it would fail every
    // comparison and never come due. The 5 set beforehand shows that the zero comes from loading.
    for (const char* text : {"", "abc", "12x", "nan"})
    {
        g->timeProcess = 5.0f;
        g->OnLoadGame({{"timeProcess", text}});
        EXPECT_EQ(g->timeProcess, 0.0f) << text;
    }
}

TEST_F(GrowProcessTest, APlantDiesWithTheVoxelUnderItOnly)
{
    auto* g = Place<CountingStage>(Plant);
    // Far beyond the run, so no stage change can interfere with the plant's survival or death.
    g->timeToGrow = 1000.0f;
    Run(1.0 / 60);
    Stage::GameObject* plant = &g->GetGameObject();
    ASSERT_TRUE(world->DestroyVoxel(Plant + glm::ivec3(1, -1, 0))); // the neighbour's ground
    Run(1.0 / 60);
    ASSERT_TRUE(host->Scenes().ActiveScene().Find("plant") == plant)
        << "a neighbouring ground changes nothing";
    ASSERT_TRUE(world->DestroyVoxel(Plant - glm::ivec3(0, 1, 0)));
    Run(1.0 / 60);
    EXPECT_EQ(host->Scenes().ActiveScene().Find("plant"), nullptr);
}

TEST_F(GrowProcessTest, ASaplingGrowsItsTreeAtItsOffsets)
{
    ASSERT_TRUE(world->PlaceVoxel(Plant, world->Content().voxels.TypeOf("oak_sapling")));
    auto* s = Place<SaplingProcess>(Plant);
    // Index 0 is the only tree in the list. offsetX moves it along x and offsetY along z, so a
    // sapling at (8, 4, 8) grows its trunk from (9, 4, 7).
    s->tree = 0;
    s->offsetX = 1;
    s->offsetY = -1;
    s->timeToGrow = 1.0f;
    Run(0.9);
    EXPECT_EQ(world->GetVoxelAtCell(Plant + glm::ivec3(1, 0, -1)).type, AirVoxel);
    Run(0.2);
    const VoxelType log = world->Content().voxels.TypeOf("oak_log");
    EXPECT_EQ(world->GetVoxelAtCell(Plant + glm::ivec3(1, 0, -1)).type, log);
    EXPECT_EQ(world->GetVoxelAtCell(Plant + glm::ivec3(1, 1, -1)).type, log);
    EXPECT_EQ(world->GetVoxelAtCell(Plant).type, AirVoxel) << "the sapling voxel is gone";
    EXPECT_EQ(world->TreeCounter(), 0);
    EXPECT_EQ(host->Scenes().ActiveScene().Find("plant"), nullptr);
}
