// The hit button and the item in hand: wear until a tool is worn out (and the
// hands after it), eating, feeding, the bow, the damage rules with the
// strength potion, hunger paid for broken blocks.
#include "PlayerFixture.h"

#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/Templates.h"

namespace
{
using namespace PlayerTests;
using Engine::Defines::BagName;
using Engine::Defines::ToolType;
using enum World::ItemName;

class PlayerAction : public PlayerGame
{
protected:
    void TearDown() override
    {
        PlayerGame::TearDown();
        Stage::Templates::Clear(); // templates a test added; the game registers its own again
    }
    Stage::GameObject* Box(const glm::vec3& centre, const std::string& name)
    {
        auto* o = app->Host().Scenes().ActiveScene().CreateObject(name);
        o->GetTransform().SetPosition(centre);
        o->AddComponent<Stage::BoxCollider>()->size = glm::vec3(0.9f);
        Advance(1.0 / 60);
        return o;
    }
    std::string FirstHand() const
    {
        auto* tool = controller->firstToolOnHand->CurrentTool.Get();
        return tool ? tool->name : "";
    }
    std::string ThirdHand() const
    {
        auto* tool = controller->thirdToolOnHand->CurrentTool.Get();
        return tool ? tool->name : "";
    }
    const World::InventoryItem& Slot(int i) { return Bag(BagName::Bag8).GetInventoryItem(i); }
};

const glm::ivec3 Target{2, 41, 0}; // a block standing on the arena, two cells along +x

TEST_F(PlayerAction, AToolWearsOnEveryHitAndLeavesTheHandsWhenWornOut)
{
    world->SetVoxel(Target, Type("stone"));
    Hold({{wooden_pickaxe, 1}});
    Bag(BagName::Bag8).GetSlot(0)->durability = 3;
    Advance(1.0 / 60);
    EXPECT_EQ(FirstHand(), "wooden_pickaxe");
    EXPECT_EQ(ThirdHand(), "wooden_pickaxe");
    Aim(Target, {-1, 0, 0});
    for (int hit = 1; hit <= 2; ++hit)
    {
        HoldHit(0.05);
        Advance(0.3);
        EXPECT_FLOAT_EQ(Slot(0).durability, 3.0f - static_cast<float>(hit));
    }
    EXPECT_EQ(VoxelAt(Target), "stone"); // damaged, not broken
    HoldHit(0.05);
    EXPECT_TRUE(Slot(0).IsEmpty());
    EXPECT_EQ(player->GetSelectedItemIndex(), -1);
    Advance(1.0 / 60);
    EXPECT_EQ(FirstHand(), "BareHand");
    EXPECT_EQ(controller->firstToolOnHand->ToolType, ToolType::None);
    EXPECT_EQ(ThirdHand(), "");
}

TEST_F(PlayerAction, TheHandsShowTheSelectedItem)
{
    Hold({{dirt_block, 5}, {apple, 2}, {bow, 1}});
    EXPECT_EQ(controller->firstToolOnHand->ToolType, ToolType::Voxel);
    auto* cube = controller->firstToolOnHand->CurrentTool.Get();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetComponent<Stage::MeshRenderer>()->GetMaterial().GetTexture("_TexTop"),
              Def(dirt_block)->voxelType->textureTop);
    player->SetSelectedItemIndex(1);
    EXPECT_EQ(FirstHand(), "apple"); // an item's own held model
    player->SetSelectedItemIndex(2);
    EXPECT_EQ(FirstHand(), "Bow");
    EXPECT_EQ(controller->thirdToolOnHand->ToolType, ToolType::Bow);
    Stage::GameObject* bowObject = controller->firstToolOnHand->CurrentTool.Get();
    player->SetSelectedItemIndex(0);
    Advance(1.0 / 60);
    EXPECT_FALSE(bowObject->IsDestroyed());
    EXPECT_FALSE(bowObject->ActiveSelf());
}

TEST_F(PlayerAction, HoldingHitOnFoodEatsItAfterTheEatingTime)
{
    controller->LookAt(controller->EyePosition() + glm::vec3(0, 5, 1)); // at the sky
    Hunger().SetCurrentHunger(12);
    Hunger().OnChangeHunger();
    Hold({{cooked_porkchop, 2}});
    const int eatSounds = controller->Sounds()->PlayedCount(controller->Sounds()->eat);
    Input().Press(Voxel::Buttons::Hit);
    Advance(0.5);
    EXPECT_TRUE(controller->isEating);
    EXPECT_FALSE(controller->firstToolOnHand->CurrentTool->ActiveSelf()); // the hand is at the mouth
    EXPECT_EQ(controller->Sounds()->PlayedCount(controller->Sounds()->eat), eatSounds + 1);
    Advance(1.1);
    Input().Release(Voxel::Buttons::Hit);
    Advance(1.0 / 60);
    EXPECT_FLOAT_EQ(Hunger().GetCurrentHunger(), 20); // 12 + 10, capped at full
    EXPECT_FLOAT_EQ(Slot(0).quantity, 1);
    EXPECT_FALSE(controller->isEating);
    EXPECT_FALSE(Hunger().isEating);
    EXPECT_TRUE(controller->firstToolOnHand->CurrentTool->ActiveSelf());
    EXPECT_GT(player->Operations().Particles().LiveCount(), 0u); // crumbs at the mouth
}

// The hit button held on food, then another slot selected while it is held: the eating ends, and what
// is in hand now is never eaten, whether it is a tool or a block; the food left its slot untouched.
TEST_F(PlayerAction, SelectingAwayFromTheFoodBeingEatenEndsTheEating)
{
    for (const World::ItemName other : {wooden_sword, dirt_block})
    {
        controller->LookAt(controller->EyePosition() + glm::vec3(0, 5, 1)); // at the sky
        Hunger().SetCurrentHunger(12);
        Hunger().OnChangeHunger();
        Hunger().timeEatingProgress = 0; // each case eats from the start (an ended eating keeps its time)
        Hold({{apple, 2}, {other, 1}});
        Input().Press(Voxel::Buttons::Hit);
        Advance(1.0);
        ASSERT_TRUE(Hunger().isEating) << World::ToString(other);
        player->SetSelectedItemIndex(1);
        Advance(2.0);
        EXPECT_FALSE(controller->isEating) << World::ToString(other);
        EXPECT_FALSE(Hunger().isEating) << World::ToString(other);
        EXPECT_TRUE(controller->firstToolOnHand->CurrentTool->ActiveSelf()) << World::ToString(other);
        Input().Release(Voxel::Buttons::Hit);
        Advance(1.0 / 60);
        EXPECT_EQ(Slot(1).itemName, other);
        EXPECT_FLOAT_EQ(Slot(1).quantity, 1) << World::ToString(other);
        EXPECT_EQ(Slot(0).itemName, apple);
        EXPECT_FLOAT_EQ(Slot(0).quantity, 2) << World::ToString(other);
        EXPECT_FLOAT_EQ(Hunger().GetCurrentHunger(), 12) << World::ToString(other);
    }
}

TEST_F(PlayerAction, FoodFeedsAHungryAnimalThatWantsItAndOtherwiseNothingHappens)
{
    FakeCreatures creatures;
    Register<World::ICreatures>(creatures);
    auto* pig = Box({2.5f, 41.5f, 0.5f}, "pig");
    creatures.creatures[pig].eats = {apple};
    Hunger().SetCurrentHunger(10);
    Hold({{apple, 2}});
    Aim(Target, {-1, 0, 0});
    HoldHit(2.0);
    EXPECT_GE(creatures.creatures[pig].fed, 1);
    EXPECT_FLOAT_EQ(Slot(0).quantity, 2); // the animal eats, not the player
    EXPECT_FLOAT_EQ(Hunger().GetCurrentHunger(), 10);
    Hold({{cooked_chicken, 2}});
    Aim(Target, {-1, 0, 0});
    const int fed = creatures.creatures[pig].fed;
    HoldHit(2.0);
    EXPECT_EQ(creatures.creatures[pig].fed, fed);
    EXPECT_FLOAT_EQ(Slot(0).quantity, 2);
    EXPECT_FLOAT_EQ(Hunger().GetCurrentHunger(), 10);
}

TEST_F(PlayerAction, ReleasingTheDrawnBowShootsOneArrowAndWearsTheBow)
{
    Stage::Templates::Register("Items/arrow", [](Stage::GameObject& o) {
        o.AddComponent<Stage::BoxCollider>()->size = glm::vec3(0.1f);
        o.AddComponent<Stage::Rigidbody>()->useGravity = false;
    });
    Hold({{bow, 1}, {arrow, 5}});
    controller->LookAt(controller->EyePosition() + glm::vec3(10, 0, 0));
    auto arrows = [&] {
        int n = 0;
        for (auto* o : app->Host().Scenes().ActiveScene().FindWithTag("Untagged"))
            if (o->TemplatePath() == "Items/arrow" && !o->IsDestroyed()) ++n;
        return n;
    };
    Input().Press(Voxel::Buttons::Hit);
    Advance(0.5);
    EXPECT_TRUE(controller->isBowing);
    EXPECT_EQ(arrows(), 0);
    Input().Release(Voxel::Buttons::Hit);
    Advance(1.0 / 60);
    EXPECT_EQ(arrows(), 1);
    EXPECT_FALSE(controller->isBowing);
    EXPECT_FLOAT_EQ(Slot(0).durability, Def(bow)->durability - 1.0f);
    EXPECT_FLOAT_EQ(Bag(BagName::Bag8).GetTotalQuantity(arrow), 5); // no arrow is taken from the bags
    Advance(0.5);
    EXPECT_EQ(arrows(), 1); // one per release
}

TEST_F(PlayerAction, DamageTiersOverManyDrawsAndTheStrengthPotion)
{
    FakeBoosters boosters;
    Register<World::IBoosters>(boosters);
    auto shares = [&](int draws) {
        std::map<float, double> share;
        for (int i = 0; i < draws; ++i) share[player->GetToolDamage()] += 1.0 / draws;
        return share;
    };
    Hold({{stone_sword, 1}});
    const auto plain = shares(20000);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_NEAR(plain.at(5), 0.75, 0.015);
    EXPECT_NEAR(plain.at(6), 0.20, 0.015);
    EXPECT_NEAR(plain.at(9), 0.05, 0.007);
    boosters.strength = true;
    const auto strong = shares(20000);
    ASSERT_EQ(strong.size(), 3u);
    EXPECT_NEAR(strong.at(10), 0.75, 0.015);
    EXPECT_NEAR(strong.at(12), 0.20, 0.015);
    EXPECT_NEAR(strong.at(18), 0.05, 0.007);
    // Bare hand: 1, doubled by the potion. Against blocks: never below 1.
    Hold({});
    const auto bare = shares(100);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_FLOAT_EQ(bare.begin()->first, 2.0f);
    EXPECT_EQ(player->GetHitDamage(), 1);
    Hold({{wooden_pickaxe, 1}, {dirt_block, 1}});
    EXPECT_EQ(player->GetHitDamage(), 2);
    player->SetSelectedItemIndex(1);
    EXPECT_EQ(player->GetHitDamage(), 1);
}

TEST_F(PlayerAction, BreakingTenBlocksCostsOneFoodPointHittingAloneNothing)
{
    Hold({});
    Hunger().TimeHungerProgress = -1e6f; // no regular drop in the way
    for (int block = 0; block < 10; ++block)
    {
        world->SetVoxel(Target, Type("glass")); // breaks at the second bare-hand hit
        Aim(Target, {-1, 0, 0});
        HoldHit(0.3);
        EXPECT_EQ(VoxelAt(Target), "") << block;
        Advance(0.3);
    }
    EXPECT_NEAR(Hunger().GetCurrentHunger(), 19, 1e-4f);
    world->SetVoxel(Target, Type("glass"));
    Aim(Target, {-1, 0, 0});
    HoldHit(0.05); // one hit: damaged only
    EXPECT_EQ(VoxelAt(Target), "glass");
    EXPECT_NEAR(Hunger().GetCurrentHunger(), 19, 1e-4f);
}

} // namespace

namespace
{
TEST_F(PlayerAction, TheWorldOperationsTheGameAdds)
{
    auto& ops = player->Operations();
    // Items of a type and station, in the catalogue's order.
    EXPECT_EQ(ops.GetItemsByType(World::ItemType::ArmorHelmet, Engine::Manager::CraftTag::Craft9),
              (std::vector<World::ItemName>{iron_helmet, golden_helmet, diamond_helmet}));
    EXPECT_TRUE(ops.GetItemsByType(World::ItemType::ArmorHelmet, Engine::Manager::CraftTag::Furnace).empty());
    // A sapling voxel never replaces solid content; planted, it counts as a change of the world.
    const auto before = world->ChangedVoxelCount();
    const auto sapling = Type("oak_sapling");
    EXPECT_FALSE(ops.CreateSapling(Voxel::ChunkOfCell({2, 40, 0}), Voxel::IndexOfCell({2, 40, 0}), sapling));
    EXPECT_TRUE(ops.CreateSapling(Voxel::ChunkOfCell(Target), Voxel::IndexOfCell(Target), sapling));
    EXPECT_EQ(VoxelAt(Target), "oak_sapling");
    EXPECT_EQ(world->ChangedVoxelCount(), before + 1);
    // Summoning goes to the scene's creatures, when there are any.
    ops.SummonMob(Pig, {1, 41, 1}, true);
    FakeCreatures creatures;
    Register<World::ICreatures>(creatures);
    ops.SummonMob(Zombie, {3, 41, 1}, false);
    ASSERT_EQ(creatures.summoned.size(), 1u);
    EXPECT_EQ(creatures.summoned[0].first, Zombie);
    // An arrow needs its template: none without one; the arrow's flies off at the arrows' speed.
    Voxel::ItemDefinition bare = *Def(arrow);
    bare.prefab.clear();
    EXPECT_EQ(ops.ThrowArror({0, 42, 0}, {0, 42, 0}, {1, 0, 0}, bare), nullptr);
    Stage::GameObject* shot = ops.ThrowArror({0.5f, 43, 0.5f}, {0.5f, 43, 0.5f}, {1, 0, 0}, *Def(arrow));
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->GetComponent<Stage::Rigidbody>(), nullptr);
    EXPECT_NEAR(glm::length(shot->GetComponent<Stage::Rigidbody>()->velocity), World::WorldOperations::ArrowSpeed, 1e-3f);
}
} // namespace
