// Placed block items in a whole game: the crack sequence and the break, the
// recovery after the damage duration, the two immune resistances, a chest's
// drops, door sides, fence branches and their save keys, a torch's light
// across a chunk face, hits that never pull a placed block, and block items
// surviving a save and a continue.
#include "tests/game/PlayerFixture.h"

#include "game/Engine/Components/CmpOpenBag.h"
#include "game/Engine/Components/ItemAnimation.h"
#include "game/Engine/Components/VoxelLightEffect.h"
#include "game/Engine/Controller/ControllerBlock.h"
#include "game/Engine/Entities/BlockItem.h"
#include "game/Engine/Entities/Fence.h"
#include "game/Engine/Entities/Torch.h"
#include "game/World/BlockItems.h"
#include "game/World/BlockOperations.h"
#include "game/World/DebugPosition.h"
#include "game/World/ItemData.h"
#include "game/World/VoxelPlaceholder.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/scene/Material.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/FlyingVoxel.h"
#include "platform/voxel/VoxelDefinition.h"

#include <glm/gtc/quaternion.hpp>

namespace PlayerTests
{
using Engine::Entities::BlockItem;
using World::ItemName;

// Places block items in a whole running game and checks what hits, breaks, light, saving and
// loading do to them. Put places an item and runs a frame, HitOn makes the hit that HitBlockItem
// is given, and Advance lets the game finish what the hit started. The outcome is then read from
// the item's Placeholder, from ControllerBlock's list, from the items lying loose or from the
// bags. Tests of the player's own building and hitting go through Aim with Use or HoldHit instead.
class BlockGame : public PlayerGame
{
protected:
    // A block item put on the arena's floor at (x, z) as the player's build does: placed, identified.
    BlockItem* Put(ItemName item, int x, int z)
    {
        // The position is the middle of the cell in x and z and the top of the floor in y: cell
        // (2, 0) gives (2.5, Floor + 1, 0.5), which is where the save test expects the chest
        // again.
        Stage::GameObject* o = player->Operations().ItemPut({x + 0.5f, Floor + 1.0f, z + 0.5f}, *Def(item), false);
        EXPECT_NE(o, nullptr);
        if (o == nullptr) return nullptr;
        // ItemPut leaves this to its caller. A placed item must have it off, or it counts as a
        // loose drop that the player collects by coming near.
        if (auto* worldItem = o->GetComponent<Voxel::WorldItem>()) worldItem->canPickOnApproach = false;
        // Must come before a test reads Id or ChestBagName: a chest's bag is found under "chest"
        // followed by its id.
        if (auto* id = o->GetComponent<World::ItemData>()) id->OnCreateNewBlock();
        Advance(1.0 / 60);
        return o->GetComponent<BlockItem>();
    }
    // Makes the hit by hand, so the result does not depend on where the player looks. The point is
    // half a cell up and 0.44 towards -z: an item at z = 0.5 is hit at z = 0.06, just inside its
    // cell's front face, and the normal points out of that face.
    Voxel::CrosshairHit HitOn(const BlockItem& b) const
    {
        Voxel::CrosshairHit h;
        h.hit = true;
        h.point = b.GetTransform().Position() + glm::vec3(0.0f, 0.5f, -0.44f);
        h.normal = {0, 0, -1};
        h.collider = b.GetComponent<Stage::Collider>();
        return h;
    }
    World::BlockOperations& Operations() const { return *World::BlockOperations::Find(); }
    // Counts loose items of the kind as well as placed ones, so a chest that breaks and drops
    // itself still gives 1.
    std::size_t Listed(ItemName kind) const
    {
        return ServiceLocator::GetService<Engine::Controller::ControllerBlock>()->GetBlocks(kind).size();
    }
    // A voxel type of the game's content with another resistance, for one test.
    const Voxel::VoxelDefinition* WithResistance(int points)
    {
        // Copies the chest's definition whatever item is under test; just the resistance differs.
        // Each call overwrites the same member, so an item given an earlier result changes with
        // it.
        own = *world->FindVoxelDefinition("chest");
        own.resistancePoints = points;
        return &own;
    }
    // Items keep a plain pointer to this, so it is a member of the fixture and not a local of the
    // helper.
    Voxel::VoxelDefinition own;
};

TEST_F(BlockGame, HitsOfThreeLeaveSevenFourAndOneWithThoseCracksAndTheFourthBreaks)
{
    BlockItem* chest = Put(ItemName::chest, 3, 0);
    ASSERT_NE(chest, nullptr);
    // With 10 points and ten crack textures the points left are also the texture's index: 10 - 3 =
    // 7 shows crackTextures[7], then 4 and 1. The fourth hit of 3 finds 1 point left and breaks
    // the chest.
    chest->voxelType = WithResistance(10);
    ASSERT_EQ(Operations().crackTextures.size(), 10u);
    const float hungerBefore = Hunger().GetCurrentHunger();
    const struct
    {
        int left;
        std::string crack;
    } steps[] = {{7, Operations().crackTextures[7]}, {4, Operations().crackTextures[4]}, {1, Operations().crackTextures[1]}};
    for (const auto& step : steps)
    {
        EXPECT_TRUE(chest->HitBlockItem(*world, HitOn(*chest), 3));
        ASSERT_NE(chest->Placeholder(), nullptr);
        EXPECT_EQ(chest->Placeholder()->resistancePointsLeft, step.left);
        auto* indicator = chest->Placeholder()->damageIndicator.Get();
        ASSERT_NE(indicator, nullptr);
        EXPECT_TRUE(indicator->GetGameObject().ActiveSelf());
        EXPECT_EQ(indicator->SharedMaterial()->GetTexture("_MainTex"), step.crack) << step.left;
        EXPECT_EQ(Listed(ItemName::chest), 1u);
    }
    // Hits that merely damage cost no hunger; the break does, so the same starting value is
    // compared again after the fourth hit.
    EXPECT_FLOAT_EQ(Hunger().GetCurrentHunger(), hungerBefore);
    EXPECT_TRUE(chest->HitBlockItem(*world, HitOn(*chest), 3));
    // The broken chest goes at the end of a frame. Without these frames it could be counted beside
    // the chest it dropped.
    Advance(1.0 / 30);
    EXPECT_EQ(Listed(ItemName::chest), 1u) << "only the chest item dropped at its place is listed, lying loose";
    EXPECT_LT(Hunger().GetCurrentHunger(), hungerBefore);

    // A single hit of the whole resistance breaks a block at once.
    BlockItem* other = Put(ItemName::crafting_table, -3, 0);
    other->voxelType = WithResistance(10);
    // The item is destroyed while the game advances, so the raw pointer must not be used
    // afterwards; the weak reference can still be asked whether it is gone.
    Stage::WeakRef<BlockItem> ref(other);
    other->HitBlockItem(*world, HitOn(*other), 10);
    Advance(1.0 / 30);
    EXPECT_FALSE(ref);
}

TEST_F(BlockGame, ABlockLeftAloneForTheDamageDurationIsWholeAgainAndOneHitAgainSoonerIsNot)
{
    BlockItem* table = Put(ItemName::crafting_table, 3, 0);
    ASSERT_NE(table, nullptr);
    // Two hits of 3 must leave the table standing, so its resistance has to be above 6.
    const int whole = table->voxelType->resistancePoints;
    const float duration = world->Content().world.damageDuration;
    table->HitBlockItem(*world, HitOn(*table), 3);
    // One second short of the duration, so the first hit's damage still counts when the second
    // lands: whole - 3 becomes whole - 6.
    Advance(duration - 1.0);
    table->HitBlockItem(*world, HitOn(*table), 3);
    EXPECT_EQ(table->Placeholder()->resistancePointsLeft, whole - 6) << "a hit before the duration keeps the damage";
    // A full duration after the second hit, with 0.2 s more for the frame in which the recovery
    // happens.
    Advance(duration + 0.2);
    EXPECT_EQ(table->Placeholder()->resistancePointsLeft, whole);
    // Recovery hides the crack indicator and keeps the object, which is why it can still be
    // reached here.
    EXPECT_FALSE(table->Placeholder()->damageIndicator->GetGameObject().ActiveSelf());
}

TEST_F(BlockGame, ResistanceZeroIsImmuneWithoutASoundAnd255WithTheImpactSound)
{
    BlockItem* table = Put(ItemName::crafting_table, 3, 0);
    ASSERT_NE(table, nullptr);
    auto* sounds = controller->Sounds();
    for (const int resistance : {0, 255})
    {
        table->voxelType = WithResistance(resistance);
        // The counter runs on through both rounds, so each round looks at the difference: 0 for
        // resistance 0 and 1 for 255.
        const int before = sounds->PlayedCount(sounds->hit);
        // 1000 is more than either value, so a resistance of 255 taken as plain points would be
        // used up by this one hit.
        table->HitBlockItem(*world, HitOn(*table), 1000);
        Advance(1.0 / 30);
        ASSERT_EQ(Listed(ItemName::crafting_table), 1u) << resistance;
        EXPECT_EQ(sounds->PlayedCount(sounds->hit) - before, resistance == 255 ? 1 : 0) << resistance;
    }
}

TEST_F(BlockGame, BreakingAChestDropsTheChestAndEveryFilledSlotAndThePlayerCollectsThem)
{
    // Empties what the player holds, so that the totals in Bag8 at the end come from the drops
    // alone.
    Hold({});
    BlockItem* chest = Put(ItemName::chest, 2, 0);
    ASSERT_NE(chest, nullptr);
    auto& blocks = *ServiceLocator::GetService<World::IBlockItems>();
    blocks.PlayOpenAnimation(chest->GetGameObject()); // the chest's bag is made as it opens
    const std::string bagName = chest->GetComponent<World::ItemData>()->ChestBagName();
    ASSERT_TRUE(bags->Contains(bagName));
    auto& bag = *bags->GetInventory(bagName);
    EXPECT_EQ(bag.SlotCount(), chest->chestSlots);
    // Slots 0 and 4 leave empty ones between them, so the break has to go through the slots and
    // pass over the empty ones, not stop at the first.
    bag.Add(Def(ItemName::cobblestone), 5, 0);
    bag.Add(Def(ItemName::stick), 3, 4);
    // A hit of exactly the full resistance brings the points to 0 and breaks the chest in one
    // call.
    chest->HitBlockItem(*world, HitOn(*chest), chest->voxelType->resistancePoints);
    // Two frames are enough for the drops to appear and too few for the player to have collected
    // them before they are counted.
    Advance(1.0 / 30);
    int voxels = 0;
    for (auto* o : app->Host().Scenes().ActiveScene().Objects())
        if (o->GetComponent<Voxel::FlyingVoxel>()) ++voxels;
    // One flying voxel carries the whole stack: the slot held 5, and all 5 reach the bag later.
    EXPECT_EQ(voxels, 1) << "the cobblestone flies out as a voxel";
    // Sums quantities by name, so comparing the whole map also fails on an unexpected kind. The
    // cobblestone is absent from it because it is in the air as a voxel.
    std::map<std::string, float> lying;
    for (auto* item : WorldItems()) lying[World::ToString(World::ItemNameOf(*item->definition))] += item->quantity;
    EXPECT_EQ(lying, (std::map<std::string, float>{{"chest", 1.0f}, {"stick", 3.0f}}));
    // The drops are made from the slots' contents without taking them out, and the bag outlives
    // its chest.
    EXPECT_EQ(bag.GetInventoryItem(0).quantity, 5) << "the bag itself is left as it was";
    // Time for the loose items and the flying voxel to reach the player, who stands near cell (2,
    // 0).
    Advance(4.0);
    EXPECT_FLOAT_EQ(Bag(Engine::Defines::BagName::Bag8).GetTotalQuantity(ItemName::chest), 1);
    EXPECT_FLOAT_EQ(Bag(Engine::Defines::BagName::Bag8).GetTotalQuantity(ItemName::stick), 3);
    EXPECT_FLOAT_EQ(Bag(Engine::Defines::BagName::Bag8).GetTotalQuantity(ItemName::cobblestone), 5);
}

TEST_F(BlockGame, AChestWithoutItsBagOrWithoutItsIdDropsOnlyItself)
{
    Hold({});
    auto& blocks = *ServiceLocator::GetService<World::IBlockItems>();
    for (const bool opened : {false, true})
    {
        for (auto* item : WorldItems()) Stage::GameObject::Destroy(&item->GetGameObject()); // the last drops
        // Destroy takes effect at the end of a frame. Without this one, the chest dropped in the
        // first round would be counted again in the second.
        Advance(1.0 / 60);
        BlockItem* chest = Put(ItemName::chest, 2, 0);
        ASSERT_NE(chest, nullptr);
        // Read while ItemData still exists: once the component is destroyed, this name is the
        // test's way to the bag.
        const std::string bagName = chest->GetComponent<World::ItemData>()->ChestBagName();
        if (opened)
        {
            // Its bag is made and filled, then the chest loses its id: the bag is no longer its own.
            blocks.PlayOpenAnimation(chest->GetGameObject());
            ASSERT_TRUE(bags->Contains(bagName));
            bags->GetInventory(bagName)->Add(Def(ItemName::stick), 3, 0);
            Stage::GameObject::Destroy(chest->GetComponent<World::ItemData>());
            // The component goes at the end of the frame while the chest object stays, so the
            // lookup below finds nothing on a chest that can still be hit.
            Advance(1.0 / 60);
            ASSERT_EQ(chest->GetComponent<World::ItemData>(), nullptr);
        }
        else
        {
            ASSERT_FALSE(bags->Contains(bagName)) << "a chest never opened has no bag";
        }
        chest->HitBlockItem(*world, HitOn(*chest), chest->voxelType->resistancePoints);
        Advance(1.0 / 30);
        std::map<std::string, float> lying;
        for (auto* item : WorldItems()) lying[World::ToString(World::ItemNameOf(*item->definition))] += item->quantity;
        EXPECT_EQ(lying, (std::map<std::string, float>{{"chest", 1.0f}})) << (opened ? "without its id" : "without its bag");
        if (opened)
        {
            // With no id to lead to it, the bag is neither dropped nor emptied: the 3 sticks stay
            // inside.
            EXPECT_FLOAT_EQ(bags->GetInventory(bagName)->GetTotalQuantity(ItemName::stick), 3);
        }
    }
}

TEST_F(BlockGame, ABlocksMaterialsTakeTheSunlightOfItsCellAndLoseItUnderARoof)
{
    BlockItem* table = Put(ItemName::crafting_table, 2, 0);
    ASSERT_NE(table, nullptr);
    // Gives the effect frames in which to gather the table's materials and write the cell's light
    // into them.
    Advance(2.0 / 60);
    const auto* effect = table->GetComponent<Engine::Components::VoxelLightEffect>();
    ASSERT_NE(effect, nullptr) << "a block item carries the voxel light";
    ASSERT_FALSE(effect->mats.empty());
    // Reads the light half a cell above the item's base. The base lies exactly on the border with
    // the floor below, where rounding could pick the floor's cell.
    const auto lightAt = [&] {
        return Engine::Components::VoxelLightEffect::LightValue(
            world->GetVoxel(table->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f)).light);
    };
    EXPECT_FLOAT_EQ(lightAt(), 1.0f) << "under the open sky";
    // The fallback of -1 makes a material that was never given the value fail the test.
    for (const auto& m : effect->mats) EXPECT_FLOAT_EQ(m->GetFloat("_VoxelLight", -1.0f), 1.0f);

    // Walled in and roofed over with stone: no sunlight reaches its cell.
    for (int x = 1; x <= 3; ++x)
        for (int z = -1; z <= 1; ++z)
            for (int y = Floor + 1; y <= Floor + 2; ++y)
                if (x != 2 || z != 0 || y == Floor + 2) world->SetVoxel({x, y, z}, Type("stone"));
    // The loops fill 17 of the 18 cells in a 3 × 3 × 2 box and leave out (2, Floor + 1, 0), where
    // the table stands. The light then needs frames to be worked out anew and reach the materials.
    Advance(2.0 / 60);
    EXPECT_LT(lightAt(), 1.0f);
    // Compared with the cell's own value, not a fixed number: the materials must have followed the
    // change, however dark the cell became.
    for (const auto& m : effect->mats) EXPECT_FLOAT_EQ(m->GetFloat("_VoxelLight", -1.0f), lightAt());
}

TEST_F(BlockGame, ADropTableEntryOfZeroToTwoDropsZeroOneOrTwoAndTheItemItselfNever)
{
    std::map<int, int> seen; // sticks dropped -> breaks
    // Enough breaks for chance to show each count. If 0, 1 and 2 are equally likely, a given one
    // is missing with a chance of (2/3)^24, about 0.00006.
    for (int i = 0; i < 24; ++i)
    {
        for (auto* item : WorldItems()) Stage::GameObject::Destroy(&item->GetGameObject()); // the last drops
        Advance(1.0 / 60);
        BlockItem* table = Put(ItemName::crafting_table, 3, 0);
        ASSERT_NE(table, nullptr);
        // An entry is an item with its least and greatest count, both included. While the table
        // has an entry, the break gives this drop in place of the item itself.
        table->items = {{Def(ItemName::stick), 0, 2}};
        table->HitBlockItem(*world, HitOn(*table), table->voxelType->resistancePoints);
        // Counted before another frame runs, so no drop can have been collected. The counts are of
        // lying objects, not quantities: two sticks have to lie as two items.
        int sticks = 0, tables = 0;
        for (auto* item : WorldItems())
        {
            if (!item->canPickOnApproach) continue; // the table itself, gone at the end of the frame
            sticks += World::ItemNameOf(*item->definition) == ItemName::stick ? 1 : 0;
            tables += World::ItemNameOf(*item->definition) == ItemName::crafting_table ? 1 : 0;
        }
        EXPECT_EQ(tables, 0);
        ++seen[sticks];
        Advance(1.0 / 60);
    }
    // Three different counts, each within 0 to 2, means that 0, 1 and 2 all came up.
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& [sticks, breaks] : seen) EXPECT_TRUE(sticks >= 0 && sticks <= 2) << sticks;
}

TEST_F(BlockGame, ADoorClosesOnTheSideItOpenedToAndOpensTheOtherWayFromTheOtherSide)
{
    BlockItem* door = Put(ItemName::oak_door, 0, 3);
    ASSERT_NE(door, nullptr);
    auto* a = door->GetComponent<Engine::Components::ItemAnimation>();
    ASSERT_NE(a, nullptr);
    using Engine::Components::ActionItem;
    const struct
    {
        // The door stands at z = 3.5, so 0.5 and 6.5 are both 3 away from it, on opposite sides.
        float playerZ;
        ActionItem opens, closes;
        bool in;
    } sides[] = {{0.5f, ActionItem::OpenIn, ActionItem::CloseFromIn, true},
                 {6.5f, ActionItem::OpenOut, ActionItem::CloseFromOut, false}};
    // PlayOpenAnimation takes just a transform, so a bare object can be moved from side to side
    // while the real player stays put.
    auto* where = app->Host().Scenes().ActiveScene().CreateObject("where the player stands");
    auto* animator = door->GetComponent<Stage::Animator>();
    // Both rounds use the same door and the same call opens or closes it, so the first round has
    // to leave it closed for the second to start with an opening.
    for (const auto& side : sides)
    {
        where->GetTransform().SetPosition({0.5f, Floor + 1.0f, side.playerZ});
        a->PlayOpenAnimation(door->GetTransform(), where->GetTransform());
        EXPECT_TRUE(a->IsOpen);
        EXPECT_EQ(a->IsOpenIn, side.in);
        EXPECT_EQ(a->currentAnimation, side.opens);
        // No frame has run since the call: the animator must already be in the new state when
        // PlayOpenAnimation returns.
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, a->animationNames[side.opens]);
        Advance(0.5);
        a->PlayOpenAnimation(door->GetTransform(), where->GetTransform()); // open: the same use closes it
        EXPECT_FALSE(a->IsOpen);
        EXPECT_EQ(a->currentAnimation, side.closes);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, a->animationNames[side.closes]);
        Advance(0.5);
    }
}

TEST_F(BlockGame, AChestShowsItsScreenOnceItsLidIsUpAndATableItsBagScreenUntilHidden)
{
    // Records what is shown and keeps each screen's hide callback, so the test decides when a
    // screen closes.
    FakePopups popups;
    Register<World::IPopups>(popups);
    BlockItem* chest = Put(ItemName::chest, 2, 0);
    BlockItem* table = Put(ItemName::crafting_table, -2, 0);
    ASSERT_TRUE(chest && table);
    // This starts the lid's animation. The screen comes from the end of that animation, so nothing
    // is shown until time has passed.
    controller->ActiveBlockItem(chest->GetGameObject());
    EXPECT_TRUE(popups.shown.empty()) << "not before the lid is up";
    Advance(1.0);
    const std::string bag = chest->GetComponent<World::ItemData>()->ChestBagName();
    ASSERT_EQ(popups.shown.size(), 1u);
    EXPECT_EQ(popups.shown[0], std::make_pair(std::string("PopupChest"), bag));
    EXPECT_TRUE(bags->Contains(bag));
    // Runs the callback that came with the first screen, as its closing would.
    popups.hides[0]();
    Advance(0.1);
    EXPECT_FALSE(chest->IsOpen()) << "the screen's hiding closes the chest";
    // Long enough for the lid to close. The closing animation must not show the screen a second
    // time.
    Advance(1.0);
    EXPECT_EQ(popups.shown.size(), 1u) << "each opening shows the screen once";

    auto* screen = table->GetComponent<Engine::Components::CmpOpenBag>();
    controller->ActiveBlockItem(table->GetGameObject());
    controller->ActiveBlockItem(table->GetGameObject()); // used again while shown: nothing
    // One for the chest and one for the table: the second use of the table added none.
    ASSERT_EQ(popups.shown.size(), 2u);
    EXPECT_EQ(popups.shown[1], std::make_pair(std::string("PopupBag"), std::string("BagAndCraft9")));
    EXPECT_TRUE(screen->IsActive);
    popups.hides[1]();
    EXPECT_TRUE(screen->IsActive) << "inactive one frame after the screen hides";
    Advance(0.1);
    EXPECT_FALSE(screen->IsActive);
}

TEST_F(BlockGame, AFenceBetweenTwoShowsBothFacingBranchesSavesThemAndLosesOneWhenANeighbourGoes)
{
    Hold({{ItemName::oak_fence, 3}});
    std::vector<Engine::Entities::Fence*> fences;
    for (int x : {2, 3, 4})
    {
        // Each fence is built through the player's own use, from in front of its cell, so
        // neighbours appear one after another as in play.
        StandAt({x + 0.5f, Floor + 1.0f, -2.5f});
        Aim({x, Floor, 0});
        Use();
    }
    for (auto* o : app->Host().Scenes().ActiveScene().Objects())
        if (auto* f = o->GetComponent<Engine::Entities::Fence>()) fences.push_back(f);
    ASSERT_EQ(fences.size(), 3u);
    // The scene's order says nothing about position; after sorting, index 0 is the fence at x = 2
    // and index 2 the one at x = 4.
    std::sort(fences.begin(), fences.end(),
              [](auto* a, auto* b) { return a->GetTransform().Position().x < b->GetTransform().Position().x; });
    // Joins the four texts as left, right, front, back. The fence at x = 2 has a neighbour just at
    // x = 3, its right, which gives "0100"; the middle one has both and gives "1100".
    auto flags = [](const Engine::Entities::Fence& f) { return f.nleft + f.nright + f.nfront + f.nback; };
    EXPECT_EQ(flags(*fences[0]), "0100");
    EXPECT_EQ(flags(*fences[1]), "1100");
    EXPECT_EQ(flags(*fences[2]), "1000");
    EXPECT_TRUE(fences[1]->branchs[static_cast<int>(Engine::Entities::BranchDirection::Left)]->ActiveSelf());
    EXPECT_FALSE(fences[1]->branchs[static_cast<int>(Engine::Entities::BranchDirection::Front)]->ActiveSelf());
    Voxel::SaveMap map;
    // Saving is asked of the BlockItem, and the fence's four keys have to come out of it as "1" or
    // "0".
    fences[1]->GetComponent<BlockItem>()->OnSaveGame(map);
    EXPECT_EQ(map["nleft"], "1");
    EXPECT_EQ(map["nright"], "1");
    EXPECT_EQ(map["nfront"], "0");
    EXPECT_EQ(map["nback"], "0");

    auto* right = fences[2]->GetComponent<BlockItem>();
    Stage::WeakRef<BlockItem> gone(right);
    // One point has to be enough to break a fence for this step to work.
    right->HitBlockItem(*world, HitOn(*right), 1);
    // The break, the chunk's change and the neighbour's new look at its sides all happen in this
    // time. The middle fence keeps its left branch, since the fence at x = 2 still stands: "1100"
    // becomes "1000".
    Advance(0.1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(flags(*fences[1]), "1000") << "the neighbour's breaking changed its chunk";
}

TEST_F(BlockGame, ALoadedFenceShowsExactlyTheBranchesItsSavedKeysSayOne)
{
    BlockItem* fence = Put(ItemName::oak_fence, 3, 0);
    ASSERT_NE(fence, nullptr);
    auto* f = fence->GetComponent<Engine::Entities::Fence>();
    // Covers the four cases a key can be in: "1", "0", another text and absent. Just the exact
    // text "1" shows a branch.
    fence->OnLoadGame({{"nfront", "1"}, {"nback", "0"}, {"nleft", "yes"}}); // nright missing
    using Engine::Entities::BranchDirection;
    // Checked with no frame in between, so the branches come from the keys and not from a look at
    // the neighbours, of which there are none.
    EXPECT_TRUE(f->branchs[static_cast<int>(BranchDirection::Front)]->ActiveSelf());
    EXPECT_FALSE(f->branchs[static_cast<int>(BranchDirection::Back)]->ActiveSelf());
    EXPECT_FALSE(f->branchs[static_cast<int>(BranchDirection::Left)]->ActiveSelf());
    EXPECT_FALSE(f->branchs[static_cast<int>(BranchDirection::Right)]->ActiveSelf());
    // A missing key leaves the text empty; it does not become "0".
    EXPECT_EQ(f->nright, "");
}

TEST_F(BlockGame, APlacedTorchLightsItsCellAndTheChunkAcrossTheFaceItStandsOn)
{
    Hold({{ItemName::torch, 1}});
    world->Clock().SetTimeOfDay(23.0f);
    // The arena's cell x = 0 is the first layer of its chunk; x = -1 is the chunk across the face.
    std::vector<Voxel::ChunkCoord> changed;
    // The listener fills a local vector by reference and is tied to this fixture, so it has to be
    // taken off with RemoveTarget before the test returns.
    world->onChunkChanged.Add(Stage::Delegate<void(const Voxel::ChunkCoord&)>::Make(
        this, &changed, [&](const Voxel::ChunkCoord& c) { changed.push_back(c); }));
    const glm::ivec3 at{0, Floor + 1, 3};
    StandAt({0.5f, Floor + 1.0f, 0.5f});
    Aim({0, Floor, 3});
    Use();
    // The player stays close for three seconds, long enough for a loose torch to have been
    // collected.
    Advance(3.0);
    EXPECT_FLOAT_EQ(Bag(Engine::Defines::BagName::Bag8).GetTotalQuantity(ItemName::torch), 0)
        << "a placed torch is not picked up by walking near it";
    EXPECT_EQ(world->LightSource(at), 15);
    EXPECT_EQ(world->GetVoxelAtCell(at).Point(), 15);
    // Light loses 1 for each cell it travels: 15 in the torch's own cell, 14 one cell further.
    EXPECT_EQ(world->GetVoxelAtCell(at + glm::ivec3(-1, 0, 0)).Point(), 14);
    const Voxel::ChunkCoord mine = Voxel::ChunkOfCell(at), across = Voxel::ChunkOfCell(at + glm::ivec3(-1, 0, 0));
    EXPECT_NE(std::find(changed.begin(), changed.end(), mine), changed.end());
    EXPECT_NE(std::find(changed.begin(), changed.end(), across), changed.end());

    // Light reaches past the face layer too: every chunk it changes is reported, wherever the torch stands.
    changed.clear();
    const glm::ivec3 inside{3, Floor + 1, -3}; // four cells from the face at x = 0
    // Placed without Put, which returns a BlockItem: the object itself is needed here, to destroy
    // it later.
    Stage::GameObject* second = player->Operations().ItemPut(glm::vec3(inside) + glm::vec3(0.5f, 0.0f, 0.5f), *Def(ItemName::torch), false);
    second->GetComponent<Voxel::WorldItem>()->canPickOnApproach = false;
    Advance(0.1);
    // Four cells away, 15 - 4 = 11. The first torch is 7 steps from this cell and would give 8, so
    // the value shows the second torch's light.
    EXPECT_EQ(world->GetVoxelAtCell(glm::ivec3(-1, Floor + 1, -3)).Point(), 11);
    EXPECT_NE(std::find(changed.begin(), changed.end(), Voxel::ChunkOfCell({-1, Floor + 1, -3})), changed.end());
    // Removed before the pick-up below, which takes every torch it finds; otherwise two would end
    // in the bag instead of one.
    Stage::GameObject::Destroy(second);
    Advance(0.1);
    world->onChunkChanged.RemoveTarget(this);

    // Taken back by hand, it takes its light with it.
    for (auto* item : WorldItems())
        if (World::ItemNameOf(*item->definition) == ItemName::torch) item->PickByHand();
    Advance(2.0);
    EXPECT_FLOAT_EQ(Bag(Engine::Defines::BagName::Bag8).GetTotalQuantity(ItemName::torch), 1);
    // Both the source and the light it spread must go, also in the neighbouring chunk.
    EXPECT_EQ(world->LightSource(at), 0);
    EXPECT_EQ(world->GetVoxelAtCell(at + glm::ivec3(-1, 0, 0)).Point(), 0);
}

TEST_F(BlockGame, HittingAPlacedChestWearsItDownAndNeverPullsItToThePlayer)
{
    Hold({});
    BlockItem* chest = Put(ItemName::chest, 0, 2);
    ASSERT_NE(chest, nullptr);
    Aim({0, Floor + 1, 2}, {0, 0, -1});
    // Long enough for at least one hit to land and too short to break the chest.
    HoldHit(0.2);
    const auto* item = chest->GetComponent<Voxel::WorldItem>();
    EXPECT_FALSE(item->IsAttracted());
    ASSERT_NE(chest->Placeholder(), nullptr);
    EXPECT_LT(chest->Placeholder()->resistancePointsLeft, chest->voxelType->resistancePoints);
    // A chest that was being pulled would have reached the bag in this time, so the absence of a
    // pull is checked by its result too.
    Advance(2.0);
    EXPECT_EQ(Listed(ItemName::chest), 1u);
    EXPECT_FLOAT_EQ(Bag(Engine::Defines::BagName::Bag8).GetTotalQuantity(ItemName::chest), 0);
}

TEST_F(BlockGame, BlockItemsAreWhereTheyWereAfterASaveAndAContinue)
{
    BlockItem* chest = Put(ItemName::chest, 2, 0);
    BlockItem* door = Put(ItemName::oak_door, -2, 0);
    BlockItem* fence = Put(ItemName::oak_fence, 0, 3);
    BlockItem* table = Put(ItemName::crafting_table, 0, 4);
    ASSERT_TRUE(chest && door && fence && table);
    // A quarter turn about y takes the forward direction from +z to +x, which is why Forward().x
    // is expected near 1 after loading.
    door->GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Makes the chest's bag, which has to exist before the sticks can be put into it.
    ServiceLocator::GetService<World::IBlockItems>()->PlayOpenAnimation(chest->GetGameObject());
    // Kept as a number because the chest pointer belongs to the game that the restart replaces.
    const std::uint64_t chestId = chest->GetComponent<World::ItemData>()->Id;
    bags->GetInventory(chest->GetComponent<World::ItemData>()->ChestBagName())->Add(Def(ItemName::stick), 7, 2);
    Hold({{ItemName::torch, 1}});
    Aim({1, Floor, -3});
    Use();
    Advance(0.5);
    ASSERT_TRUE(app->SaveAll().ok);

    Start(true);
    // Keyed by name, so a second chest would replace the first and the size would still be 5.
    // Listed is checked further down to catch such a double.
    std::map<std::string, Stage::GameObject*> found;
    for (auto* o : app->Host().Scenes().ActiveScene().Objects())
        if (auto* b = o->GetComponent<BlockItem>())
            found[World::ToString(World::ItemNameOf(*b->item))] = o;
        else if (o->GetComponent<Engine::Entities::Torch>())
            found["torch"] = o;
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found["chest"]->GetTransform().Position(), glm::vec3(2.5f, Floor + 1.0f, 0.5f));
    EXPECT_EQ(found["chest"]->GetComponent<World::ItemData>()->Id, chestId);
    EXPECT_FLOAT_EQ(bags->GetInventory("chest" + std::to_string(chestId))->GetInventoryItem(2).quantity, 7);
    EXPECT_NEAR(found["oak_door"]->GetTransform().Forward().x, 1.0f, 1e-4f);
    // The table was put at (0, 4), directly in front of the fence at (0, 3).
    EXPECT_EQ(found["oak_fence"]->GetComponent<Engine::Entities::Fence>()->nfront, "1") << "the table in front";
    EXPECT_EQ(Listed(ItemName::chest), 1u);
    EXPECT_EQ(Listed(ItemName::oak_door), 1u);
    Advance(0.5);
    // A torch's base lies on the border between two cells; the 0.05 lifts the point clearly into
    // the upper one, where its light is.
    EXPECT_EQ(world->LightSource(Voxel::WorldCell(found["torch"]->GetTransform().Position() + glm::vec3(0, 0.05f, 0))), 15);
    EXPECT_FALSE(found["chest"]->GetComponent<Voxel::WorldItem>()->canPickOnApproach);
}

} // namespace PlayerTests

namespace PlayerTests
{

TEST_F(BlockGame, ADynamicVoxelGoesBackToItsChunkOnlyOnceTheCameraNoLongerSeesIt)
{
    const glm::ivec3 cell{6, Floor, 0};
    const Voxel::ChunkCoord chunk = Voxel::ChunkOfCell(cell);
    const int index = Voxel::IndexOfCell(cell);
    world->SetVoxelDynamic(chunk, index);
    auto dynamic = [&] { return (world->GetVoxelAtCell(cell).flags & Voxel::VoxelFlagDynamic) != 0; };
    ASSERT_TRUE(dynamic());
    auto* o = app->Host().Scenes().ActiveScene().CreateObject("Voxel Placeholder");
    o->GetTransform().SetPosition(glm::vec3(cell) + glm::vec3(0.5f));
    // The holder is made by hand, so it must be given the chunk and index of the voxel it is to
    // put back.
    auto* holder = o->AddComponent<World::VoxelPlaceholder>();
    holder->chunk = chunk;
    holder->voxelIndex = index;
    Aim(cell, {-1, 0, 0});
    // With no delay asked for, being in view is what still holds the voxel back.
    holder->SetCancelDynamic(0.0f);
    Advance(4.0);
    EXPECT_TRUE(dynamic()) << "seen from near by: it stays a free object";
    Aim({-6, Floor + 1, 0}, {1, 0, 0}); // the other way
    // Shorter than the 4 s before it, so the voxel's return comes from the camera's turning away
    // and not from more time passing.
    Advance(2.5);
    EXPECT_FALSE(dynamic());
}

TEST_F(BlockGame, TheDebugProbeShowsTheVoxelWhereItStands)
{
    const glm::ivec3 cell{-3, Floor, -5}; // grass of the arena, in the chunk at (-1, 2, -1)
    auto* o = app->Host().Scenes().ActiveScene().CreateObject("probe");
    o->GetTransform().SetPosition(glm::vec3(cell) + glm::vec3(0.5f));
    o->AddComponent<World::DebugPosition>();
    Advance(3.0 / 60);
    World::DebugPosition* probe = nullptr;
    // Searched for by name, because the first probe creates another object and leaves the
    // component there.
    for (auto* object : app->Host().Scenes().ActiveScene().Objects())
        if (object->name == World::DebugPosition::CubeName) probe = object->GetComponent<World::DebugPosition>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(o->GetComponent<World::DebugPosition>(), nullptr) << "the first probe hands over to the cube";
    EXPECT_EQ(probe->type, "grass_block");
    EXPECT_EQ(probe->chunkPosition, Voxel::ChunkCoord(-1, 2, -1));
    // Positions count from the chunk's own corner. With chunks 16 wide, x = -3 in chunk -1 is -3 +
    // 16 = 13, and z = -5 is 11.
    EXPECT_EQ(glm::ivec3(probe->px, probe->py, probe->pz), glm::ivec3(13, 8, 11));
    EXPECT_TRUE(probe->chunkModified);
    EXPECT_EQ(probe->content, 1);
}

} // namespace PlayerTests
