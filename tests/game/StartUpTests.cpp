// The game's start-up as the game shell runs it: the services library, then the
// eleven managers made, registered and initialised in their fixed order, each
// looking up only itself and the managers above it; the home scene first, the
// game scene with its own start-up object; and what each application hook
// saves (the bags and the player data on pause and quit, the world when focus
// is lost).
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/SavePoints.h"
#include "game/Voxmire/GameApp.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Engine::Manager::ServiceLocator;
using Voxmire::GameApp;

namespace
{
// The order the game's design fixes; a manager's Initialize may use only the ones before it.
const std::vector<std::string> ManagerOrder{"ManagerIAP",        "ManagerInventory", "ManagerData",
                                            "ManagerEvent",      "ManagerCraft",     "ManagerCraftQuick",
                                            "ManagerPoolSimple", "ManagerAudio",     "ManagerAdmob",
                                            "ManagerAdjust",     "ManagerFirebase"};

class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Stage::Log::SetEchoOff();
        std::string tmpl = (fs::temp_directory_path() / "voxmire-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        app.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void Start() { app = std::make_unique<GameApp>(Voxmire::GameOptions{.dataDir = dir / "data", .workers = 2}); }
    static bool HasObject(Stage::Scene& scene, const std::string& name)
    {
        const auto roots = scene.RootObjects();
        return std::any_of(roots.begin(), roots.end(), [&](auto* o) { return o->name == name; });
    }

    fs::path dir;
    std::unique_ptr<GameApp> app;
};
} // namespace

TEST_F(StartUpTest, TheServicesLibraryThenTheElevenManagersInOrderEachUsingOnlyThoseAbove)
{
    Start();
    const auto& steps = ServiceLocator::StartUp();
    std::vector<std::string> names;
    for (const auto& step : steps) names.push_back(step.name);
    std::vector<std::string> expected{"PluginManager.InitializePlugins"};
    expected.insert(expected.end(), ManagerOrder.begin(), ManagerOrder.end());
    ASSERT_EQ(names, expected);
    EXPECT_TRUE(Kivo::PluginManager::IsInitialized());

    for (std::size_t i = 1; i < steps.size(); ++i)
    {
        const std::size_t self = i - 1;
        for (const auto& lookup : steps[i].lookups)
        {
            const auto at = std::find(ManagerOrder.begin(), ManagerOrder.end(), lookup);
            if (at == ManagerOrder.end()) continue; // a service registered before start-up (the store, the native half)
            EXPECT_LE(static_cast<std::size_t>(at - ManagerOrder.begin()), self)
                << steps[i].name << " looked up " << lookup << ", which comes after it";
        }
    }
    // The look-ups are seen: the check above is not vacuous.
    EXPECT_GE(steps[6].lookups.size(), 3u) << "the quick crafting manager fetches crafting, bags and events";
}

TEST_F(StartUpTest, TheHomeSceneComesFirstAndTheGameSceneHasItsOwnStartUpObjectWithoutRefillingTheRegistry)
{
    Stage::LogCapture log;
    Start();
    auto& scenes = app->Host().Scenes();
    EXPECT_EQ(scenes.ActiveScene().Name(), GameApp::HomeScene);
    EXPECT_TRUE(HasObject(scenes.ActiveScene(), "ManagerInitialize"));
    const std::size_t steps = ServiceLocator::StartUp().size();

    app->NewGame(3);
    EXPECT_EQ(scenes.ActiveScene().Name(), GameApp::GameScene);
    EXPECT_TRUE(HasObject(scenes.ActiveScene(), "ManagerInitialize"));
    EXPECT_TRUE(HasObject(scenes.ActiveScene(), "Environment"));
    EXPECT_EQ(ServiceLocator::StartUp().size(), steps);
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "Service locator already initialize."), 0u);
}

// Each hook as a phone raises it, one at a time in a fresh game: which of the two stores it commits.
TEST_F(StartUpTest, PauseAndQuitSaveTheBagsAndPlayerDataFocusLossSavesTheWorld)
{
    struct Case
    {
        const char* hook;
        bool settings, world;
    };
    const Case cases[] = {{"pause true", true, false}, {"pause false", false, false}, {"quit", true, false},
                          {"focus false", false, true}, {"focus true", false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hook);
        app.reset();
        fs::remove_all(dir / "data");
        Start();
        app->NewGame(9);
        app->Advance(0.5);
        const auto* points = ServiceLocator::GetService<Managers::SavePoints>();
        const auto settingsBefore = points->SettingsHeld().current, worldBefore = points->WorldHeld().current;
        const std::string hook = c.hook;
        Voxmire::GameResult result;
        if (hook == "pause true") result = app->Pause(true);
        if (hook == "pause false") result = app->Pause(false);
        if (hook == "quit") result = app->Quit();
        if (hook == "focus false") result = app->Focus(false);
        if (hook == "focus true") result = app->Focus(true);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(points->SettingsHeld().current != settingsBefore, c.settings);
        EXPECT_EQ(points->WorldHeld().current != worldBefore, c.world);
        EXPECT_EQ(fs::exists(dir / "data" / "world.db"), c.world);
    }
}
