/*
 * Loads world content, once through Load and otherwise from small JSON texts, and checks what the
 * loader keeps, replaces and refuses. LoadFromText takes the voxel, tree, biome and world texts in
 * that order, and the later ones refer to voxels of the first by name. An unknown name or a number
 * out of range is logged and the load still succeeds, but broken JSON or a tree voxel with a
 * wrongly typed field fails the whole load.
 */
#include "platform/stage/core/Log.h"
#include "platform/voxel/WorldContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Voxel;

TEST(WorldContent, GameContentLoadsWithItemNamesTreesAndBiomes)
{
    // The capture must exist before the load, or the warnings it counts would be missed.
    Stage::LogCapture log;
    auto content = WorldContent::Load();
    ASSERT_TRUE(content);
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "voxel:"), 0u);
    for (const char* name : {"grass_block", "dirt_block", "cobblestone", "stone", "sand", "gravel", "coal_ore",
                             "iron_ore", "diamond_ore", "gold_ore", "lavar", "water", "oak_log", "oak_leaves",
                             "crafting_table", "furnace", "chest", "oak_planks", "glass", "torch", "oak_sapling",
                             "wheat_stage_0"})
        EXPECT_NE(content->voxels.FindByName(name), nullptr) << name;
    EXPECT_EQ(content->voxels.FindByName("no_such_voxel"), nullptr);
    ASSERT_EQ(content->trees.size(), 6u);
    for (const auto& tree : content->trees)
    {
        EXPECT_FALSE(tree.voxels.empty()) << tree.name;
        EXPECT_EQ(tree.dropItems.size(), tree.randomDropItems.size());
        EXPECT_EQ(tree.dropItems.front(), tree.name + "_sapling");
        for (const auto& v : tree.voxels)
        {
            // Offsets count from the ground cell the tree is put on, so the lowest voxel has y = 1
            // and nothing replaces the ground.
            EXPECT_LE(std::abs(v.offset.x), TreeModel::MaxReach) << tree.name;
            EXPECT_LE(std::abs(v.offset.z), TreeModel::MaxReach) << tree.name;
            EXPECT_GE(v.offset.y, 1) << tree.name;
            EXPECT_LE(v.offset.y, TreeModel::MaxHeight) << tree.name;
        }
    }
    // A log knows its tree model, so a loaded tree voxel registers with it.
    EXPECT_EQ(content->voxels.FindByName("spruce_log")->tree, content->TreeIndex("spruce"));
    EXPECT_TRUE(content->voxels.FindByName("birch_leaves")->isLeave);
    EXPECT_GE(content->biomes.size(), 6u);
    EXPECT_GE(content->world.defaultBiome, 0);
    EXPECT_NE(content->world.waterVoxel, AirVoxel);
}

TEST(WorldContent, UnknownNamesAreLoggedAndReadAsNone)
{
    Stage::LogCapture log;
    WorldContent content;
    ASSERT_TRUE(content.LoadFromText(R"({"voxels":[{"name":"stone"}]})", R"({"trees":[]})",
                                     R"({"biomes":[{"name":"b","voxelTop":"marble","voxelDirt":"stone"}]})",
                                     R"({"defaultBiome":"b"})"));
    // No voxel is called marble, so the biome's top reads as air, while its other name still
    // resolves.
    EXPECT_EQ(content.biomes[0].voxelTop, AirVoxel);
    EXPECT_EQ(content.biomes[0].voxelDirt, content.voxels.TypeOf("stone"));
    EXPECT_TRUE(log.Contains("marble"));
}

// Each number here is valid JSON but does not fit its member. The first tree voxel is dropped for
// its x of 1e30 and the second kept, which leaves one; a seed of -5 counts as out of range too.
TEST(WorldContent, ANumberItsMemberCannotHoldKeepsTheDefaultOrSkipsTheTreeVoxel)
{
    Stage::LogCapture log;
    WorldContent content;
    ASSERT_TRUE(content.LoadFromText(
        R"({"voxels":[{"name":"stone","resistancePoints":1e30,"opacity":-1e300}]})",
        R"({"trees":[{"name":"t","voxels":[[1e30,1,0,"stone"],[0,1,0,"stone"]]}]})", "{}",
        R"({"waterLevel":9e18,"visibleDistance":-1e20,"seed":-5})"));
    const auto& stone = content.voxels.Get(content.voxels.TypeOf("stone"));
    EXPECT_EQ(stone.resistancePoints, 1);
    EXPECT_EQ(stone.opacity, 15);
    ASSERT_EQ(content.trees.size(), 1u);
    ASSERT_EQ(content.trees[0].voxels.size(), 1u);
    EXPECT_EQ(content.trees[0].voxels[0].offset, glm::ivec3(0, 1, 0));
    // The expected values come from a default-built definition, so the test needs no change when a
    // default does.
    const WorldDefinition defaults;
    EXPECT_EQ(content.world.waterLevel, defaults.waterLevel);
    EXPECT_EQ(content.world.visibleDistance, defaults.visibleDistance);
    EXPECT_EQ(content.world.seed, defaults.seed);
    EXPECT_TRUE(log.Contains("out of range"));
}

// The equality checks two things: no voxel of the crown passes the limit, and at least one reaches
// it.
TEST(WorldContent, AShapedTreeStaysWithinItsReach)
{
    WorldContent content;
    ASSERT_TRUE(content.LoadFromText(R"({"voxels":[{"name":"log"},{"name":"leaf"}]})",
                                     R"({"trees":[{"name":"t","log":"log","leaves":"leaf","crown":"round",
                                        "trunkWidth":2,"crownRadius":5}]})",
                                     "{}", "{}"));
    ASSERT_EQ(content.trees.size(), 1u);
    int widest = 0;
    for (const auto& v : content.trees[0].voxels)
        widest = std::max({widest, std::abs(v.offset.x), std::abs(v.offset.z)});
    EXPECT_EQ(widest, TreeModel::MaxReach);
}

TEST(WorldContent, MalformedTextIsRefused)
{
    Stage::LogCapture log;
    WorldContent content;
    EXPECT_FALSE(content.LoadFromText("{", "{}", "{}", "{}"));
    // A second object is used, so this refusal cannot come from what the first failed load left
    // behind.
    WorldContent wrongKind;
    EXPECT_FALSE(wrongKind.LoadFromText(R"({"voxels":[]})", R"({"trees":[{"name":"t","voxels":[[0,"x",0,"a"]]}]})",
                                        "{}", "{}"));
}
