/*
 * Checks the clock's day hours, its wrap at midnight and its morning hook, with tables of cases
 * run on one clock.
 */
#include "platform/voxel/WorldClock.h"

#include <gtest/gtest.h>

using namespace Voxel;

TEST(WorldClock, DayIsFromFiveToBeforeEighteen)
{
    struct Case
    {
        float hours;
        bool day;
    };
    WorldClock clock;
    for (const Case c : {Case{4.99f, false}, Case{5.0f, true}, Case{12.0f, true}, Case{17.99f, true}, Case{18.0f, false},
                         Case{0.0f, false}, Case{23.5f, false}})
    {
        clock.SetTimeOfDay(c.hours);
        EXPECT_EQ(clock.IsDay(), c.day) << c.hours;
    }
}

// At half an hour per second, 4.8 plus 1 s gives 5.3 and one morning, while 4.5 plus 1 s stops
// exactly at 5.0 and gives none; the next advance from 5.0 does. 23.5 plus 2 s wraps to 0.5.
TEST(WorldClock, MorningHookRunsBeforeTheAdvanceThatPassesFive)
{
    struct Case
    {
        float start, seconds;
        int mornings;
        float end;
    };
    WorldClock clock;
    clock.SetDayCycleSpeed(0.5f); // hours per second
    int mornings = 0;
    float seenAt = -1.0f;
    clock.onMorning = [&] {
        ++mornings;
        seenAt = clock.TimeOfDay();
    };
    for (const Case c : {Case{4.0f, 1.0f, 0, 4.5f}, Case{4.5f, 1.0f, 0, 5.0f}, Case{4.8f, 1.0f, 1, 5.3f}, Case{5.0f, 1.0f, 1, 5.5f},
                         Case{4.9f, 0.1f, 0, 4.95f}, Case{23.5f, 2.0f, 0, 0.5f}, Case{3.0f, 0.0f, 0, 3.0f}})
    {
        clock.SetTimeOfDay(c.start);
        // Reset after the time is set, so that only the advance below is counted.
        mornings = 0;
        clock.Advance(c.seconds);
        EXPECT_EQ(mornings, c.mornings) << c.start << "+" << c.seconds;
        if (c.mornings)
        {
            EXPECT_FLOAT_EQ(seenAt, c.start);
        }
        EXPECT_NEAR(clock.TimeOfDay(), c.end, 1e-4f) << c.start << "+" << c.seconds;
    }
}
