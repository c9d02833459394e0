// The automatic player's summary: what it counts from the game's log, how it
// states the memory's growth after the second day, and the process figures it
// reads from /proc.
#include "app/bot/Summary.h"
#include "platform/stage/storage/JsonCodec.h"

#include <gtest/gtest.h>

namespace
{
using Voxmire::Bot::Summary;

Stage::Json Line(const char* level, const std::string& text) { return {{"level", level}, {"text", text}}; }
} // namespace

TEST(BotSummary, ErrorsAndExceptionsInTheLogFailTheRunAndTheFirstTenAreKept)
{
    Summary summary;
    Stage::Json lines = Stage::Json::array({Line("info", "mylog: swap item"), Line("warning", "a warning")});
    for (int i = 0; i < 12; ++i) lines.push_back(Line(i % 2 ? "exception" : "error", "fault " + std::to_string(i)));
    summary.CountLog(lines);
    summary.CountLog(Stage::Json::object()); // not a list of lines: nothing counted
    const auto json = summary.ToJson();
    EXPECT_FALSE(json["ok"].get<bool>());
    EXPECT_EQ(json["log"]["errors"], 12);
    EXPECT_EQ(json["log"]["warnings"], 1);
    ASSERT_EQ(json["log"]["firstErrors"].size(), 10u);
    EXPECT_EQ(json["log"]["firstErrors"][0], "fault 0");
    EXPECT_EQ(json["log"]["firstErrors"][9], "fault 9");
    EXPECT_TRUE(Summary().ToJson()["ok"].get<bool>());
}

TEST(BotSummary, MemoryGrowthIsFromTheSecondDawnToTheLast)
{
    struct Case
    {
        std::vector<long long> dawns;
        double growth; // percent; none when below -1e9
    };
    const Case cases[] = {
        {{}, -1e10},
        {{100, 200}, -1e10},                 // two dawns: no day after the second yet
        {{100, 200, 210}, 5.0},              // the first day's growth does not count
        {{50, 200, 190, 180, 196}, -2.0},
    };
    for (const auto& c : cases)
    {
        Summary summary;
        summary.rssAtDawn = c.dawns;
        const auto json = summary.ToJson();
        const auto& growth = json["memory"]["growthAfterDay2Percent"];
        if (c.growth < -1e9)
            EXPECT_TRUE(growth.is_null()) << c.dawns.size();
        else
            EXPECT_NEAR(growth.get<double>(), c.growth, 1e-9) << c.dawns.size();
    }
}

TEST(BotSummary, TheProcessFiguresComeFromProc)
{
    EXPECT_GT(Voxmire::Bot::ResidentBytes(), 1024 * 1024); // a test program holds more than a megabyte
    const double age = Voxmire::Bot::SecondsSinceProcessStart();
    EXPECT_GE(age, 0.0);
    EXPECT_LT(age, 3600.0);
}
