// The use button: every refusal with its woosh, what is placed when nothing
// refuses, doors moving home, block items opening (chests show their screen
// after the opening), blows on creatures.
#include "PlayerFixture.h"

#include "game/World/ItemData.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/core/Log.h"

#include <functional>

namespace
{
using namespace PlayerTests;
using Engine::Defines::BagName;
using enum World::ItemName;

class PlayerBuild : public PlayerGame
{
protected:
    // A scene object with a box collider filling most of a cell (or a small box at a point).
    Stage::GameObject* Box(const glm::vec3& centre, float size, const std::string& name = "Box")
    {
        auto* o = app->Host().Scenes().ActiveScene().CreateObject(name);
        o->GetTransform().SetPosition(centre);
        o->AddComponent<Stage::BoxCollider>()->size = glm::vec3(size);
        Advance(1.0 / 60);
        return o;
    }
    float Held(World::ItemName name) { return Bag(BagName::Bag8).GetTotalQuantity(name); }
};

// The floor cell aimed at, two cells along +x of the player; the target is the cell on top of it.
const glm::ivec3 Ground{2, 40, 0};
const glm::ivec3 Target{2, 41, 0};

TEST_F(PlayerBuild, EveryRefusalWooshesAndTakesNothing)
{
    struct Case
    {
        const char* name;
        World::ItemName item;
        std::function<void()> arrange; // after the item is held, before the use button
        int wooshes;
    };
    const Case cases[] = {
        {"grass under the crosshair", dirt_block,
         [this] {
             world->SetVoxel(Target, Type("grass"));
             Aim(Target, {-1, 0, 0});
         }, 1},
        {"nothing selected", dirt_block, [this] { player->SetSelectedItemIndex(-1); }, 1},
        {"an empty slot selected", dirt_block, [this] { player->SetSelectedItemIndex(5); }, 1},
        {"not on a block", dirt_block, [this] { controller->LookAt(controller->EyePosition() + glm::vec3(0, 10, 1)); }, 1},
        {"a torch in the target", dirt_block, [this] { world->SetLightSource(Target, 14); }, 1},
        {"a body in the target", dirt_block,
         [this] {
             world->SetVoxel({3, 41, 0}, Type("stone"));
             Box({2.5f, 41.15f, 0.5f}, 0.3f);
             Aim({3, 41, 0}, {-1, 0, 0});
         }, 1},
        {"a general item", stick, nullptr, 1},
        {"a sapling on stone", oak_sapling, [this] { world->SetVoxel(Ground, Type("stone")); }, 1},
        {"an oak sapling on sand", oak_sapling, [this] { world->SetVoxel(Ground, Type("sand")); }, 1},
        {"a sapling into water", oak_sapling, [this] { world->SetVoxel(Target, Type("water")); }, 1},
        {"wheat seed over water", wheat_seed, [this] { world->SetVoxel(Target, Type("water")); }, 1},
        {"wheat seed on stone", wheat_seed, [this] { world->SetVoxel(Ground, Type("stone")); }, 1},
        {"a block item under an occupied cell", chest,
         [this] { world->SetVoxel({2, 42, 0}, Type("stone")); }, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        world->SetVoxel(Ground, Type("grass_block"));
        for (int y = 41; y <= 43; ++y)
            for (int x = 1; x <= 3; ++x) world->SetVoxel({x, y, 0}, Voxel::AirVoxel);
        world->SetLightSource(Target, 0);
        Hold({{c.item, 4}});
        Aim(Ground);
        if (c.arrange) c.arrange();
        Advance(1.0 / 60);
        const int before = Wooshes();
        const auto placedBefore = world->ChangedVoxelCount();
        const auto itemsBefore = WorldItems().size();
        Use();
        EXPECT_EQ(Wooshes() - before, c.wooshes);
        EXPECT_FLOAT_EQ(Held(c.item), 4);
        EXPECT_EQ(world->ChangedVoxelCount(), placedBefore);
        EXPECT_EQ(WorldItems().size(), itemsBefore);
        for (auto& b : app->Host().Scenes().ActiveScene().FindWithTag("Untagged"))
            if (b->name == "Box") Stage::GameObject::Destroy(b);
    }
}

TEST_F(PlayerBuild, WhatIsPlacedWhenNothingRefuses)
{
    // A block next to the face aimed at.
    Hold({{dirt_block, 3}});
    Aim(Ground);
    Use();
    EXPECT_EQ(VoxelAt(Target), "dirt_block");
    EXPECT_FLOAT_EQ(Held(dirt_block), 2);
    // A birch sapling grows on sand; its voxel is planted above the ground.
    world->SetVoxel(Target, Voxel::AirVoxel);
    world->SetVoxel(Ground, Type("sand"));
    Hold({{birch_sapling, 2}});
    Aim(Ground);
    Use();
    EXPECT_EQ(VoxelAt(Target), "birch_sapling");
    EXPECT_FLOAT_EQ(Held(birch_sapling), 1);
    // Wheat seed on dirt: an object standing on the target, told the cell it grows in.
    FakeBlocks blocks;
    Register<World::IBlockItems>(blocks);
    world->SetVoxel(Target, Voxel::AirVoxel);
    world->SetVoxel(Ground, Type("dirt_block"));
    Hold({{wheat_seed, 2}});
    Aim(Ground);
    Use();
    EXPECT_FLOAT_EQ(Held(wheat_seed), 1);
    ASSERT_EQ(blocks.grown.size(), 1u);
    EXPECT_EQ(blocks.grown[0].second, Target);
    EXPECT_NEAR(blocks.grown[0].first->GetTransform().Position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(blocks.grown[0].first->GetTransform().Position().y, 41.0f, 1e-4f);
}

TEST_F(PlayerBuild, WheatSeedOntoABlockItemIsRefused)
{
    FakeBlocks blocks;
    Register<World::IBlockItems>(blocks);
    world->SetVoxel(Ground, Type("dirt_block"));
    // A chest's body reaching into the target from beside it, clear of the has-object ray up the middle.
    auto* chest = Box({2.9f, 41.1f, 0.5f}, 0.2f, "chest");
    blocks.blocks[chest];
    Hold({{wheat_seed, 2}});
    Aim(Ground);
    const int before = Wooshes();
    controller->PutWheatSeed({2.9f, 41.0f, 0.5f});
    EXPECT_EQ(Wooshes() - before, 1);
    EXPECT_FLOAT_EQ(Held(wheat_seed), 2);
    blocks.blocks.clear(); // the same body, no block item: planted
    controller->PutWheatSeed({2.9f, 41.0f, 0.5f});
    EXPECT_FLOAT_EQ(Held(wheat_seed), 1);
}

TEST_F(PlayerBuild, PlacingADoorMovesHome)
{
    FakeBlocks blocks;
    Register<World::IBlockItems>(blocks);
    StandAt({-3.5f, Floor + 1.0f, -2.5f});
    const glm::vec3 before = controller->HomeCharacterPosition();
    Hold({{oak_door, 1}});
    controller->LookAt(controller->EyePosition() + glm::vec3(2.0f, -1.7f, 0.0f));
    Use();
    EXPECT_FLOAT_EQ(Held(oak_door), 0);
    EXPECT_NE(controller->HomeCharacterPosition(), before);
    EXPECT_NEAR(glm::distance(controller->HomeCharacterPosition(), controller->GetTransform().Position()), 0.0f, 1e-4f);
    EXPECT_EQ(data->homePosition, controller->HomeCharacterPosition());
    EXPECT_EQ(blocks.faced.size(), 1u); // turned to the player
    // It stays where it was placed, not picked up again by the player beside it.
    Advance(3.0);
    EXPECT_FLOAT_EQ(Held(oak_door), 0);
    ASSERT_EQ(blocks.grown.size(), 1u);
    EXPECT_FALSE(blocks.grown[0].first->IsDestroyed());
}

TEST_F(PlayerBuild, AChestShowsItsScreenAfterItOpensAndClosesAFrameAfterIt)
{
    FakeBlocks blocks;
    FakePopups popups;
    Register<World::IBlockItems>(blocks);
    Register<World::IPopups>(popups);
    auto* chest = Box({2.5f, 41.5f, 0.5f}, 0.9f, "chest");
    chest->AddComponent<World::ItemData>()->Id = 42;
    auto& b = blocks.blocks[chest];
    Hold({{dirt_block, 3}});
    Aim(Target, {-1, 0, 0});
    const int wooshes = Wooshes();
    Use();
    EXPECT_EQ(b.opens, 1);
    EXPECT_FLOAT_EQ(Held(dirt_block), 3); // nothing built: a block item was opened
    EXPECT_EQ(Wooshes(), wooshes);
    EXPECT_TRUE(popups.shown.empty()); // the screen waits for the end of the opening
    ASSERT_EQ(b.endRun.size(), 1u);
    b.endRun[0]();
    ASSERT_EQ(popups.shown.size(), 1u);
    EXPECT_EQ(popups.shown[0], (std::pair<std::string, std::string>{"PopupChest", "chest42"}));
    popups.hides[0]();
    EXPECT_EQ(b.closes, 0);
    Advance(2.0 / 60);
    EXPECT_EQ(b.closes, 1);
    // A chest without its identity is not shown.
    Stage::GameObject::Destroy(chest->GetComponent<World::ItemData>());
    Advance(1.0 / 60);
    Stage::LogCapture log;
    controller->ShowDialogAfterOpen(*chest);
    EXPECT_EQ(log.Count("mylog: khong tim thay component identify"), 1u);
    EXPECT_EQ(popups.shown.size(), 1u);
}

TEST_F(PlayerBuild, DoorsOpenAndCloseBlocksWithAScreenActivate)
{
    FakeBlocks blocks;
    Register<World::IBlockItems>(blocks);
    auto* door = Box({2.5f, 41.5f, 0.5f}, 0.9f, "door");
    auto& d = blocks.blocks[door];
    d.kind = oak_door;
    d.door = true;
    Hold({{dirt_block, 3}});
    Aim(Target, {-1, 0, 0});
    Use();
    EXPECT_TRUE(d.open);
    Use();
    EXPECT_FALSE(d.open);
    EXPECT_EQ(d.activations, 0);
    Stage::GameObject::Destroy(door);
    auto* table = Box({2.5f, 41.5f, 0.5f}, 0.9f, "table");
    auto& t = blocks.blocks[table];
    t.kind = crafting_table;
    t.animated = false;
    t.activeBlock = true;
    Aim(Target, {-1, 0, 0});
    Use();
    EXPECT_EQ(t.activations, 1);
    // Hitting an open block item closes it, then hits it; the tool wears.
    Stage::GameObject::Destroy(table);
    auto* chest = Box({2.5f, 41.5f, 0.5f}, 0.9f, "chest");
    auto& c = blocks.blocks[chest];
    c.open = true;
    Hold({{wooden_pickaxe, 1}});
    Aim(Target, {-1, 0, 0});
    HoldHit(0.05);
    EXPECT_FALSE(c.open);
    EXPECT_EQ(c.hits, 1);
    EXPECT_FLOAT_EQ(Bag(BagName::Bag8).GetInventoryItem(0).durability, Def(wooden_pickaxe)->durability - 1.0f);
}

TEST_F(PlayerBuild, UseOnACreatureIsABlowWithTheToolsDamage)
{
    FakeCreatures creatures;
    Register<World::ICreatures>(creatures);
    auto* zombie = Box({2.5f, 41.5f, 0.5f}, 0.9f, "zombie");
    creatures.creatures[zombie].animal = false;
    Hold({{stone_sword, 1}});
    Aim(Target, {-1, 0, 0});
    Use();
    ASSERT_EQ(creatures.creatures[zombie].blows.size(), 1u);
    const float blow = creatures.creatures[zombie].blows[0];
    EXPECT_TRUE(blow == 5 || blow == 6 || blow == 9) << blow;
    EXPECT_FLOAT_EQ(Bag(BagName::Bag8).GetInventoryItem(0).durability, Def(stone_sword)->durability - 1.0f);
}

} // namespace
