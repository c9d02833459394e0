// The three damage tiers: their windows over the 1..100 draw, the defaults for
// missing tiers, and the strength potion.
#include "game/World/ItemDamage.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using World::DamageTierOf;
using World::ItemDefinition;

TEST(ItemDamage, TierWindowsOfTheDraw)
{
    // Both edges of each window are tried: 1 to 75 is the first tier, 76 to 95 the second and 96
    // to 100 the third, so 75, 20 and 5 percent.
    for (const auto& [roll, tier] :
         std::map<int, std::size_t>{{1, 0}, {75, 0}, {76, 1}, {95, 1}, {96, 2}, {100, 2}})
        EXPECT_EQ(DamageTierOf(roll), tier) << roll;
}

TEST(ItemDamage, DrawsFollowTheWindowsAndMissingTiersDefault)
{
    ItemDefinition sword;
    sword.damage = {4, 6, 9};
    ItemDefinition club;
    club.damage = {5};
    // A fixed seed makes the counts below repeatable.
    Stage::Random random(7);
    std::map<float, int> sword1, sword2, club1, arrow;
    for (int i = 0; i < 20000; ++i)
    {
        ++sword1[World::DrawHitDamage(&sword, false, random)];
        ++sword2[World::DrawHitDamage(&sword, true, random)];
        ++club1[World::DrawHitDamage(&club, false, random)];
        ++arrow[World::DrawArrowDamage(club, random)];
    }
    auto share = [](const std::map<float, int>& m, float v)
    { return m.contains(v) ? m.at(v) / 20000.0 : 0.0; };
    EXPECT_EQ(sword1.size(), 3u);
    EXPECT_NEAR(share(sword1, 4), 0.75, 0.02);
    EXPECT_NEAR(share(sword1, 6), 0.20, 0.02);
    EXPECT_NEAR(share(sword1, 9), 0.05, 0.01);
    EXPECT_EQ(sword2.size(), 3u);
    // The potion doubles the drawn damage and leaves the odds alone: 4 becomes 8, 9 becomes 18.
    EXPECT_NEAR(share(sword2, 8), 0.75, 0.02);
    EXPECT_NEAR(share(sword2, 18), 0.05, 0.01);
    EXPECT_NEAR(share(club1, 5), 0.75, 0.02);
    // The club has one tier, so the 25 percent of draws that land in the other two fall back to 1.
    // An arrow falls back to 0 instead.
    EXPECT_NEAR(share(club1, 1), 0.25, 0.02);
    EXPECT_NEAR(share(arrow, 0), 0.25, 0.02);

    // Without a definition a hit still does 1, and the potion doubles that too.
    EXPECT_FLOAT_EQ(World::DrawHitDamage(nullptr, false, random), 1);
    EXPECT_FLOAT_EQ(World::DrawHitDamage(nullptr, true, random), 2);
    EXPECT_FLOAT_EQ(World::DrawArrowDamage(ItemDefinition{}, random), 0);
}

} // namespace
