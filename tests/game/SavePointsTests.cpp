// Save points across the stored settings and the world save: a kill between
// the two stores' commits, an unusable world save, a save on the home screen,
// a world save that fails. "Restart" drops what the settings never committed
// and starts the save points again from the two stores.
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/SavePoints.h"
#include "platform/stage/core/Log.h"
#include "platform/voxel/World.h"
#include "tests/game/GameTestFixture.h"
#include "tests/stage/TempDir.h"
#include "tests/voxel/VoxelFixtures.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
using Engine::Manager::ServiceLocator;
using Managers::SavePoints;
namespace fs = std::filesystem;

class SavePointsTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        path = dir / "world.db";
        Restart();
    }
    void TearDown() override
    {
        Unplug();
        points.reset();
        GameTest::TearDown();
    }

    // The process starts again from what each store committed.
    void Restart()
    {
        Unplug();
        settings->DiscardPending();
        points = std::make_unique<SavePoints>(path, [this] { return frame; });
        points->Recover();
        world = VoxelTest::FlatWorldInstance(1);
        world->Start({8.0f, 5.0f, 8.0f});
        world->Update(0.0, {8.0f, 5.0f, 8.0f});
    }
    // A game is played: the world is registered, as the game scene's world is.
    void Play() { ServiceLocator::AddService<Voxel::World>(world.get()); }
    void Unplug()
    {
        if (world) ServiceLocator::RemoveService<Voxel::World>(world.get());
    }

    // The bags and the player data of a moment: coins and one bag holding the same number.
    bool SaveSettings(int coins)
    {
        return points->SaveSettings([&] {
            settings->SetInt("Coin", coins);
            settings->SetString("TotalDataItems", "bag8;");
            settings->SetString("Inventorybag8", "{\"coins\":" + std::to_string(coins) + "}");
        });
    }
    bool SaveWorld(const char* type)
    {
        world->SetVoxel({3, 5, 3}, VoxelTest::Type(*world, type));
        return points->SaveWorld(*world);
    }
    // What continue loads: the world's cell, or nothing when it is refused.
    std::optional<std::string> Continue()
    {
        const auto plan = points->PlanContinue();
        if (!plan.ok) return std::nullopt;
        auto loaded = VoxelTest::FlatWorldInstance(1);
        auto saved = points->TakeContinued();
        if (!saved || !Voxel::WorldSave::Apply(*loaded, *saved).ok) return std::nullopt;
        return loaded->Definitions().Get(loaded->GetVoxelAtCell({3, 5, 3}).type).name;
    }

    StageTests::TempDir dir;
    fs::path path;
    std::uint64_t frame = 1;
    std::unique_ptr<SavePoints> points;
    std::unique_ptr<Voxel::World> world;
};

TEST_F(SavePointsTest, AKillBetweenTheTwoCommitsContinuesFromTheSavePointBothHold)
{
    // Point 1 is whole; at the next moment coins and world change, and the process dies after
    // the stores named in `committed`.
    struct Case
    {
        const char* name;
        bool settingsFirst;
        int committed; // how many of the two saves finished
        int coins;
        const char* cell;
    };
    const Case cases[] = {
        {"killed before either", true, 0, 1, "stone"},
        {"bags and data committed, the world not", true, 1, 1, "stone"},
        {"the world committed, bags and data not", false, 1, 1, "stone"},
        {"both committed", true, 2, 2, "glass"},
        {"both committed, the world first", false, 2, 2, "glass"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove_all(e.path());
        settings->DeleteAll();
        settings->Flush();
        Restart();
        Play();
        ++frame;
        ASSERT_TRUE(SaveSettings(1));
        ASSERT_TRUE(SaveWorld("stone"));
        ++frame;
        for (int step = 0; step < c.committed; ++step)
        {
            if ((step == 0) == c.settingsFirst)
                ASSERT_TRUE(SaveSettings(2));
            else
                ASSERT_TRUE(SaveWorld("glass"));
        }
        if (c.committed == 0) settings->SetInt("Coin", 2); // written, never flushed

        Restart();
        EXPECT_EQ(settings->GetInt("Coin"), c.coins);
        EXPECT_EQ(settings->GetString("Inventorybag8"), "{\"coins\":" + std::to_string(c.coins) + "}");
        EXPECT_EQ(Continue(), std::optional<std::string>(c.cell));

        // The game goes on from there and its next whole save point is the one continued.
        Play();
        ++frame;
        ASSERT_TRUE(SaveSettings(3));
        ASSERT_TRUE(SaveWorld("torch"));
        Restart();
        EXPECT_EQ(settings->GetInt("Coin"), 3);
        EXPECT_EQ(Continue(), std::optional<std::string>("torch"));
    }
}

// Two saves in one frame with a change between them (a save from the settings popup, then the game
// goes to the background before the next frame; the runner's lines between two frames): the second is a
// save point of its own, so a kill between its two commits goes back to the first, whole one.
TEST_F(SavePointsTest, AStoreThatSavesAgainInTheSameFrameStartsTheNextSavePoint)
{
    const struct
    {
        const char* name;
        bool worldCommitted;
        int coins;
        const char* cell;
    } cases[] = {{"the second world save killed", false, 1, "stone"}, {"both committed", true, 2, "glass"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove_all(e.path());
        settings->DeleteAll();
        settings->Flush();
        Restart();
        Play();
        ++frame;
        ASSERT_TRUE(SaveSettings(1));
        ASSERT_TRUE(SaveWorld("stone"));
        // The same frame: the coins and the world change, and both stores save again.
        ASSERT_TRUE(SaveSettings(2));
        if (c.worldCommitted)
        {
            ASSERT_TRUE(SaveWorld("glass"));
        }
        Restart();
        EXPECT_EQ(settings->GetInt("Coin"), c.coins);
        EXPECT_EQ(Continue(), std::optional<std::string>(c.cell));
    }
}

TEST_F(SavePointsTest, AnUnusableWorldSaveIsMovedAsideAndContinueRefusedLeavingTheStoredBags)
{
    Play();
    ASSERT_TRUE(SaveSettings(5));
    ASSERT_TRUE(SaveWorld("stone"));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, '\0');
    Restart();
    const auto committed = settings->Committed();
    Stage::LogCapture log;
    const auto plan = points->PlanContinue();
    EXPECT_FALSE(plan.ok);
    EXPECT_NE(plan.refusal.find("moved to"), std::string::npos) << plan.refusal;
    EXPECT_NE(plan.refusal.find("Start a new game"), std::string::npos) << plan.refusal;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "is unusable"), 1u);
    // Refused again after a restart, and the bags and the data are as they were stored.
    Restart();
    EXPECT_FALSE(points->PlanContinue().ok);
    EXPECT_EQ(settings->Committed(), committed);
    EXPECT_FALSE(settings->HasPendingWrites());
    EXPECT_EQ(settings->GetInt("Coin"), 5);
}

TEST_F(SavePointsTest, ASaveOnTheHomeScreenIsTheSavePointTheStateCameFrom)
{
    Play();
    ASSERT_TRUE(SaveSettings(4));
    ASSERT_TRUE(SaveWorld("glass"));
    Restart(); // the home screen: nothing is played
    frame += 10;
    ASSERT_TRUE(SaveSettings(4));
    Restart();
    EXPECT_EQ(Continue(), std::optional<std::string>("glass"));
    // A new game is of no save point until it saves.
    points->NewGame();
    Play();
    ++frame;
    ASSERT_TRUE(SaveSettings(0));
    Restart();
    EXPECT_EQ(settings->GetInt("Coin"), 4) << "the new game's half alone is no save point";
    EXPECT_EQ(Continue(), std::optional<std::string>("glass"));
}

TEST_F(SavePointsTest, AWorldSaveThatFailsIsReportedAndTheNextSaveWritesIt)
{
    // Something that is not a folder stands where the save's folder should be.
    path = dir / "blocker" / "world.db";
    std::ofstream(dir / "blocker") << "a file";
    Restart();
    Play();
    points->BeginReport();
    ASSERT_TRUE(SaveSettings(6));
    Stage::LogCapture log;
    EXPECT_FALSE(SaveWorld("stone"));
    EXPECT_FALSE(points->Report().ok);
    EXPECT_NE(points->Report().error.find("could not be written"), std::string::npos) << points->Report().error;
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "could not be written"), 1u);

    fs::remove(dir / "blocker");
    fs::create_directory(dir / "blocker");
    ++frame;
    points->BeginReport();
    ASSERT_TRUE(SaveSettings(7));
    ASSERT_TRUE(SaveWorld("stone"));
    EXPECT_TRUE(points->Report().ok);
    Restart();
    EXPECT_EQ(settings->GetInt("Coin"), 7);
    EXPECT_EQ(Continue(), std::optional<std::string>("stone"));
}

} // namespace
