// The player's life: the set-up wiring health and hunger to the player data,
// blows with their knock-back and the armour, death with its interstitial and
// continue popup, both revivals with the drops where they land, the home.
#include "PlayerFixture.h"

#include "platform/stage/core/Log.h"

namespace
{
using namespace PlayerTests;
using Engine::Defines::BagName;
using enum World::ItemName;

using PlayerLife = PlayerGame;

// The definitions and amounts of the item objects lying within reach of a point.
std::map<World::ItemName, float> ItemsNear(const std::vector<Voxel::WorldItem*>& items, const glm::vec3& at, float reach)
{
    std::map<World::ItemName, float> found;
    for (const auto* item : items)
        if (item->definition && glm::distance(item->GetTransform().Position(), at) < reach)
            found[World::ItemNameOf(*item->definition)] += item->quantity;
    return found;
}

TEST_F(PlayerLife, TheSetUpWiresHealthAndHungerToThePlayerData)
{
    EXPECT_TRUE(controller->LifeStarted());
    EXPECT_EQ(data->homePosition, controller->HomeCharacterPosition());
    std::vector<MyEventID> raised;
    for (auto id : {MyEventID::UpdateHeath, MyEventID::TakenDamage, MyEventID::UpdateHungry})
        events->AddListener(id, Stage::Delegate<void()>::Make(this, &raised, [&raised, id] { raised.push_back(id); }));
    controller->HitMe(glm::vec3(0.0f), 3);
    EXPECT_FLOAT_EQ(data->health, 17);
    Hunger().TakeHunger(2);
    EXPECT_FLOAT_EQ(data->hunger, 18);
    EXPECT_EQ(raised, (std::vector<MyEventID>{MyEventID::TakenDamage, MyEventID::UpdateHeath, MyEventID::UpdateHungry}));

    // A continued game applies what was stored, and health follows the stored hunger from the start.
    data->health = 15;
    data->hunger = 20;
    app->SaveAll();
    Start(true);
    EXPECT_EQ(player->GetSelectedItemIndex(), 0); // the selection is not stored: the first slot
    EXPECT_FLOAT_EQ(Health().GetCurrentHealth(), 15);
    EXPECT_FLOAT_EQ(Hunger().GetCurrentHunger(), 20);
    Advance(1.1); // a full bar regenerates every 0.5 s
    EXPECT_FLOAT_EQ(Health().GetCurrentHealth(), 17);
}

TEST_F(PlayerLife, AKnockBackLastsAFifthOfASecondAfterTheLastBlow)
{
    const float x = controller->GetTransform().Position().x;
    controller->HitMe({0.1f, 0.0f, 0.0f}, 1);
    Advance(0.1);
    controller->HitMe({0.1f, 0.0f, 0.0f}, 1);
    Advance(0.15); // 0.25 s after the first blow
    EXPECT_NE(controller->externalForce, glm::vec3(0.0f));
    Advance(0.1);
    EXPECT_EQ(controller->externalForce, glm::vec3(0.0f));
    // Pushed along ten times the blow's vector per second of it.
    EXPECT_NEAR(controller->GetTransform().Position().x, x + 0.35f, 0.05f);
}

TEST_F(PlayerLife, ArmourTakesTheBlowBeforeHealth)
{
    Hold({});
    Bag(BagName::CharEquipments).Add(Def(iron_helmet), 1, 0);
    Bag(BagName::CharEquipments).Add(Def(iron_boots), 1, 3);
    Bag(BagName::CharEquipments).GetSlot(0)->durability = 4;
    Bag(BagName::CharEquipments).GetSlot(3)->durability = 20;
    controller->HitMe(glm::vec3(0.0f), 10);
    EXPECT_TRUE(Bag(BagName::CharEquipments).IsEmptySlot(0));
    EXPECT_FLOAT_EQ(Bag(BagName::CharEquipments).GetInventoryItem(3).durability, 14);
    EXPECT_FLOAT_EQ(Health().GetCurrentHealth(), 20);
    Advance(3.5);
    controller->HitMe(glm::vec3(0.0f), 30);
    EXPECT_TRUE(Bag(BagName::CharEquipments).IsEmpty());
    EXPECT_FLOAT_EQ(Health().GetCurrentHealth(), 4);
}

TEST_F(PlayerLife, DeathShowsTheInterstitialThenTheContinuePopupAndEndsStrength)
{
    FakeAds ads;
    FakePopups popups;
    FakeBoosters boosters;
    Register<World::IInterstitialAds>(ads);
    Register<World::IPopups>(popups);
    Register<World::IBoosters>(boosters);
    boosters.strength = true;
    controller->HitMe(glm::vec3(0.0f), 25);
    EXPECT_FLOAT_EQ(Health().Value(), 0);
    ASSERT_EQ(ads.asked, (std::vector<Engine::Defines::category>{Engine::Defines::category::popup_continue}));
    EXPECT_TRUE(popups.shown.empty()); // the popup waits for the ad to close
    EXPECT_FALSE(boosters.strength);
    ads.pending();
    ASSERT_EQ(popups.shown.size(), 1u);
    EXPECT_EQ(popups.shown[0].first, "PopupContinue");
}

TEST_F(PlayerLife, FreeRevivalLeavesEverythingAtTheDeathPlaceAndGoesHome)
{
    controller->UpdateHomePosition(); // home: where the player stands, (0.5, 41, 0.5)
    Hold({{stone, 3}, {apple, 2}, {torch, 1}});
    Bag(BagName::Bag16).Add(Def(oak_planks), 5, 4);
    const glm::vec3 deathPlace(6.5f, Floor + 1.0f, 6.5f);
    StandAt(deathPlace);
    controller->HitMe(glm::vec3(0.0f), 50);
    ASSERT_FLOAT_EQ(Health().Value(), 0);
    Bag(BagName::CharEquipments).Add(Def(iron_helmet), 1, 0); // put on while down, so no blow wore it

    events->DispatcherListener(MyEventID::ReviveFree);
    for (const char* id : {BagName::Bag8, BagName::Bag16, BagName::CharEquipments}) EXPECT_TRUE(Bag(id).IsEmpty()) << id;
    EXPECT_EQ(player->GetSelectedItemIndex(), -1);
    EXPECT_TRUE(Health().HealthIsFull());
    EXPECT_TRUE(Hunger().HungerIsFullUp());
    // Home's column: one above the terrain plus the character's height (the character's centre).
    const glm::vec3 at = controller->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 0.5f);
    EXPECT_FLOAT_EQ(at.z, 0.5f);
    EXPECT_FLOAT_EQ(at.y, Floor + 1.0f + controller->characterHeight + 1.0f);

    // Invulnerable for the window, then not.
    controller->HitMe(glm::vec3(0.0f), 5);
    EXPECT_TRUE(Health().HealthIsFull());
    Advance(3.1);
    controller->HitMe(glm::vec3(0.0f), 5);
    EXPECT_FLOAT_EQ(Health().GetCurrentHealth(), 15);

    // Everything lies at the death place, each stack as what it was (a stone block stays stone).
    const auto near = ItemsNear(WorldItems(), deathPlace, 1.5f);
    EXPECT_EQ(near, (std::map<World::ItemName, float>{{stone, 3}, {apple, 2}, {torch, 1}, {oak_planks, 5}, {iron_helmet, 1}}));
}

TEST_F(PlayerLife, PaidRevivalLeavesEverythingAtHand)
{
    controller->UpdateHomePosition();
    const glm::vec3 deathPlace(-5.5f, Floor + 1.0f, 3.5f);
    StandAt(deathPlace);
    Hold({{apple, 2}, {dirt_block, 7}});
    controller->HitMe(glm::vec3(0.0f), 50);
    events->DispatcherListener(MyEventID::RevivePaid);
    EXPECT_TRUE(Bag(BagName::Bag8).IsEmpty());
    EXPECT_NEAR(glm::distance(player->GetPosition(), deathPlace), 0.0f, 0.05f); // the player stays
    Advance(1.0);
    EXPECT_EQ(ItemsNear(WorldItems(), deathPlace, 1.5f), (std::map<World::ItemName, float>{{apple, 2}, {dirt_block, 7}}));
    // At hand: once their first second is over they fly back into the bags.
    Advance(3.0);
    EXPECT_FLOAT_EQ(Bag(BagName::Bag8).GetTotalQuantity(apple), 2);
    EXPECT_FLOAT_EQ(Bag(BagName::Bag8).GetTotalQuantity(dirt_block), 7);
}

TEST_F(PlayerLife, AGameStoredDeadStartsInTheDeathState)
{
    data->health = 0;
    app->SaveAll();
    FakePopups popups;
    Stage::LogCapture log;
    Start(true, [&] { Register<World::IPopups>(popups); });
    EXPECT_FLOAT_EQ(Health().Value(), 0);
    ASSERT_EQ(popups.shown.size(), 1u); // no ads here: the popup opens at once
    EXPECT_EQ(popups.shown[0].first, "PopupContinue");
    // Without popups the player stays down and the log says why.
    Start(true, [] { ServiceLocator::RemoveService<World::IPopups>(ServiceLocator::GetService<World::IPopups>()); });
    EXPECT_FLOAT_EQ(Health().Value(), 0);
    EXPECT_GE(log.Count("no continue popup"), 1u);
}

TEST_F(PlayerLife, MovingHomeLandsOnTheTerrainUnlessItIsOutOfRange)
{
    const struct
    {
        const char* name;
        int top; // the column's highest solid cell
        bool stored;
    } cases[] = {{"on the arena", Floor, false}, {"at the generator's maximum height", 79, true}};
    for (const auto& c : cases)
    {
        const glm::vec3 home(-6.5f, Floor + 1.9f, -6.5f);
        world->SetVoxel({-7, c.top, -7}, Type("stone"));
        controller->SetHomeCharacterPosition(home);
        StandAt({4.5f, Floor + 1.0f, 4.5f});
        controller->MoveToHome();
        const float expected = c.stored ? home.y : c.top + 1.0f + controller->characterHeight + 1.0f;
        EXPECT_FLOAT_EQ(controller->GetTransform().Position().y, expected) << c.name;
        EXPECT_FLOAT_EQ(controller->GetTransform().Position().x, home.x) << c.name;
    }
}

} // namespace
