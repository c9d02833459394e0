/*
 * Checks the scenario language in two halves: what ParseScenario accepts, refuses and unrolls, and
 * what Play says about each kind of check. No game is run; PlayAgainst parses a text and answers
 * its commands from a list of prepared results. Failures are matched by a piece of their message,
 * line number included, because that message is what the writer of a scenario has to work from.
 */
#include "platform/stage/storage/JsonCodec.h"
#include "tests/scenarios/ScenarioFile.h"
#include "tests/scenarios/ScenarioPlay.h"

#include <gtest/gtest.h>

#include <sstream>

using Scenarios::ParseScenario;
using Scenarios::Play;
using Stage::Json;

namespace
{

// Plays `text` against canned results, one per command in order.
std::optional<std::string> PlayAgainst(const std::string& text, std::vector<Json> results)
{
    // Advances once for each command. When the results run out, the answer is {"ok": false}, which
    // counts as a failed command and so cannot pass unnoticed.
    std::size_t next = 0;
    std::ostringstream trace;
    return Play(ParseScenario(text, "t.scenario"),
                [&](const std::string&) { return next < results.size() ? results[next++] : Json{{"ok", false}}; },
                trace);
}

} // namespace

TEST(ScenarioFile, LinesItCannotReadAreNamedWithTheirLine)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"> {\"cmd\":", "t.scenario:1: not JSON"},
        {"\n= world/seed 1", "t.scenario:2: a JSON pointer starts with '/'"},
        {"~ /a 1 x", "t.scenario:1: \"x\" is not a number"},
        {"count /mobs kind 1 2", "t.scenario:1: count wants KEY=JSON"},
        {"has /a extra", "t.scenario:1: more than the line takes"},
        {"repeat 2\nrepeat 3\nend", "t.scenario:2: a repeat inside a repeat"},
        {"repeat 2\n> {}", "t.scenario:1: repeat without end"},
        {"end", "t.scenario:1: end without repeat"},
        {"wait 3", "t.scenario:1: unknown line"},
    };
    for (const auto& [text, message] : cases)
    {
        try
        {
            ParseScenario(text, "t.scenario");
            // Reached only when nothing was thrown, which would otherwise let the case pass in
            // silence.
            ADD_FAILURE() << "read without complaint: " << text;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(ScenarioFile, RepeatPlaysItsLinesThatManyTimes)
{
    const auto steps = ParseScenario("# a comment\n\nrepeat 3\n> {\"cmd\":\"state\"}\nhas /ok\nend\n> {}", "t");
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[4].line, 4);
    EXPECT_EQ(steps[6].line, 7);
}

TEST(ScenarioPlay, EveryCheckKindHoldsOrSaysWhatWasThere)
{
    // "gone" is there but null, to show that "has" and "no" both treat null as missing.
    const Json result = Json::parse(
        R"({"ok":true,"n":3.5,"s":"day","mobs":[{"kind":"Pig"},{"kind":"Cow"},{"kind":"Pig"}],"gone":null})");
    // An empty second string means the check must hold.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"= /s \"day\"", ""},
        {"= /n 3.5", ""},
        {"= /s \"night\"", "line 2: /s is \"day\", not \"night\""},
        {"~ /n 3 4", ""},
        {"~ /n 4 5", "line 2: /n is 3.5, not within"},
        {"~ /s 0 1", "line 2: /s is \"day\", not within"},
        {"has /mobs/0/kind", ""},
        {"has /gone", "line 2: /gone is missing"},
        {"no /gone", ""},
        {"no /missing", ""},
        {"no /n", "line 2: /n is 3.5, not missing"},
        {"count /mobs kind=\"Pig\" 2 2", ""},
        {"count /mobs *=* 3 3", ""},
        {"count /mobs kind=\"Pig\" 3 9", "line 2: /mobs has 2 with kind=\"Pig\""},
        {"count /s kind=1 0 1", "line 2: /s is \"day\", not a list"},
    };
    for (const auto& [check, failure] : cases)
    {
        const auto outcome = PlayAgainst("> {\"cmd\":\"state\"}\n" + check, {result});
        if (failure.empty())
            EXPECT_FALSE(outcome) << check << ": " << outcome.value_or("");
        else
            EXPECT_NE(outcome.value_or("").find(failure), std::string::npos) << check << ": " << outcome.value_or("held");
    }
}

// The same refusal is played twice: followed by another command it ends the play, followed by "=
// /ok false" the play goes on to the next command. The last line has no command, so its check has
// no result to look at.
TEST(ScenarioPlay, AFailedCommandStopsThePlayUnlessTheNextCheckExpectsIt)
{
    const Json refused = Json::parse(R"({"ok":false,"error":"no world save"})");
    EXPECT_NE(PlayAgainst("> {\"cmd\":\"continue\"}\n> {\"cmd\":\"state\"}", {refused, {{"ok", true}}})
                  .value_or("")
                  .find("line 1: the command failed"),
              std::string::npos);
    EXPECT_FALSE(PlayAgainst("> {\"cmd\":\"continue\"}\n= /ok false\n> {\"cmd\":\"state\"}", {refused, {{"ok", true}}}));
    EXPECT_NE(PlayAgainst("has /ok", {}).value_or("").find("a check before any command"), std::string::npos);
}
