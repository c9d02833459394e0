// The game session: the game scene's world and player are reached through the
// game that owns them, find each other through it and leave it with their
// scene; one game's session is never another's.
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemVocabulary.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameSession.h"
#include "game/World/GameWorld.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/voxel/World.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using Voxmire::GameApp;

namespace
{
class GameSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Stage::Log::SetEchoOff();
        std::string tmpl = (fs::temp_directory_path() / "voxmire-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::unique_ptr<GameApp> Start(const std::string& folder)
    {
        return std::make_unique<GameApp>(Voxmire::GameOptions{.dataDir = dir / folder, .workers = 2});
    }

    fs::path dir;
};
} // namespace

TEST_F(GameSessionTest, TheGameScenesWorldAndPlayerAreTheSessionsUntilTheSceneGoes)
{
    auto app = Start("a");
    const World::GameSession& session = app->Session();
    EXPECT_EQ(session.GetGameWorld(), nullptr); // the home screen has neither
    EXPECT_EQ(session.GetGamePlayer(), nullptr);

    app->NewGame(7);
    World::GameWorld* world = session.GetGameWorld();
    World::GamePlayer* player = session.GetGamePlayer();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(world->IsInitialised());
    EXPECT_EQ(session.Seed(), 7u);
    EXPECT_EQ(world->GetWorld().Seed(), 7u);
    // The player walks in the session's world.
    EXPECT_EQ(player->Controller().GetWorld(), &world->GetWorld());
    const Stage::Json inGame = app->State();
    EXPECT_EQ(inGame["world"]["seed"], 7u);
    EXPECT_TRUE(inGame.contains("player"));

    // Back to the home screen: the game scene's objects leave the session with it.
    app->Host().Scenes().LoadScene(GameApp::HomeScene);
    EXPECT_EQ(session.GetGameWorld(), nullptr);
    EXPECT_EQ(session.GetGamePlayer(), nullptr);
    const Stage::Json home = app->State();
    EXPECT_FALSE(home.contains("world"));
    EXPECT_FALSE(home.contains("player"));
}

TEST_F(GameSessionTest, AGameStartedAfterAnotherHasItsOwnSessionAndSeed)
{
    auto first = Start("first");
    first->NewGame(11);
    ASSERT_NE(first->Session().GetGameWorld(), nullptr);
    first.reset();

    auto second = Start("second");
    EXPECT_EQ(second->Session().GetGameWorld(), nullptr);
    EXPECT_EQ(second->Session().Seed(), 0u);
    second->NewGame(12);
    ASSERT_NE(second->Session().GetGameWorld(), nullptr);
    EXPECT_EQ(second->Session().GetGameWorld()->GetWorld().Seed(), 12u);
}

// The bags outlive the game scene (their manager lives for the process), the item definitions do not
// (the world's catalogue goes with the world): back on the home screen every slot keeps the name of
// what it holds and no definition, and the next game scene resolves them from its own catalogue.
TEST_F(GameSessionTest, TheBagsLetGoOfTheWorldsItemDefinitionsWithItAndFindTheNextWorldsOnes)
{
    using Engine::Manager::ManagerInventory;
    using Engine::Manager::ServiceLocator;
    auto app = Start("bags");
    app->NewGame(5);
    auto* bags = ServiceLocator::GetService<ManagerInventory>();
    const auto& kit = bags->Bag8()->GetInventoryItem(0); // the starting kit's torch
    ASSERT_NE(kit.item, nullptr);
    ASSERT_EQ(World::ItemNameOf(*kit.item), World::ItemName::torch);

    // Back to the title as the settings popup does it: saved, then the home scene.
    ASSERT_TRUE(app->SaveAll().ok);
    app->Host().Scenes().LoadScene(GameApp::HomeScene);
    for (const auto& bag : bags->Inventories())
        for (const auto& slot : bag->Items()) EXPECT_EQ(slot.item, nullptr) << bag->Id;
    EXPECT_EQ(bags->Bag8()->GetInventoryItem(0).itemName, World::ItemName::torch);
    EXPECT_EQ(app->State()["bags"]["bag8"][0]["itemName"], "torch");

    ASSERT_TRUE(app->Continue().ok);
    const auto& again = bags->Bag8()->GetInventoryItem(0);
    ASSERT_NE(again.item, nullptr);
    EXPECT_EQ(again.item, World::GetItemDefinitionFromAllItem(World::ItemName::torch));
}
