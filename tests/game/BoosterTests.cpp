// The boosters' timers (stacking, game time, ended by death) and the sun's
// light through the day, its transitions and night vision.
#include "GameTestFixture.h"

#include "game/Engine/Components/Health.h"
#include "game/Engine/Controller/ControllerBooster.h"
#include "game/Engine/Entities/Entity.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Managers/ManagerData.h"
#include "game/World/Sun.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Light.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/voxel/TerrainGenerator.h"
#include "platform/voxel/World.h"

using Engine::Controller::ControllerBooster;
using Engine::Defines::Booster;
using Engine::Manager::ManagerEvent;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;

namespace
{
// Drives the booster timers and the sun's light with game time that the test moves by hand.
// ControllerBooster counts its boosters down as the host advances and raises events, which the
// fixture collects in raised. The sun tests add a world whose clock is set directly; the sun reads
// the hour from it, keeps its blend progress in ManagerData and asks whether night vision is on.
// Services are registered before the components that use them, and the scenes are unloaded before
// those services go.
class BoosterTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ServiceLocator::AddService(&events);
        ServiceLocator::AddService(&data);
        boosters = host->Scenes().ActiveScene().CreateObject("ControllerBooster")->AddComponent<ControllerBooster>();
        // The events are recorded in order and with repeats, so a test can tell one activation
        // from two.
        for (auto id : {MyEventID::ActiveBoosterHealth, MyEventID::ActiveBoosterStrength,
                        MyEventID::ActiveBoosterNightVision})
            events.AddListener(id, ManagerEvent::Listener::Unique([this, id] { raised.push_back(id); }));
    }
    void TearDown() override
    {
        // The components go first, while the events and data they may still use exist.
        host->Scenes().UnloadAll();
        GameTest::TearDown();
    }
    ManagerEvent events;
    Managers::ManagerData data;
    ControllerBooster* boosters = nullptr;
    std::vector<MyEventID> raised;
};

// A small world whose clock the test sets; it is never advanced here.
class SunTest : public BoosterTest
{
protected:
    void SetUp() override
    {
        BoosterTest::SetUp();
        Voxel::WorldContent content;
        content.world.visibleDistance = 1;
        content.world.minHeight = 0;
        content.world.maxHeight = 15;
        world = std::make_unique<Voxel::World>(std::move(content), std::make_unique<Voxel::TerrainGenerator>(),
                                               &host->Workers());
        // Registered before the sun is created, so the sun can find the world when it starts.
        ServiceLocator::AddService<Voxel::World>(world.get());
        sun = host->Scenes().ActiveScene().CreateObject("Directional Light")->AddComponent<World::Sun>();
    }
    void TearDown() override
    {
        // The sun must go before the world does, and the service entry before the world is freed.
        // The base's own unload then finds nothing left.
        host->Scenes().UnloadAll();
        ServiceLocator::RemoveService<Voxel::World>(world.get());
        world.reset();
        BoosterTest::TearDown();
    }
    void Initialise(float hours)
    {
        // Set before the start, so the notice that the world is initialised already finds the
        // wanted hour.
        world->Clock().SetTimeOfDay(hours);
        world->Start({0, 0, 0});
        for (int i = 0; i < 600 && !world->IsInitialised(); ++i)
        {
            // The host's step does not update the world, so both are run in turn. The loop allows
            // 600 frames, which is 10 s of game time, and ends as soon as the world is ready.
            host->Step(1.0 / 60);
            world->Update(host->Clock().Now(), {0, 0, 0});
        }
        ASSERT_TRUE(world->IsInitialised());
    }
    Stage::Color Light() const { return sun->Light()->color; }
    // Compares red, green and blue but not alpha. The tolerance of 0.002 is about half a step of
    // an 8-bit colour.
    static void Near(const Stage::Color& a, const Stage::Color& b, const char* what)
    {
        EXPECT_NEAR(a.r, b.r, 2e-3f) << what;
        EXPECT_NEAR(a.g, b.g, 2e-3f) << what;
        EXPECT_NEAR(a.b, b.b, 2e-3f) << what;
    }

    std::unique_ptr<Voxel::World> world;
    World::Sun* sun = nullptr;
};

// The colour between light and dark: the morning goes from black through it to white, the evening
// back the same way.
const Stage::Color Dusk{210.0f / 255.0f, 151.0f / 255.0f, 88.0f / 255.0f, 1.0f};
} // namespace

TEST_F(BoosterTest, NightVisionStacksAndItsTimeStandsStillWhileThePopupPausesTheGame)
{
    boosters->ActiveBooster(Booster::potion_of_night_vision);
    boosters->ActiveBooster(Booster::potion_of_night_vision);
    EXPECT_EQ(raised, (std::vector<MyEventID>{MyEventID::ActiveBoosterNightVision, MyEventID::ActiveBoosterNightVision}));
    // One potion gives 180 s and a second adds to it: 180 + 180 = 360.
    EXPECT_FLOAT_EQ(boosters->Activated().at(Booster::potion_of_night_vision), 360.0f);
    host->SetTimeScale(0); // a popup is open
    host->Advance(30);
    EXPECT_FLOAT_EQ(boosters->Activated().at(Booster::potion_of_night_vision), 360.0f);
    host->SetTimeScale(1);
    // Leaves about half a second on the timer, so the next second takes it past 0.
    host->Advance(359.5);
    EXPECT_TRUE(boosters->IsBoosterActivating(Booster::potion_of_night_vision));
    host->Advance(1);
    EXPECT_FALSE(boosters->IsBoosterActivating(Booster::potion_of_night_vision));
    // It went a little below 0 and stays there.
    const float left = boosters->Activated().at(Booster::potion_of_night_vision);
    EXPECT_LE(left, 0.0f);
    host->Advance(5);
    EXPECT_FLOAT_EQ(boosters->Activated().at(Booster::potion_of_night_vision), left);
}

TEST_F(BoosterTest, StrengthStaysActiveUntilDeathAndCountsDownBesideNightVision)
{
    boosters->ActiveBooster(Booster::potion_of_strength);
    boosters->ActiveBooster(Booster::potion_of_strength);
    boosters->ActiveBooster(Booster::potion_of_night_vision);
    host->Advance(60);
    // Strength is given so long a time that 60 s hardly show; it ends through DeActiveBooster and
    // not by running out.
    EXPECT_TRUE(boosters->IsBoosterActivating(Booster::potion_of_strength));
    EXPECT_GT(boosters->Activated().at(Booster::potion_of_strength), 9999999.0f);
    // 180 - 60 = 120, with a little room for the sum of many frame times.
    EXPECT_NEAR(boosters->Activated().at(Booster::potion_of_night_vision), 120.0f, 0.05f);
    boosters->DeActiveBooster(Booster::potion_of_strength); // the player died
    EXPECT_FALSE(boosters->IsBoosterActivating(Booster::potion_of_strength));
    boosters->DeActiveBooster(Booster::potion_of_healing); // never activated: nothing
    // Ending a booster that was never started must not create an entry for it.
    EXPECT_EQ(boosters->Activated().count(Booster::potion_of_healing), 0u);
}

TEST_F(BoosterTest, HealingActsOnceAtActivationAndRegistersTheControllerWhileItExists)
{
    boosters->ActiveBooster(Booster::potion_of_healing);
    EXPECT_EQ(raised, (std::vector<MyEventID>{MyEventID::ActiveBoosterHealth}));
    // The entry exists with no time on it: healing raises its event and has nothing to count down.
    EXPECT_FLOAT_EQ(boosters->Activated().at(Booster::potion_of_healing), 0.0f);
    EXPECT_EQ(ServiceLocator::GetService<ControllerBooster>(), boosters);
    // Destroyed at once and not at the end of the frame, so the missing service can be checked
    // directly. The boosters pointer must not be used after this.
    Stage::GameObject::DestroyImmediate(&boosters->GetGameObject());
    EXPECT_FALSE(ServiceLocator::ServiceAvailable<ControllerBooster>());
}

TEST_F(SunTest, TheWorldsInitialisedNoticeSetsTheLightForTheHour)
{
    struct Case
    {
        float hours;
        Stage::Color light;
    };
    const Case cases[] = {{10.0f, Stage::Color::White()}, {22.0f, Stage::Color::Black()}, {2.0f, Stage::Color::Black()}};
    host->Step(1.0 / 60); // the sun starts
    for (const auto& c : cases)
    {
        // Painted grey before each case: 22 and 2 both expect black, so without it the second
        // could pass on what the first left.
        sun->Light()->color = Stage::Color{0.3f, 0.3f, 0.3f, 1};
        world->Clock().SetTimeOfDay(c.hours);
        sun->ForceUpdateLight();
        Near(Light(), c.light, "forced");
    }
    Initialise(12.0f);
    // The last forced case left the light black, so white here shows that the world's notice set
    // it.
    Near(Light(), Stage::Color::White(), "initialised at noon");
    EXPECT_EQ(sun->Light()->type, Stage::LightType::Directional);
}

TEST_F(SunTest, TransitionsBlendOnTheirProgressAndQuietHoursResetIt)
{
    Initialise(12.0f);
    struct Case
    {
        float hours;
        Stage::Color start, end;
        bool day; // the progress that moves
    };
    // The windows next to the dark hours, 18.5 and 4.5, move the night progress; those next to
    // full daylight, 5.5 and 17.5, move the day progress.
    const Case cases[] = {{18.5f, Dusk, Stage::Color::Black(), false},
                          {4.5f, Stage::Color::Black(), Dusk, false},
                          {5.5f, Dusk, Stage::Color::White(), true},
                          {17.5f, Stage::Color::White(), Dusk, true}};
    for (const auto& c : cases)
    {
        // Progress is shared between windows: the case at 18.5 ends with the night progress at 1,
        // and the one at 4.5 would start finished without this.
        data.dayTransitionDuration = data.nightTransitionDuration = 0;
        world->Clock().SetTimeOfDay(c.hours);
        host->Advance(25.0); // 25 s × 0.02 hours per second: half-way
        float& moving = c.day ? data.dayTransitionDuration : data.nightTransitionDuration;
        EXPECT_NEAR(moving, 0.5f, 0.01f) << c.hours;
        Near(Light(), Stage::Color::Lerp(c.start, c.end, moving), "half-way");
        // Adds 60 × 0.02 = 1.2 to the 0.5 already there; the progress stops at 1 instead of
        // reaching 1.7.
        host->Advance(60.0); // limited to the transition's length
        EXPECT_FLOAT_EQ(moving, 1.0f) << c.hours;
        Near(Light(), c.end, "at the end");
    }
    // Outside the windows the progress goes back to 0 and the light is left as it is.
    world->Clock().SetTimeOfDay(12.0f);
    // Setting the clock to noon is a jump, which sets the light. It is dealt with in this frame,
    // so that the grey painted next is tested in an ordinary one.
    host->Step(1.0 / 60);
    data.dayTransitionDuration = data.nightTransitionDuration = 0.7f;
    sun->Light()->color = Stage::Color{0.3f, 0.3f, 0.3f, 1};
    const auto before = Light();
    host->Step(1.0 / 60);
    EXPECT_EQ(data.dayTransitionDuration, 0.0f);
    EXPECT_EQ(data.nightTransitionDuration, 0.0f);
    Near(Light(), before, "noon leaves it");
}

TEST_F(SunTest, NightVisionAtTenAtNightKeepsTheLightWhiteForItsGameTime)
{
    Initialise(22.0f);
    Near(Light(), Stage::Color::Black(), "night");
    boosters->ActiveBooster(Booster::potion_of_night_vision);
    Near(Light(), Stage::Color::White(), "at once");
    world->Clock().SetTimeOfDay(18.5f); // even in a transition window it does not move
    host->SetTimeScale(0);
    host->Advance(300); // paused by a popup: the potion does not run out
    host->SetTimeScale(1);
    // Uses 170 of the potion's 180 s. The 300 s with the time scale at 0 took nothing.
    host->Advance(170);
    Near(Light(), Stage::Color::White(), "still on");
    EXPECT_EQ(data.nightTransitionDuration, 0.0f);
    // The last 10 s run out half-way through, and the other 10 s move the progress to about 10 ×
    // 0.02 = 0.2. Red is then near 0.82 × 0.8 = 0.66, well under 0.9.
    host->Advance(20);
    // Run out: the transition goes on from its progress.
    EXPECT_GT(data.nightTransitionDuration, 0.0f);
    EXPECT_LT(Light().r, 0.9f);
}

TEST_F(SunTest, AfterNightVisionTheLightKeepsDaylightUntilTheNextWindow)
{
    Initialise(22.0f);
    boosters->ActiveBooster(Booster::potion_of_night_vision);
    // One second more than the potion lasts. At 22 no transition window is open, so the white it
    // set stays.
    host->Advance(181);
    Near(Light(), Stage::Color::White(), "between the windows nothing sets a colour");
}

TEST_F(SunTest, SettingTheClockToAnotherHourSetsTheLightOfThatHour)
{
    Initialise(10.0f);
    host->Step(1.0 / 60);
    world->Clock().SetTimeOfDay(22.0f); // a jump, not the clock running
    // The sun compares the clock from frame to frame, so a jump shows in the light after one step.
    host->Step(1.0 / 60);
    Near(Light(), Stage::Color::Black(), "set to the night");
    world->Clock().SetTimeOfDay(9.0f); // backwards too
    host->Step(1.0 / 60);
    Near(Light(), Stage::Color::White(), "set to the morning");
    // Running across midnight is no jump.
    world->Clock().SetTimeOfDay(23.99f);
    host->Step(1.0 / 60);
    // The step before has already dealt with the jump to 23.99. From there to 0.0 is just 0.01
    // hours across midnight, so it counts as running time and the grey must stay.
    sun->Light()->color = Stage::Color{0.3f, 0.3f, 0.3f, 1};
    world->Clock().SetTimeOfDay(0.0f);
    host->Step(1.0 / 60);
    Near(Light(), Stage::Color{0.3f, 0.3f, 0.3f, 1}, "midnight leaves it");
}

TEST_F(BoosterTest, HealingCountsAsActiveWhenThePlayerIsHurtWhetherOrNotAPotionWasBought)
{
    EXPECT_FALSE(boosters->IsBoosterActivating(Booster::potion_of_healing)); // no player yet
    auto* player = host->Scenes().ActiveScene().CreateObject("Player");
    player->AddComponent<Engine::Entities::Entity>();
    auto* health = player->AddComponent<Engine::Components::Health>(true);
    host->Step(1.0 / 60); // the player's health starts listening
    EXPECT_FALSE(boosters->IsBoosterActivating(Booster::potion_of_healing));
    // No potion has been used, so the answer here comes from the player's health being below full
    // and not from a timer.
    health->TakeDamage(3);
    EXPECT_TRUE(boosters->IsBoosterActivating(Booster::potion_of_healing));
    // The potion: the player's health hears the event and fills up.
    boosters->ActiveBooster(Booster::potion_of_healing);
    // The event is handled within the activation, with no frame in between.
    EXPECT_TRUE(health->HealthIsFull());
    EXPECT_FALSE(boosters->IsBoosterActivating(Booster::potion_of_healing));
    // The player reaches the controller through its interface.
    EXPECT_EQ(ServiceLocator::GetService<World::IBoosters>(), boosters);
}
