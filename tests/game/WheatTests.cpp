// Wheat in a game: a seed planted on dirt grows through the stages of the
// packaged content, keeping its cell; a stage saved at 59.5 of 60 s changes
// about 0.5 s after the game is continued; a plant dies with the ground under
// it only; ripe wheat breaks into wheat and seeds, a growing stage into its
// seed; a seed lying about as an item is no plant.
#include "PlayerFixture.h"

#include "game/World/GrowProcess.h"
#include "platform/voxel/WorldItems.h"

namespace
{
using namespace PlayerTests;
using World::GrowProcess;
using enum World::ItemName;

const glm::ivec3 Ground{2, 40, 0};
const glm::ivec3 Cell{2, 41, 0}; // where the wheat stands

class WheatGame : public PlayerGame
{
protected:
    std::vector<GrowProcess*> Plants() const
    {
        std::vector<GrowProcess*> plants;
        for (auto* o : world->SavedObjects())
            if (auto* g = dynamic_cast<GrowProcess*>(o)) plants.push_back(g);
        return plants;
    }
    GrowProcess* Plant() const
    {
        const auto plants = Plants();
        return plants.size() == 1 ? plants[0] : nullptr;
    }
    void Sow()
    {
        world->SetVoxel(Ground, Type("dirt_block"));
        Hold({{wheat_seed, 3}});
        Aim(Ground);
        Use();
        ASSERT_NE(Plant(), nullptr) << "one seed planted";
        EXPECT_FLOAT_EQ(Held(wheat_seed), 2);
    }
    float Held(World::ItemName name) { return Bag(Engine::Defines::BagName::Bag8).GetTotalQuantity(name); }
};

TEST_F(WheatGame, ASownSeedGrowsThroughTheStagesInItsCell)
{
    Sow();
    const char* stages[] = {"Plants/wheat_seed", "Plants/wheat_stage_1", "Plants/wheat_stage_2", "Plants/wheat_stage_3"};
    for (int i = 0; i < 4; ++i)
    {
        GrowProcess* plant = Plant();
        ASSERT_NE(plant, nullptr) << stages[i];
        EXPECT_EQ(plant->saveKind, stages[i]);
        EXPECT_EQ(Voxel::CellOf(plant->myChunk, plant->myVoxelIndex), Cell) << stages[i];
        EXPECT_EQ(Voxel::WorldCell(plant->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f)), Cell);
        if (i == 3)
        {
            EXPECT_EQ(plant->nextStage, nullptr) << "the ripe stage grows no further";
            break;
        }
        EXPECT_FLOAT_EQ(plant->timeToGrow, 60.0f);
        ASSERT_NE(plant->nextStage, nullptr);
        EXPECT_EQ(plant->nextStage->prefab, stages[i + 1]);
        plant->timeProcess = 59.8f;
        Advance(0.1);
        EXPECT_EQ(Plant(), plant) << "not yet";
        Advance(0.2);
    }
    Plant()->timeProcess = 1e6f; // ripe for days
    Advance(0.1);
    ASSERT_NE(Plant(), nullptr);
    EXPECT_EQ(Plant()->saveKind, "Plants/wheat_stage_3");
}

TEST_F(WheatGame, AStageSavedAt59AndAHalfOf60ChangesHalfASecondAfterContinuing)
{
    Sow();
    Plant()->timeProcess = 59.5f;
    ASSERT_TRUE(app->SaveAll().ok);
    Plant()->timeProcess = 0.0f; // what happens after the save is lost with the process
    Start(true);
    GrowProcess* loaded = Plant();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->saveKind, "Plants/wheat_seed");
    EXPECT_EQ(Voxel::CellOf(loaded->myChunk, loaded->myVoxelIndex), Cell);
    // Continuing has run some frames already (the world streaming in, the player settling).
    const float grown = loaded->timeProcess - 59.5f;
    ASSERT_GE(grown, 0.0f);
    ASSERT_LT(grown, 0.5f);
    int frames = 0;
    while (Plant() == loaded && frames < 120)
    {
        Advance(1.0 / 60);
        ++frames;
    }
    EXPECT_NEAR(grown + frames / 60.0f, 0.5f, 0.04f);
    Advance(1.0 / 60); // the next stage starts in the frame after
    ASSERT_NE(Plant(), nullptr);
    EXPECT_EQ(Plant()->saveKind, "Plants/wheat_stage_1");
}

TEST_F(WheatGame, APlantDiesWithTheGroundUnderItOnly)
{
    Sow();
    for (int stage = 0; stage < 2; ++stage)
    {
        for (const glm::ivec3& d : {glm::ivec3(0), glm::ivec3(1, 0, 0), glm::ivec3(0, 0, 1)})
            world->SetVoxel(Ground + d, Type("dirt_block"));
        if (stage == 1)
        {
            // The ripe stage too.
            for (int i = 0; i < 3; ++i)
            {
                Plant()->timeProcess = 100.0f;
                Advance(2.0 / 60);
            }
            ASSERT_EQ(Plant()->saveKind, "Plants/wheat_stage_3");
        }
        ASSERT_TRUE(world->DestroyVoxel(Ground + glm::ivec3(1, 0, 0)));
        ASSERT_TRUE(world->DestroyVoxel(Ground + glm::ivec3(0, 0, 1)));
        Advance(2.0 / 60);
        ASSERT_NE(Plant(), nullptr) << "the neighbours' ground changes nothing";
        ASSERT_TRUE(world->DestroyVoxel(Ground));
        Advance(2.0 / 60);
        EXPECT_EQ(Plant(), nullptr) << "its own ground takes the plant with it";
        if (stage == 0)
        {
            world->SetVoxel(Ground, Type("dirt_block"));
            Hold({{wheat_seed, 3}});
            Aim(Ground);
            Use();
            ASSERT_NE(Plant(), nullptr);
        }
    }
}

TEST_F(WheatGame, RipeWheatBreaksIntoWheatAndSeedsAGrowingStageIntoItsSeed)
{
    for (const bool ripe : {false, true})
    {
        Sow();
        for (int i = 0; ripe && i < 3; ++i)
        {
            Plant()->timeProcess = 100.0f;
            Advance(2.0 / 60);
        }
        ASSERT_NE(Plant(), nullptr);
        ASSERT_EQ(Plant()->saveKind, ripe ? "Plants/wheat_stage_3" : "Plants/wheat_seed");
        Hold({});
        controller->LookAt(Plant()->GetTransform().Position() + glm::vec3(0.0f, 0.4f, 0.0f));
        Advance(1.0 / 60);
        HoldHit(0.2);
        EXPECT_EQ(Plant(), nullptr) << "broken by a bare hand";
        Advance(2.0); // the drops fly to the player
        if (ripe)
        {
            EXPECT_FLOAT_EQ(Held(wheat), 1.0f);
            EXPECT_GE(Held(wheat_seed), 1.0f);
            EXPECT_LE(Held(wheat_seed), 3.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ(Held(wheat), 0.0f);
            EXPECT_FLOAT_EQ(Held(wheat_seed), 1.0f);
        }
        EXPECT_TRUE(Plants().empty()) << "the drops lying about are no plants";
    }
}

TEST_F(WheatGame, ASeedLyingAboutIsNoPlant)
{
    // Out of the player's reach, so that it is not collected.
    Stage::GameObject* seed = player->Items().ItemPut({-6.5f, Floor + 3.0f, -6.5f}, *Def(wheat_seed), false);
    ASSERT_NE(seed, nullptr);
    StandAt({6.5f, Floor + 1.0f, 6.5f});
    ASSERT_NE(seed->GetComponent<GrowProcess>(), nullptr) << "the seed's item object is the first stage's";
    seed->GetComponent<GrowProcess>()->timeProcess = 59.9f;
    Advance(0.5);
    EXPECT_TRUE(Plants().empty()) << "neither growing nor kept in the save as a plant";
    bool lying = false;
    for (auto* item : WorldItems()) lying = lying || item->definition == Def(wheat_seed);
    EXPECT_TRUE(lying);
    EXPECT_LT(seed->GetTransform().Position().y, Floor + 1.5f) << "it falls to the ground as items do";
}
} // namespace
