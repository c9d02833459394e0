// Hunger: the regular drop, the health-action thresholds, eating from the
// selected slot, blocks broken, starving to death, the revive refill.
#include "BagFixture.h"

#include "game/Engine/Components/Health.h"
#include "game/Engine/Components/Hunger.h"
#include "game/Engine/Entities/Entity.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

namespace
{
using Engine::Components::Health;
using Engine::Components::Hunger;
using Engine::Manager::MyEventID;
using enum World::ItemName;

class HungerTest : public BagTest
{
protected:
    void SetUp() override
    {
        BagTest::SetUp();
        auto* o = host->Scenes().ActiveScene().CreateObject("Player");
        o->AddComponent<Engine::Entities::Entity>();
        health = o->AddComponent<Health>(true);
        hunger = o->AddComponent<Hunger>();
        hunger->timeToTakeHunger = 240;
        hunger->timeEatingGiveHunger = 1.5f;
        hunger->onHungerChanged.Add(Stage::Delegate<void()>::Unique([this] { ++changes; }));
        health->incapacitatedCallback = [this] { ++deaths; };
        host->Step(1.0 / 60);
    }
    // Seconds of physics steps, counted exactly (0.02 s each).
    void Steps(double seconds) { host->Advance(seconds, 50); }

    Health* health = nullptr;
    Hunger* hunger = nullptr;
    int changes = 0;
    int deaths = 0;
};

TEST_F(HungerTest, HealthActionFollowsTheLevelThresholds)
{
    const struct
    {
        float level;
        bool regenerates;
        float interval; // 0: no action
    } cases[] = {{20, true, 0.5f}, {18, true, 4}, {19.5f, true, 4}, {17.9f, false, 0}, {16, false, 0},
                 {0.1f, false, 0}, {0, false, 4}};
    for (const auto& c : cases)
    {
        hunger->SetCurrentHunger(c.level);
        hunger->OnChangeHunger();
        EXPECT_FLOAT_EQ(hunger->timeToAction, c.interval) << c.level;
        EXPECT_EQ(hunger->isGiveHealth, c.regenerates) << c.level;
    }
}

TEST_F(HungerTest, TwoDropsSlowThenStopRegeneration)
{
    hunger->OnChangeHunger(); // full
    health->takenDamage = 10;
    Steps(5.1);
    EXPECT_FLOAT_EQ(health->takenDamage, 0); // +1 every 0.5 s
    // The regular drop comes after its period.
    hunger->TimeHungerProgress = hunger->timeToTakeHunger - 0.03f;
    Steps(0.02);
    EXPECT_FLOAT_EQ(hunger->GetCurrentHunger(), 20);
    Steps(0.02);
    EXPECT_FLOAT_EQ(hunger->GetCurrentHunger(), 18);
    EXPECT_EQ(changes, 1);
    health->takenDamage = 10;
    hunger->timeProgress = 0;
    Steps(8.1);
    EXPECT_FLOAT_EQ(health->takenDamage, 8); // +1 every 4 s at level 18
    hunger->TimeHungerProgress = hunger->timeToTakeHunger - 0.01f;
    Steps(0.02);
    EXPECT_FLOAT_EQ(hunger->GetCurrentHunger(), 16);
    Steps(20);
    EXPECT_FLOAT_EQ(health->takenDamage, 8); // level 16: neither
}

TEST_F(HungerTest, EatingFillsFromTheSelectedSlotAndUsesItUp)
{
    const struct
    {
        World::ItemName food;
        float before, after;
    } cases[] = {{cooked_porkchop, 12, 20}, {raw_cod, 12, 12}, {apple, 10, 14}, {apple, 20, 20}};
    for (const auto& c : cases)
    {
        Bag("bag8").DeleteAllItems();
        Put("bag8", 3, c.food, 2);
        player.selected = 3;
        hunger->SetCurrentHunger(c.before);
        hunger->OnChangeHunger();
        hunger->TimeHungerProgress = 100;
        hunger->Eating();
        Steps(1.48);
        EXPECT_FLOAT_EQ(hunger->GetCurrentHunger(), c.before) << World::ToString(c.food);
        Steps(0.04);
        EXPECT_FLOAT_EQ(hunger->GetCurrentHunger(), c.after) << World::ToString(c.food);
        EXPECT_SLOT(At("bag8", 3), c.food, 1); // used up even when it gave nothing
        EXPECT_LT(hunger->TimeHungerProgress, 0.1f); // eating restarts the drop's period
        hunger->StopEating();
        Steps(3);
        EXPECT_SLOT(At("bag8", 3), c.food, 1);
    }
    EXPECT_FLOAT_EQ(hunger->timeToAction, 0.5f); // full after the last: the fast rule
}

// Eating that reaches its time with something that is not a food in hand (the selection moved) uses
// nothing up and ends; a raw food is a food that gives nothing.
TEST_F(HungerTest, EatingEndsWithoutUsingUpWhatIsNotAFood)
{
    const struct
    {
        World::ItemName item;
        float left;
        bool eating;
    } cases[] = {{wooden_pickaxe, 1, false}, {dirt_block, 1, false}, {raw_chicken, 0, true}};
    for (const auto& c : cases)
    {
        Bag("bag8").DeleteAllItems();
        Put("bag8", 2, c.item, 1);
        player.selected = 2;
        hunger->SetCurrentHunger(10);
        hunger->Eating();
        Steps(1.52);
        EXPECT_FLOAT_EQ(At("bag8", 2).quantity, c.left) << World::ToString(c.item);
        EXPECT_FLOAT_EQ(hunger->GetCurrentHunger(), 10) << World::ToString(c.item);
        EXPECT_EQ(hunger->isEating, c.eating) << World::ToString(c.item);
        hunger->StopEating();
    }
}

TEST_F(HungerTest, FillingAFullBarRaisesNothing)
{
    hunger->GiveHunger(5);
    EXPECT_EQ(changes, 0);
    hunger->TakeHunger(30);
    EXPECT_FLOAT_EQ(hunger->takenHungry, 20); // capped
    EXPECT_FLOAT_EQ(hunger->Value(), 0);
}

TEST_F(HungerTest, TenBrokenBlocksCostOnePoint)
{
    for (int i = 0; i < 10; ++i) hunger->TakeHungerByHit(7);
    EXPECT_NEAR(hunger->GetCurrentHunger(), 19, 1e-5f);
    EXPECT_EQ(changes, 10);
    EXPECT_TRUE(hunger->isGiveHealth); // still at least 18
}

TEST_F(HungerTest, StarvingTakesTheLastPointThenStops)
{
    hunger->SetCurrentHunger(0);
    hunger->OnChangeHunger();
    health->SetCurrentHealth(1);
    hunger->TimeHungerProgress = -1e6f; // no drop in the way
    Steps(3.98);
    EXPECT_EQ(deaths, 0);
    Steps(0.04);
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(health->GetCurrentHealth(), 0);
    Steps(20); // below 1 health the action does nothing more
    EXPECT_EQ(deaths, 1);
}

// A player at zero health is down until a revival: a full bar does not bring it back point by point
// while the game runs (no popup or ad holds game time).
TEST_F(HungerTest, AFullBarDoesNotRegenerateAPlayerWhoIsDown)
{
    hunger->OnChangeHunger(); // full: +1 every 0.5 s
    health->TakeDamage(25);
    ASSERT_EQ(deaths, 1);
    Steps(5);
    EXPECT_FLOAT_EQ(health->GetCurrentHealth(), 0);
    events->DispatcherListener(MyEventID::RevivePaid);
    EXPECT_FLOAT_EQ(health->GetCurrentHealth(), 20);
    health->takenDamage = 2;
    Steps(1.1);
    EXPECT_FLOAT_EQ(health->GetCurrentHealth(), 20); // revived, it regenerates again
}

TEST_F(HungerTest, RevivalRefillsTheBar)
{
    hunger->SetCurrentHunger(3);
    events->DispatcherListener(MyEventID::ReviveFree);
    EXPECT_TRUE(hunger->HungerIsFullUp());
    hunger->SetCurrentHunger(3);
    events->DispatcherListener(MyEventID::RevivePaid);
    EXPECT_TRUE(hunger->HungerIsFullUp());
}

} // namespace
