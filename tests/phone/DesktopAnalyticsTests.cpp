// The analytics stand-in records every event with its parameters in order,
// keeps them in a file, hands back what is new, and answers its dependency
// check from a worker thread.
#include "platform/phone/DesktopAnalytics.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace Phone;

TEST(DesktopAnalytics, RecordsEventsInOrderKeepsThemInItsFileAndHandsBackWhatIsNew)
{
    const auto path = std::filesystem::temp_directory_path() / "voxmire-analytics-test.jsonl";
    std::filesystem::remove(path);
    Stage::Host host;
    {
        DesktopAnalytics analytics(host, path);
        analytics.LogEvent("track_play", {{"category", std::string("scene_gameplay")}, {"level", std::int64_t{3}}});
        analytics.LogEvent("conversion_play");
        // Take hands back what was logged since the previous Take: two events here, one after the
        // next LogEvent, then none. Events still holds all three, so taking does not discard the
        // record.
        ASSERT_EQ(analytics.Take().size(), 2u);
        analytics.LogEvent("track_booster", {{"value", std::int64_t{1}}, {"booster_name", std::string("potion")}});
        const auto fresh = analytics.Take();
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_EQ(fresh[0].name, "track_booster");
        EXPECT_TRUE(analytics.Take().empty());
        EXPECT_EQ(analytics.Events().size(), 3u);
    }
    // A later run appends to the same file.
    DesktopAnalytics(host, path).LogEvent("conversion_play");
    // Both instances are gone by now, the first at the end of its block and the temporary at its
    // semicolon, so the text read is what they left behind.
    const auto text = Stage::ReadFile(path);
    ASSERT_TRUE(text.has_value());
    std::istringstream lines(*text);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Whole lines are compared, so the order of keys counts: "value" stays ahead of "booster_name"
    // as passed, not sorted. Integers are written as numbers, and an event without parameters
    // still gets an empty object.
    EXPECT_EQ(got, (std::vector<std::string>{
                       R"({"name":"track_play","parameters":{"category":"scene_gameplay","level":3}})",
                       R"({"name":"conversion_play","parameters":{}})",
                       R"({"name":"track_booster","parameters":{"value":1,"booster_name":"potion"}})",
                       R"({"name":"conversion_play","parameters":{}})"}));
    std::filesystem::remove(path);
}

TEST(DesktopAnalytics, TheDependencyCheckAnswersTheStagedStatusLaterFromAWorker)
{
    Stage::Host host;
    DesktopAnalytics analytics(host);
    // The answer is staged 0.5 seconds ahead. The first Advance reaches 0.25, so the check must
    // still be open; the second reaches 0.75 and must complete it.
    analytics.StageDependencies(DependencyStatus::UnavailableUpdating, 0.5);
    auto check = analytics.CheckAndFixDependenciesAsync();
    host.Advance(0.25);
    EXPECT_FALSE(check.IsCompleted());
    host.Advance(0.5);
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_EQ(check.Result(), DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(ToString(DependencyStatus::UnavailableOther), "UnavailableOther");
}
