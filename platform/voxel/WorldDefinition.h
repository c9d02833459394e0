// The world as data: seed, heights, water, clock speed, how far the world is
// kept around the player, and the generator's switches and shape parameters.
// Loaded from content/Voxel/World.json.
#pragma once

#include "platform/voxel/VoxelCell.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace Voxel
{

struct WorldDefinition
{
    std::uint64_t seed = 1;
    int waterLevel = 0;     // below 1: no water
    int minHeight = -48;    // bedrock row; chunks entirely below it stay empty
    int maxHeight = 64;     // chunk layers from minHeight to maxHeight are streamed
    float dayCycleSpeed = 0.02f; // world hours per second of game time
    float startTimeOfDay = 8.0f;
    int visibleDistance = 8;     // in chunks
    bool enableTrees = true;
    bool enableVegetation = true;
    int defaultBiome = -1;
    float damageDuration = 3.0f; // seconds before a damaged voxel is whole again

    // Generator settings.
    VoxelType waterVoxel = AirVoxel;
    VoxelType shoreVoxel = AirVoxel;
    VoxelType bedrockVoxel = AirVoxel;
    VoxelType defaultVoxel = AirVoxel;
    bool paintShore = true;
    bool addOre = true;

    // Column shape: ground = baseHeight + biome offset + fBm(height) * heightAmplitude * biome hill scale.
    float baseHeight = 4.0f;
    float heightAmplitude = 18.0f;
    float heightScale = 96.0f;
    int heightOctaves = 4;
    float moistureScale = 320.0f;
    float temperatureScale = 400.0f;

    glm::vec3 startPosition{8.0f, 0.0f, 8.0f};

    // Values below 1 mean no water.
    int EffectiveWaterLevel() const { return waterLevel < 1 ? -1 : waterLevel; }
};

} // namespace Voxel
