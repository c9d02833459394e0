/*
 * Exercises the stored player values, from their defaults through saving, reading back and a new
 * game, together with the day counter and the event dispatcher. The storage tests share one
 * settings store: a key is planted or one ManagerData saves, and a ManagerData then reads it back.
 * Home point and time of day come from optional services, so the test concerned registers local
 * objects and must withdraw them before they go out of scope. The last test puts a recording store
 * in place of the usual one to see the order of the writes.
 */
#include "GameTestFixture.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Managers/GameHooks.h"
#include "game/Managers/ManagerData.h"
#include "game/World/DayCounter.h"
#include "platform/voxel/WorldClock.h"
#include "platform/stage/storage/IStoredSettings.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/StoredSettings.h"

#include <limits>

using namespace Engine::Manager;
using Managers::ManagerData;

using ManagerDataTest = GameTest;

// With nothing stored, every value comes from its default. The day starts at 0 here, whereas
// PrepareForNewGame sets it to 1.
TEST_F(ManagerDataTest, FreshInstallDefaults)
{
    ManagerData data;
    data.Initialize();
    EXPECT_EQ(data.coin, 1000);
    EXPECT_EQ(data.day, 0);
    EXPECT_FLOAT_EQ(data.timeOfDay, 8);
    EXPECT_FLOAT_EQ(data.health, 20);
    EXPECT_FLOAT_EQ(data.hunger, 20);
    EXPECT_EQ(data.session, 1);
    EXPECT_EQ(data.globalId, 0u);
    EXPECT_FALSE(data.isRated);
}

TEST_F(ManagerDataTest, SaveLoadRoundTripAndSessionCount)
{
    ManagerData data;
    data.Initialize();
    data.hunger = 7;
    data.health = 15;
    data.coin = 321;
    data.isRated = true;
    data.globalId = 77;
    data.Save();
    // Saving twice shows that Save itself raises the session: 1 after Initialize, 3 after two
    // saves.
    data.Save();
    EXPECT_EQ(settings->GetInt("Session", 0), 3); // raised by two
    ManagerData loaded;
    loaded.Load();
    EXPECT_FLOAT_EQ(loaded.hunger, 7);
    EXPECT_FLOAT_EQ(loaded.health, 15);
    EXPECT_EQ(loaded.coin, 321);
    EXPECT_TRUE(loaded.isRated);
    EXPECT_EQ(loaded.globalId, 77u);
    // The id is kept as text because an int setting could not hold the full range of an unsigned
    // 64-bit number.
    EXPECT_EQ(settings->GetString("GlobalId", ""), "77");
}

// The text must be a number from end to end and fit into 64 bits, otherwise the id is 0. The
// largest value is read exactly and one more gives 0; "12x" is not cut down to 12, and "-1" does
// not wrap round to the largest value.
TEST_F(ManagerDataTest, GlobalIdParsing)
{
    struct Case
    {
        const char* text;
        std::uint64_t expected;
    } cases[] = {{"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
                 {"", 0},
                 {"abc", 0},
                 {"12x", 0},
                 {"-1", 0},
                 {"18446744073709551616", 0},
                 {"42", 42}};
    for (const auto& c : cases)
    {
        settings->SetString("GlobalId", c.text);
        ManagerData data;
        data.LoadData();
        EXPECT_EQ(data.globalId, c.expected) << c.text;
    }
}

// A text stored where a number is expected does not stop the load. The coin falls back to 1000,
// and the log names the key.
TEST_F(ManagerDataTest, WrongKindReadsTheDefaultWithALogLine)
{
    settings->SetString("Coin", "lots");
    Stage::LogCapture log;
    ManagerData data;
    data.LoadData();
    EXPECT_EQ(data.coin, 1000);
    EXPECT_TRUE(log.Contains("Coin"));
}

namespace
{
// The three coordinates differ, so a value found under homeY can only be the y of this point.
struct FakeHome : Managers::IPlayerHomeSource
{
    glm::vec3 home{1, 2, 3};
    glm::vec3 CurrentHomePoint() const override { return home; }
};
// 13.5 is far from the starting hour 8, so finding it after a save proves that it came from this
// source.
struct FakeWorld : Managers::IWorldTimeSource
{
    float CurrentTimeOfDay() const override { return 13.5f; }
};
} // namespace

TEST_F(ManagerDataTest, HomeKeysAreWrittenOnlyWhileThePlayerExists)
{
    ManagerData data;
    data.Initialize();
    // Set on purpose without a player registered: the position alone does not cause the home keys
    // to be written.
    data.homePosition = {9, 9, 9};
    data.Save();
    EXPECT_FALSE(settings->HasKey("homeX"));

    FakeHome player;
    FakeWorld world;
    ServiceLocator::AddService<Managers::IPlayerHomeSource>(&player);
    ServiceLocator::AddService<Managers::IWorldTimeSource>(&world);
    data.Save();
    EXPECT_FLOAT_EQ(settings->GetFloat("homeY", 0), 2); // the player's home, not homePosition
    // Save brings the object's own time of day up to date as well as the stored one.
    EXPECT_FLOAT_EQ(data.timeOfDay, 13.5f);
    EXPECT_FLOAT_EQ(settings->GetFloat("Time", 0), 13.5f);
    // The locator holds plain pointers to these locals, so they have to be withdrawn before the
    // test returns.
    ServiceLocator::RemoveService<Managers::IPlayerHomeSource>(&player);
    ServiceLocator::RemoveService<Managers::IWorldTimeSource>(&world);
}

// Day, time, health and the continue flag go back to their starting values, while coins and the
// global id belong to the installation rather than to one game and are left alone.
TEST_F(ManagerDataTest, PrepareForNewGameKeepsCoinsAndIds)
{
    ManagerData data;
    data.coin = 5;
    data.globalId = 9;
    data.day = 12;
    data.health = 3;
    data.continueGame = true;
    data.PrepareForNewGame();
    EXPECT_EQ(data.day, 1);
    EXPECT_FLOAT_EQ(data.timeOfDay, 8);
    EXPECT_FLOAT_EQ(data.health, 20);
    EXPECT_FALSE(data.continueGame);
    EXPECT_EQ(data.coin, 5);
    EXPECT_EQ(data.globalId, 9u);
}

TEST_F(ManagerDataTest, DayCounterCountsEachPassOfFiveOClock)
{
    // Registers the game's services, among them the ManagerData that the day counter raises.
    ServiceLocator::Initialize();
    auto* data = ServiceLocator::GetService<ManagerData>();
    data->day = 1;
    std::vector<std::string> order;
    // Both hooks hold references to locals of this test, which is why they are set to nullptr at
    // the end; a later call would otherwise reach variables that are gone.
    World::DayCounter::showDaySurvivedPopup = [&] { order.push_back("popup day=" + std::to_string(data->day)); };
    World::DayCounter::trackPlay = [&](int day) { order.push_back("track " + std::to_string(day)); };
    // A step counts when it starts at or before 5 and ends after it. 4.99 + 0.02 passes five, and
    // so does 5.0 + 0.0001. 4.9 + 0.1 only arrives at five and does not count; the next step,
    // starting at 5.0, would. 0.0 + 5.5 shows that one long step cannot jump over the hour.
    struct Case
    {
        float clock, step;
        bool counts;
    } cases[] = {{4.99f, 0.02f, true}, {5.0f, 0.0001f, true}, {5.01f, 0.5f, false}, {4.0f, 0.5f, false},
                 {4.9f, 0.1f, false}, {0.0f, 5.5f, true}};
    // The world clock as the game scene wires it: one hour per second, its morning notice counting the day.
    Voxel::WorldClock clock;
    clock.SetDayCycleSpeed(1.0f);
    clock.onMorning = [] { World::DayCounter::CountDay(); };
    for (const auto& c : cases)
    {
        const int before = data->day;
        clock.SetTimeOfDay(c.clock);
        clock.Advance(c.step);
        EXPECT_EQ(data->day - before == 1, c.counts) << c.clock;
    }
    // Three of the six rows count, so the day goes from 1 to 4.
    EXPECT_EQ(data->day, 4);
    EXPECT_EQ(order.front(), "popup day=1"); // the popup comes before the count rises
    // The tracking hook runs after the count has risen and receives the new day.
    EXPECT_EQ(order[1], "track 2");
    World::DayCounter::showDaySurvivedPopup = nullptr;
    World::DayCounter::trackPlay = nullptr;
}

namespace
{
// Target for the listener tests. Its instances share one method, so two listeners differ only in
// the object they are bound to.
struct Counter
{
    int calls = 0;
    void Hit() { ++calls; }
};
} // namespace

// A listener is identified by event, object and method together, and the same one may be added
// more than once.
TEST_F(ManagerDataTest, EventListenersAddRemoveDispatch)
{
    ManagerEvent events;
    Counter a, b;
    using L = ManagerEvent::Listener;
    events.RemoveListener(MyEventID::UpdateCoin, L::Member<&Counter::Hit>(&a)); // nothing there: no effect
    events.DispatcherListener(MyEventID::UpdateCoin);
    events.AddListener(MyEventID::UpdateCoin, L::Member<&Counter::Hit>(&a));
    // The repeated listener is kept: one dispatch calls a twice and b once.
    events.AddListener(MyEventID::UpdateCoin, L::Member<&Counter::Hit>(&a));
    events.AddListener(MyEventID::UpdateCoin, L::Member<&Counter::Hit>(&b));
    // A removal under another event does not touch the listeners of UpdateCoin.
    events.RemoveListener(MyEventID::UpdateHeath, L::Member<&Counter::Hit>(&a));
    events.DispatcherListener(MyEventID::UpdateCoin);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
    // One removal drops both registrations of a, whose count stays at 2 in the next dispatch while
    // b goes on to 2.
    events.RemoveListener(MyEventID::UpdateCoin, L::Member<&Counter::Hit>(&a));
    events.DispatcherListener(MyEventID::UpdateCoin);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 2);
    EXPECT_EQ(ToString(MyEventID::TakenDamage), "TakenDamage");
    // The lookup goes by the exact name of the enumerator; a name that differs by one letter gives
    // an empty result.
    EXPECT_EQ(MyEventIDFromName("UpdateHeath"), MyEventID::UpdateHeath);
    EXPECT_FALSE(MyEventIDFromName("UpdateHealth"));
}

namespace
{
// Records the order of writes (the stored files of older versions rely on the key set, the save on the order).
class RecordingSettings final : public Stage::IStoredSettings
{
public:
    // Every setter adds its key to this one list, whatever the type, so the order across int,
    // float and string writes is kept. The values are dropped.
    std::vector<std::string> writes;
    int flushes = 0;
    // Reads hand back the caller's default, as an empty store would.
    int GetInt(std::string_view, int def) override { return def; }
    float GetFloat(std::string_view, float def) override { return def; }
    std::string GetString(std::string_view, std::string_view def) override { return std::string(def); }
    void SetInt(std::string_view key, int) override { writes.emplace_back(key); }
    void SetFloat(std::string_view key, float) override { writes.emplace_back(key); }
    void SetString(std::string_view key, std::string_view) override { writes.emplace_back(key); }
    std::optional<Stage::StoredValue> GetValue(std::string_view) override { return std::nullopt; }
    void SetValue(std::string_view key, const Stage::StoredValue&) override { writes.emplace_back(key); }
    bool HasKey(std::string_view) override { return false; }
    void DeleteKey(std::string_view) override {}
    void DeleteAll() override {}
    void Flush() override { ++flushes; }
    void BeginBatch() override {}
    void EndBatch() override {}
    bool HasPendingWrites() const override { return false; }
    bool IsDurable() const override { return true; }
};
} // namespace

TEST_F(ManagerDataTest, SaveWritesTheKeysInOrderThenFlushes)
{
    auto recording = std::make_unique<RecordingSettings>();
    // Taken before the move, because the unique_ptr is empty afterwards. The installed store owns
    // the object, and rec may be used only while it stays installed.
    auto* rec = recording.get();
    Stage::StoredSettings::Install(std::move(recording));
    ManagerData data;
    data.Save();
    const std::vector<std::string> expected{"Health", "Hunger", "Time", "DayTransitionDuration",
                                            "NightTransitionDuration", "Session", "Coin", "Rated", "Day",
                                            "AdInterstitial", "AdRewarded", "GlobalId"};
    // Comparing the whole list catches an extra or repeated key as well as a wrong order. No home
    // keys appear, as no player home source is registered here.
    EXPECT_EQ(rec->writes, expected);
    EXPECT_EQ(rec->flushes, 1);
}
