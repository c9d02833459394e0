/*
 * Pins down the rules of the process-wide service registry: one entry per type, the first
 * registration wins, and asking for an absent type throws. Most tests use a fixture that supplies
 * the host and the settings, and they read warnings through a log capture. Others follow the
 * start-up component, whose hooks may save only once it has started, and the order in which
 * managers are destroyed when the process ends.
 */
#include "GameTestFixture.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInitialize.h"
#include "game/Engine/Manager/ManagerPoolSimple.h"
#include "game/Managers/ManagerData.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

using namespace Engine::Manager;

namespace
{
struct Probe
{
    int id = 0;
};
struct NeverAdded
{
};
} // namespace

using ServiceLocatorTest = GameTest;

TEST_F(ServiceLocatorTest, InitializeTwiceRegistersOnceAndWarnsOnce)
{
    Stage::LogCapture log;
    ServiceLocator::Initialize();
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    ServiceLocator::Initialize();
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "Service locator already initialize."), 1u);
    EXPECT_EQ(ServiceLocator::GetService<Managers::ManagerData>(), data);
    EXPECT_TRUE(ServiceLocator::ServiceAvailable<ManagerEvent>());
    EXPECT_TRUE(ServiceLocator::ServiceAvailable<ManagerPoolSimple>());
}

TEST_F(ServiceLocatorTest, AddGetRemoveRules)
{
    Stage::LogCapture log;
    Probe first{1}, second{2};
    EXPECT_EQ(ServiceLocator::AddService(&first), &first);
    EXPECT_EQ(ServiceLocator::AddService(&second), &second); // the caller gets its own object back
    EXPECT_EQ(log.Count("Service already added."), 1u);
    EXPECT_EQ(ServiceLocator::GetService<Probe>(), &first);

    ServiceLocator::RemoveService(&second); // a stale object cannot remove the registration
    EXPECT_EQ(ServiceLocator::GetService<Probe>(), &first);
    ServiceLocator::RemoveService(&first);
    EXPECT_FALSE(ServiceLocator::ServiceAvailable<Probe>());

    // A registered null counts as available and comes back as null without a throw, so
    // availability alone does not promise a usable pointer.
    ServiceLocator::AddService<Probe>(nullptr);
    EXPECT_TRUE(ServiceLocator::ServiceAvailable<Probe>());
    EXPECT_EQ(ServiceLocator::GetService<Probe>(), nullptr);
}

TEST_F(ServiceLocatorTest, MissingServiceRaisesWithTheTypeName)
{
    try
    {
        ServiceLocator::GetService<NeverAdded>();
        FAIL() << "expected an error";
    }
    catch (const ServiceNotAvailable& e)
    {
        // Finding the text at position 0 makes this a prefix check, leaving the rest of the
        // message free.
        EXPECT_EQ(std::string(e.what()).rfind("Service NeverAdded not available ", 0), 0u) << e.what();
    }
}

TEST_F(ServiceLocatorTest, PausingBeforeStartUpSavesNothing)
{
    auto* obj = host->Scenes().ActiveScene().CreateObject("boot");
    // Made inactive before the component is added, which holds back its start-up until the object
    // is activated.
    obj->SetActive(false);
    auto* init = obj->AddComponent<ManagerInitialize>();
    init->OnApplicationPause(true);
    init->OnApplicationQuit();
    EXPECT_FALSE(settings->HasKey("Session"));
    obj->SetActive(true); // now it starts up
    EXPECT_TRUE(ServiceLocator::Initialized());
    host->ApplicationPause(true);
    EXPECT_EQ(settings->GetInt("Session", 0), 2);
}

// A process that ends with the registry still full (no Reset) takes its managers down in reverse
// creation order, as Reset does: the crafting manager's destructor still reaches the bag manager.
TEST(ServiceLocatorExitTest, AProcessEndingWithManagersDestroysThemLaterFirst)
{
    // The threadsafe style runs the test afresh in a new process instead of carrying on from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, so a crash while the managers go down
    // would spoil the expected code 0.
    EXPECT_EXIT(
        {
            ServiceLocator::Initialize();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
