// The player's template as content: the packaged values, the hunger period
// against the world's day, and damaged templates refused with a reason.
#include "game/World/PlayerTemplate.h"

#include "platform/stage/animation/AnimatorController.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"
#include "platform/voxel/WorldContent.h"

#include <gtest/gtest.h>

namespace
{
using World::PlayerTemplate;

std::string Packaged()
{
    const auto text = Stage::Resources::LoadText("Player/Player");
    EXPECT_TRUE(text.has_value());
    // A missing resource is reported as a failure above, and the empty string lets the caller
    // carry on to its own checks.
    return text.value_or("");
}

TEST(PlayerTemplate, ThePackagedTemplate)
{
    const auto t = PlayerTemplate::Parse(Packaged());
    // Stops the test here, since the checks below dereference the result.
    ASSERT_TRUE(t.has_value());
    EXPECT_FLOAT_EQ(t->maxHealth, 20);
    EXPECT_FLOAT_EQ(t->maxHunger, 20);
    EXPECT_FLOAT_EQ(t->timeEatingGiveHunger, 1.5f);
    ASSERT_NE(t->animation, nullptr);
    EXPECT_EQ(t->animation->layers.size(), 4u); // body, left hand, right hand, first person
    for (const char* trigger : {"body_run", "hand_right_use", "first_person_bow", "hand_left_unbow"})
        EXPECT_TRUE(std::any_of(t->animation->parameters.begin(), t->animation->parameters.end(),
                                [&](const auto& p) { return p.name == trigger; }))
            << trigger;
    // A full bar, dropping by 2 each period, lasts two day-night cycles of the world clock.
    const auto world = Voxel::WorldContent::Load();
    ASSERT_TRUE(world.has_value());
    // The clock runs through 24 hours at dayCycleSpeed hours per second, which gives the day's
    // length in seconds.
    const float day = 24.0f / world->world.dayCycleSpeed;
    // A bar of 20 empties in 10 periods. With the packaged period of 240 that is 2400 seconds, so
    // a day has to last 1200; changing the period or the clock speed alone breaks the match.
    EXPECT_FLOAT_EQ(t->maxHunger / 2 * t->timeToTakeHunger, 2 * day);
}

TEST(PlayerTemplate, DamagedTemplatesAreRefusedWithTheReason)
{
    const std::string good = Packaged();
    // Damages a fresh copy of the good text in one place, the first match. The search is literal,
    // so the spacing and key order in the packaged template matter to these cases.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct
    {
        std::string text;
        const char* reason;
    } cases[] = {
        {"[1, 2", "bad JSON"},
        {with("\"maxValue\": 20, \"timeOfImmortal\"", "\"maxValue\": -4, \"timeOfImmortal\""), "positive"},
        {with("\"timeToTakeHunger\": 240", "\"timeToTakeHunger\": \"often\""), "positive"},
        {with("\"parent\": \"Neck\"", "\"parent\": \"Nowhere\""), "parent"},
        {with("\"animation\"", "\"animations\""), "needs"},
        {with("\"position\": [0, -0.9, 0]", "\"position\": [0, 1e30, 0]"), "range"},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, because two of them expect "positive" and an earlier case's
        // line must not count for a later one.
        Stage::LogCapture log;
        EXPECT_FALSE(PlayerTemplate::Parse(c.text).has_value()) << c.reason;
        EXPECT_GE(log.Count(c.reason), 1u) << c.reason;
    }
}

} // namespace
