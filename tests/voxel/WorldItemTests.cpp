// Items lying in the world: drawn to a player with room, collected close
// by, removed after their life; thrown voxels turning into items.
#include "VoxelTestWorld.h"

#include "platform/stage/physics/Rigidbody.h"
#include "platform/voxel/WorldItem.h"

#include <gtest/gtest.h>

using namespace VoxelTest;

namespace
{
struct Items : ::testing::Test, World
{
    Voxel::WorldItem* Drop(glm::vec3 at, const Voxel::ItemDefinition& def, float quantity = 1.0f)
    {
        auto* o = items->ItemPut(at, def, false, quantity);
        return o ? o->GetComponent<Voxel::WorldItem>() : nullptr;
    }
    float Distance(Voxel::WorldItem* item) const { return glm::length(player.Position() - item->GetTransform().Position()); }
};
} // namespace

TEST_F(Items, ADroppedItemFliesToAPlayerWithRoomAndIsCollectedWithinReach)
{
    auto* item = Drop(Position() + glm::vec3(4.0f, 0.0f, 0.0f), *stoneItem, 3.0f);
    ASSERT_NE(item, nullptr);
    Stage::WeakRef<Voxel::WorldItem> ref(item);
    // Its first second it lies still; then it is drawn in and picked up once within 0.9.
    host.Advance(0.9);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(item->IsAttracted());
    float closest = Distance(item);
    double collectedAt = -1;
    for (int frame = 0; frame < 60 && ref; ++frame)
    {
        const float before = Distance(ref.Get());
        host.Step(1.0 / 60);
        if (!ref)
        {
            collectedAt = host.GetTime().time;
            EXPECT_LT(std::min(closest, before), 0.9f + 0.9f * 0.25f); // it was within reach (or one pull of it)
        }
        else
            closest = std::min(closest, Distance(ref.Get()));
    }
    EXPECT_GT(collectedAt, 1.0);
    EXPECT_LT(collectedAt, 1.5);
    EXPECT_FLOAT_EQ(bags.Count(*stoneItem), 3.0f);
    EXPECT_TRUE(items->Items().empty());
}

TEST_F(Items, AFullBagLeavesTheItemWhereItLiesUntilItsLifeIsOver)
{
    bags.capacity = 0;
    auto* item = Drop(Position() + glm::vec3(4.0f, 0.0f, 0.0f), *stoneItem);
    Stage::WeakRef<Voxel::WorldItem> ref(item);
    host.Advance(3.0);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(item->IsAttracted());
    EXPECT_NEAR(item->GetTransform().Position().y, 0.125f, 1e-3f); // fallen onto the ground
    // Room again: it comes.
    bags.capacity = 8;
    host.Advance(1.0);
    EXPECT_FALSE(ref);
    // Left alone far away, an item is removed 180 s after it was made.
    auto* far = Drop(Position() + glm::vec3(12.0f, 0.0f, 0.0f), *stoneItem);
    Stage::WeakRef<Voxel::WorldItem> farRef(far);
    host.Advance(179.0);
    EXPECT_TRUE(farRef);
    host.Advance(1.5);
    EXPECT_FALSE(farRef);
}

TEST_F(Items, WhatTheBagsCannotTakeStaysInTheWorld)
{
    bags.capacity = 1;
    bags.slots[0] = {stoneItem, 63.0f};
    auto* item = Drop(Position() + glm::vec3(2.0f, 0.0f, 0.0f), *stoneItem, 3.0f);
    Stage::WeakRef<Voxel::WorldItem> ref(item);
    host.Advance(3.0);
    EXPECT_FLOAT_EQ(bags.Count(*stoneItem), 64.0f);
    ASSERT_TRUE(ref);
    EXPECT_FLOAT_EQ(item->quantity, 2.0f);
    EXPECT_FALSE(item->IsAttracted());
}

TEST_F(Items, AThrownVoxelLandsAsItsItem)
{
    bags.capacity = 0; // so the item stays where it lands
    auto* o = items->VoxelThrow(Position() + glm::vec3(0.0f, 0.5f, 0.0f), {1.0f, 1.0f, 0.0f}, stone, 6.0f);
    ASSERT_NE(o, nullptr);
    Stage::WeakRef<Stage::GameObject> flying(o);
    host.Advance(0.1);
    EXPECT_TRUE(items->Items().empty()); // still flying
    host.Advance(2.0);
    EXPECT_FALSE(flying);
    ASSERT_EQ(items->Items().size(), 1u);
    EXPECT_EQ(items->Items()[0]->definition, stoneItem);
    EXPECT_GT(items->Items()[0]->GetTransform().Position().x, 1.0f);
    // A voxel type no item names leaves nothing.
    items->VoxelThrow(Position() + glm::vec3(0.0f, 0.5f, 0.0f), {0.0f, 1.0f, 1.0f}, leaves, 3.0f);
    host.Advance(2.0);
    EXPECT_EQ(items->Items().size(), 1u);
}

TEST_F(Items, ItemsPassThroughThePlayerButRestOnTheGround)
{
    // Put right above the player: it falls through the character onto the ground at its feet.
    auto* item = Drop(Position() + glm::vec3(0.0f, 3.0f, 0.0f), *stickItem);
    item->canPickOnApproach = false;
    host.Advance(2.0);
    EXPECT_NEAR(item->GetTransform().Position().y, 0.125f, 1e-3f);
    EXPECT_NEAR(Position().y, 0.9f, 1e-3f);
}
