// Fishing: the line's curve, sag and break at 8 units; a cast into a pond on
// the manual clock (the wait for a fish, its approach, the bite and its
// leaving), catching only while the fish is at the hook, the break reeling
// in, a hook on land, and the hook kept over a view switch.
#include "PlayerFixture.h"

#include "game/Engine/Components/DrawBezier.h"
#include "game/Engine/Components/FishAble.h"
#include "game/Engine/Components/HookMoving.h"
#include "game/World/FishingTemplates.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/LineRenderer.h"

namespace
{
using namespace PlayerTests;
using Engine::Components::DrawBezier;
using Engine::Components::FishAble;
using Engine::Components::HookMoving;
using enum World::ItemName;

TEST(FishingLine, TheControlPointSagsBelowTheMiddleButNeverBelowTheHook)
{
    const struct
    {
        glm::vec3 tip, hook;
        float y; // of the control point
    } cases[] = {
        {{0, 10, 0}, {0, 4, 0}, 6.9f},        // d = 6: 0.1 below the middle
        {{0, 4, 0}, {6, 4, 0}, 4.0f},         // d = 6, level: the middle would be below the hook
        {{0, 8.5f, 0}, {0, 4, 0}, 5.75f},     // d = 4.5: 0.5 below the middle (6.25)
        {{0, 6, 0}, {0, 4, 0}, 4.0f},         // d = 2: 3 below the middle is below the hook
        {{0, 4, 0}, {2, 4, 0}, 4.0f},         // d = 2, level
        {{0, 4, 0}, {0, 4.5f, 7.9f}, 4.5f},   // the hook above the tip
    };
    for (const auto& c : cases)
    {
        const glm::vec3 p1 = DrawBezier::ControlPoint(c.tip, c.hook);
        EXPECT_NEAR(p1.y, c.y, 1e-4f) << glm::length(c.hook - c.tip);
        EXPECT_NEAR(p1.x, (c.tip.x + c.hook.x) / 2, 1e-5f);
        EXPECT_NEAR(p1.z, (c.tip.z + c.hook.z) / 2, 1e-5f);
        EXPECT_GE(p1.y, c.hook.y);
    }
}

TEST(FishingLine, TheThreePointFunctions)
{
    const glm::vec3 a(0, 0, 0), b(2, 4, 0), c(4, 0, 0), d(6, 4, 2);
    EXPECT_EQ(DrawBezier::CalculateLinearBezierPoint(0.25f, a, b), glm::vec3(0.5f, 1.0f, 0.0f));
    EXPECT_EQ(DrawBezier::CalculateQuadraticBezierPoint(0.5f, a, b, c), glm::vec3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(DrawBezier::CalculateCubicBezierPoint(0.5f, a, b, c, d), glm::vec3(3.0f, 2.0f, 0.25f));
    for (float t : {0.0f, 1.0f})
    {
        EXPECT_EQ(DrawBezier::CalculateQuadraticBezierPoint(t, a, b, c), t == 0 ? a : c);
        EXPECT_EQ(DrawBezier::CalculateCubicBezierPoint(t, a, b, c, d), t == 0 ? a : d);
    }
}

class FishingGame : public PlayerGame
{
protected:
    static constexpr int PondX = 2; // the pond: x 2..8, all z of the arena, two cells deep

    void SetUp() override
    {
        PlayerGame::SetUp();
        for (int x = PondX; x <= 8; ++x)
            for (int z = -8; z <= 8; ++z)
                for (int y = Floor - 1; y <= Floor; ++y) world->SetVoxel({x, y, z}, Type("water"));
        Hold({{fishing_rod, 1}});
    }
    FishAble* Rod() const
    {
        auto* hand = controller->isThirdPerson ? controller->thirdToolOnHand : controller->firstToolOnHand;
        auto* tool = hand ? hand->CurrentTool.Get() : nullptr;
        return tool ? tool->GetComponent<FishAble>() : nullptr;
    }
    HookMoving* Hook() const
    {
        auto* rod = Rod();
        auto* hook = rod ? rod->ItemHook.Get() : nullptr;
        return hook ? hook->GetComponent<HookMoving>() : nullptr;
    }
    std::string State() const
    {
        if (Rod() == nullptr) return "noRod";
        return Hook() ? std::string(Hook()->State()) : "none";
    }
    // Frames of 1/60 s until the cast is in that stage; the seconds it took, or -1.
    double Until(const std::string& state, double limit)
    {
        for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame)
        {
            if (State() == state) return frame / 60.0;
            Advance(1.0 / 60);
        }
        return State() == state ? limit : -1.0;
    }
    // Skips the wait for the next fish (the clock's own wait is the subject of one test only).
    void NoWait()
    {
        if (HookMoving* h = Hook()) h->timeFishingProcess = h->timeForWaitingFishing - 0.05f;
    }
    // A cast at a point of the pond (or of the ground), landed.
    void CastAt(const glm::vec3& point, const std::string& landed = "waiting")
    {
        controller->LookAt(point);
        Advance(1.0 / 60);
        Use();
        ASSERT_NE(Hook(), nullptr) << "the use button with the rod casts";
        ASSERT_GE(Until(landed, 3.0), 0.0) << "the hook lands: " << State();
    }
    float Fish() { return Bag(Engine::Defines::BagName::Bag8).GetTotalQuantity(raw_cod) +
                          Bag(Engine::Defines::BagName::Bag16).GetTotalQuantity(raw_cod); }
};

TEST_F(FishingGame, AFishComesAfterTheWaitBitesAndLeavesOnTheClock)
{
    CastAt({4.5f, Floor + 0.9f, 0.5f});
    HookMoving& hook = *Hook();
    EXPECT_TRUE(hook.IsInWater);
    const float wait = hook.timeForWaitingFishing;
    EXPECT_GE(wait, 4.0f);
    EXPECT_LE(wait, 9.0f);
    EXPECT_TRUE(Rod()->drawBezier->isDrawing);
    EXPECT_GE(Rod()->drawBezier->lineRenderer->PositionCount(), 50);
    // The approach starts once the wait is over (a start out of the water tries again a second later).
    const double ahead = std::floor(wait * 10.0f) / 10.0f - 0.2;
    app->Advance(ahead, 10);
    EXPECT_EQ(State(), "waiting");
    const double approach = ahead + Until("approach", 20.0);
    ASSERT_GE(approach, ahead);
    EXPECT_NEAR(std::fmod(approach - wait + 1e-3, 1.0), 0.0, 0.05) << approach << " after a wait of " << wait;
    EXPECT_GE(approach, wait - 0.05);
    const glm::vec3 floating = hook.GetTransform().Position();
    // Two seconds of swimming, then the bite dips the hook by 0.5.
    EXPECT_NEAR(Until("bite", 3.0), 2.0, 0.05);
    Advance(0.25);
    EXPECT_NEAR(hook.GetTransform().Position().y, hook.stuckPosition.y - 0.5f, 0.12f);
    EXPECT_LT(hook.GetTransform().Position().y, floating.y - 0.3f);
    // One or two seconds at the hook, then it leaves and the next wait is a whole 4 to 9 s.
    const double stay = Until("waiting", 3.0) + 0.25;
    EXPECT_TRUE(std::fabs(stay - 1.0) < 0.05 || std::fabs(stay - 2.0) < 0.05) << stay;
    EXPECT_FALSE(hook.FishAtHook);
    const float next = hook.timeForWaitingFishing;
    EXPECT_EQ(next, std::floor(next));
    EXPECT_GE(next, 4.0f);
    EXPECT_LE(next, 9.0f);
    Advance(0.5);
    EXPECT_NEAR(hook.GetTransform().Position().y, hook.stuckPosition.y, 0.12f) << "back up to float";
}

TEST_F(FishingGame, ReelingInCatchesTheFishOnlyWhileItIsAtTheHook)
{
    // During the approach: nothing is caught, the hook and the line go.
    CastAt({4.5f, Floor + 0.9f, 0.5f});
    NoWait();
    ASSERT_GE(Until("approach", 20.0), 0.0);
    Use();
    EXPECT_EQ(State(), "none");
    EXPECT_FALSE(Rod()->drawBezier->isDrawing);
    Advance(1.0);
    EXPECT_EQ(Fish(), 0.0f);
    // At the bite: one fish flies to the player and goes into the bags.
    CastAt({4.5f, Floor + 0.9f, 0.5f});
    NoWait();
    ASSERT_GE(Until("bite", 20.0), 0.0);
    Use();
    EXPECT_EQ(State(), "none");
    EXPECT_EQ(Fish(), 0.0f) << "still flying";
    Advance(0.5);
    EXPECT_EQ(Fish(), 1.0f);
    // After it has left: nothing.
    CastAt({4.5f, Floor + 0.9f, 0.5f});
    NoWait();
    ASSERT_GE(Until("bite", 20.0), 0.0);
    ASSERT_GE(Until("waiting", 3.0), 0.0);
    Use();
    Advance(1.0);
    EXPECT_EQ(Fish(), 1.0f);
}

TEST_F(FishingGame, WalkingAwayBreaksTheLineJustAboveEightAndCatchesAFishAtTheHook)
{
    CastAt({4.5f, Floor + 0.9f, 0.5f});
    NoWait();
    ASSERT_GE(Until("bite", 20.0), 0.0);
    const glm::vec3 hook = Hook()->GetTransform().Position();
    // The rod tip is where the line starts: 7.9 from the hook holds, 8.1 breaks.
    const DrawBezier& line = *Rod()->drawBezier;
    const glm::vec3 tip = line.beginPoint.Get()->GetTransform().Position();
    const glm::vec3 away = glm::normalize(glm::vec3(tip.x - hook.x, 0.0f, tip.z - hook.z));
    auto moveTipTo = [&](float distance) {
        // Horizontal distance giving that straight distance, given the height difference.
        const float dy = tip.y - hook.y;
        const float flat = std::sqrt(distance * distance - dy * dy);
        const glm::vec3 tipNow = line.beginPoint.Get()->GetTransform().Position();
        const glm::vec3 target = glm::vec3(hook.x, tipNow.y, hook.z) + away * flat;
        controller->MoveTo(controller->GetTransform().Position() + (target - tipNow));
        Advance(1.0 / 60);
    };
    moveTipTo(7.9f);
    EXPECT_EQ(State(), "bite") << "7.9 from the hook the line holds";
    moveTipTo(8.1f);
    EXPECT_EQ(State(), "none") << "8.1 from the hook the line breaks";
    Advance(0.5);
    EXPECT_EQ(Fish(), 1.0f) << "the break reels in: the fish at the hook is caught";
}

TEST_F(FishingGame, AHookOnLandGetsNoFish)
{
    CastAt({-4.5f, Floor + 1.0f, 0.5f}, "onLand");
    app->Advance(12.0, 10);
    EXPECT_EQ(State(), "onLand");
    Use();
    EXPECT_EQ(State(), "none");
    Advance(1.0);
    EXPECT_EQ(Fish(), 0.0f);
}

TEST_F(FishingGame, AViewSwitchKeepsTheHookOnTheOtherViewsRod)
{
    CastAt({4.5f, Floor + 0.9f, 0.5f});
    Stage::GameObject* hook = Rod()->ItemHook.Get();
    FishAble* first = Rod();
    controller->SetThirdPerson(true);
    Advance(1.0 / 60);
    ASSERT_NE(Rod(), first);
    EXPECT_EQ(Rod()->ItemHook.Get(), hook);
    EXPECT_TRUE(Rod()->drawBezier->isDrawing);
    EXPECT_EQ(Rod()->drawBezier->beginPoint.Get(), &Rod()->robBeginPoint->GetGameObject());
    // Reeling in from the new view ends the cast for both rods.
    Use();
    EXPECT_EQ(State(), "none");
    controller->SetThirdPerson(false);
    Advance(1.0 / 60);
    EXPECT_EQ(State(), "none");
}
} // namespace

TEST(FishingLooks, AMemberOfTheWrongKindKeepsItsDefaultAndTheLineSaysWhich)
{
    struct Case
    {
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"line":{"segments":"many"}})",
         "the fishing looks (Items/Fishing): fishing.line.segments must be a whole number from 2 to 200; the default is kept"},
        {R"({"fish":7})", "the fishing looks (Items/Fishing): fishing.fish must be a text; the default is kept"},
        {R"([1, 2])", "the fishing looks (Items/Fishing) are not a JSON object; the built-in ones are used"},
    };
    for (const auto& c : cases)
    {
        Stage::LogCapture log;
        const World::FishingLooks looks = World::FishingLooks::Parse(c.text);
        EXPECT_TRUE(log.Contains(c.logged)) << c.text;
        EXPECT_EQ(looks.segments, World::FishingLooks{}.segments);
        EXPECT_EQ(looks.fish, World::FishingLooks{}.fish);
    }
}
