// Small worlds for the voxel tests: flat ground at a known height from a
// handful of voxel types, so every expected value can be worked out by hand.
#pragma once

#include "platform/voxel/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VoxelTest
{

inline const char* FlatVoxels = R"({"voxels":[
  {"name":"stone","resistancePoints":4},
  {"name":"dirt_block","resistancePoints":2},
  {"name":"grass_block","resistancePoints":2},
  {"name":"water","content":0,"opacity":2,"isWater":true,"resistancePoints":0},
  {"name":"glass","opacity":0,"resistancePoints":1},
  {"name":"torch","content":0,"opacity":0,"lightEmitted":14,"resistancePoints":1},
  {"name":"oak_log","isLog":true,"tree":"oak","resistancePoints":3},
  {"name":"oak_leaves","isLeave":true,"opacity":1,"tree":"oak","resistancePoints":1},
  {"name":"grass","content":0,"opacity":0,"isVegetation":true,"resistancePoints":1},
  {"name":"bedrock","isBedrock":true,"resistancePoints":255}
]})";

inline const char* FlatTrees = R"({"trees":[{"name":"oak","voxels":[[0,1,0,"oak_log"],[0,2,0,"oak_log"],[0,3,0,"oak_log"],
  [1,3,0,"oak_leaves"],[-1,3,0,"oak_leaves"],[0,4,0,"oak_leaves"]],"dropItems":["oak_sapling"],"randomDropItems":[5]}]})";

inline const char* FlatBiomes = R"({"biomes":[{"name":"flat","voxelTop":"grass_block","voxelDirt":"stone"}]})";

// Ground level 4 everywhere (the top voxel at y = 4), no water, bedrock at -32.
inline std::string FlatWorld(int visibleDistance = 2, int waterLevel = 0)
{
    return R"({"seed":7,"waterLevel":)" + std::to_string(waterLevel) +
           R"(,"minHeight":-32,"maxHeight":31,"visibleDistance":)" + std::to_string(visibleDistance) +
           R"(,"defaultBiome":"flat","waterVoxel":"water","bedrockVoxel":"bedrock","baseHeight":4.5,"heightAmplitude":0})";
}

inline Voxel::WorldContent FlatContent(int visibleDistance = 2, int waterLevel = 0)
{
    Voxel::WorldContent content;
    const bool ok = content.LoadFromText(FlatVoxels, FlatTrees, FlatBiomes, FlatWorld(visibleDistance, waterLevel));
    EXPECT_TRUE(ok);
    return content;
}

// workers: the host's pool, or null to generate inline.
inline std::unique_ptr<Voxel::World> FlatWorldInstance(int visibleDistance = 2, Stage::WorkerPool* workers = nullptr)
{
    return std::make_unique<Voxel::World>(FlatContent(visibleDistance), nullptr, workers);
}

inline Voxel::VoxelType Type(const Voxel::World& world, const char* name) { return world.Definitions().TypeOf(name); }

} // namespace VoxelTest
