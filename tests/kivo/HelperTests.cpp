// Kivo's helpers that need no native half: the exact texts of Utils, the
// message tags, the logger, the bridge records' encodings and forgotten tasks.
#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"
#include "kivo/Runtime/Kivo/Internal/MessageHelper.h"
#include "kivo/Runtime/Kivo/Logger.h"
#include "kivo/Runtime/Kivo/TaskExtensions.h"
#include "kivo/Runtime/Kivo/Utils.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/tasks/Task.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>

TEST(Utils, OnlyTheExactTextTrueIsTrue)
{
    // Neither case nor surrounding space is forgiven, and unknown text counts as false instead of
    // raising an error.
    for (const char* text : {"True", "1", "", " true", "TRUE", "false", "yes"}) EXPECT_FALSE(Kivo::Utils::ToBool(text)) << text;
    EXPECT_TRUE(Kivo::Utils::ToBool("true"));
    EXPECT_EQ(Kivo::Utils::ToString(true), "true");
    EXPECT_EQ(Kivo::Utils::ToString(false), "false");
}

TEST(Utils, FloatsAreReadWithAPointOnly)
{
    EXPECT_FLOAT_EQ(Kivo::Utils::ParseFloat("2.625"), 2.625f);
    // Spaces around the number are accepted, but the rest of the text must be used up: "2.6x" is
    // refused and not read as 2.6. Likewise "2,625" raises an error where stopping at the comma
    // would silently give 2.
    EXPECT_FLOAT_EQ(Kivo::Utils::ParseFloat(" 3 "), 3.0f);
    for (const char* text : {"2,625", "", "abc", "2.6x", "."}) EXPECT_THROW(Kivo::Utils::ParseFloat(text), Kivo::FormatError) << text;
}

TEST(MessageHelper, BuildsEachTagFromPrefixInfixAndId)
{
    // Prefix, infix and id are joined with underscores, so "AdMobRewardedAd", "load" and "unit-1"
    // give AdMobRewardedAd_load_unit-1. These texts are the names both sides of the bridge use, so
    // one changed letter leaves a message without a receiver.
    const Kivo::Internal::MessageHelper h("AdMobRewardedAd", "unit-1");
    const std::pair<std::string, std::string> cases[] = {
        {h.IsLoaded(), "AdMobRewardedAd_isLoaded_unit-1"},
        {h.Load(), "AdMobRewardedAd_load_unit-1"},
        {h.Show(), "AdMobRewardedAd_show_unit-1"},
        {h.SetVisible(), "AdMobRewardedAd_setVisible_unit-1"},
        {h.SetPosition(), "AdMobRewardedAd_setPosition_unit-1"},
        {h.SetSize(), "AdMobRewardedAd_setSize_unit-1"},
        {h.OnLoaded(), "AdMobRewardedAd_onLoaded_unit-1"},
        {h.OnFailedToLoad(), "AdMobRewardedAd_onFailedToLoad_unit-1"},
        {h.OnFailedToShow(), "AdMobRewardedAd_onFailedToShow_unit-1"},
        {h.OnClicked(), "AdMobRewardedAd_onClicked_unit-1"},
        {h.OnClosed(), "AdMobRewardedAd_onClosed_unit-1"},
    };
    for (const auto& [made, expected] : cases) EXPECT_EQ(made, expected);
}

TEST(Logger, WritesTagAndMessageUpToWarningOnly)
{
    Stage::LogCapture log;
    Kivo::Logger logger("kivo-x");
    logger.Debug("hello");
    // The level acts as a threshold on the logger: Debug still writes at Warning and falls silent
    // at Error.
    logger.SetLogLevel(Kivo::LogLevel::Warning);
    logger.Debug("still");
    logger.SetLogLevel(Kivo::LogLevel::Error);
    logger.Debug("silent");
    EXPECT_EQ(log.Count("kivo-x: hello"), 1u);
    EXPECT_EQ(log.Count("kivo-x: still"), 1u);
    EXPECT_EQ(log.Count("silent"), 0u);
}

TEST(BridgeRecords, AViewSizeWithoutAMemberReadsItAsZeroAndTextThatIsNotJsonFails)
{
    using Kivo::Internal::BridgeRecords;
    using Kivo::Internal::ViewSizeResponse;
    // The lenient reader forgives a missing member but not broken JSON, which still throws.
    const auto size = BridgeRecords::ReadLenient<ViewSizeResponse>(R"({"width": 640})");
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 0);
    EXPECT_THROW(BridgeRecords::ReadLenient<ViewSizeResponse>("640x480"), Stage::Json::parse_error);
    // Error reports need both members with their kinds.
    EXPECT_EQ(BridgeRecords::ReadError(R"({"code": 2, "message": "m"})").code, 2);
    // The strict reader tells the two faults apart: a missing member raises out_of_range, a member
    // of the wrong kind type_error.
    EXPECT_THROW(BridgeRecords::ReadError(R"({"code": 2})"), Stage::Json::out_of_range);
    EXPECT_THROW(BridgeRecords::ReadError(R"({"code": "2", "message": "m"})"), Stage::Json::type_error);
}

TEST(BridgeRecords, ANumberTooLargeForItsMemberIsRefused)
{
    using Kivo::Internal::BridgeRecords;
    using Kivo::Internal::ViewSizeResponse;
    // 4294967297 is 2^32 + 1 and would become a believable width of 1 if cut to 32 bits. -3e9 lies
    // below the lowest int, -2147483648. The range applies once the fraction is dropped, so
    // 2147483647.5 further down still reads as 2147483647.
    for (const char* text : {R"({"width": 1e30})", R"({"width": -3e9})", R"({"width": 4294967297})"})
        EXPECT_THROW(BridgeRecords::ReadLenient<ViewSizeResponse>(text), Stage::Json::out_of_range) << text;
    EXPECT_THROW(BridgeRecords::ReadError(R"({"code": 1e30, "message": "m"})"), Stage::Json::out_of_range);
    // In range, a float member still reads as before.
    EXPECT_EQ(BridgeRecords::ReadLenient<ViewSizeResponse>(R"({"width": 2147483647.5})").width, 2147483647);
}

TEST(TaskExtensions, AForgottenFailureIsLoggedAsTwoErrorLines)
{
    Stage::LogCapture log;
    Stage::TaskCompletionSource<bool> source;
    // The task is still open when it is forgotten, so Forget has to stay attached to it until it
    // ends.
    Kivo::TaskExtensions::Forget(source.GetTask());
    // A task that ends well leaves no trace in the log, which the next line confirms along with
    // the open one.
    Kivo::Utils::NoAwait([] { return Stage::Task<int>::FromResult(1); });
    EXPECT_TRUE(log.Lines().empty());
    source.SetException(std::make_exception_ptr(std::runtime_error("load went wrong")));
    // The lines are read straight after SetException, so the failure is logged while the exception
    // is being set and needs no later frame.
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, Stage::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "load went wrong");
    EXPECT_EQ(lines[1].level, Stage::LogLevel::Error);
}
