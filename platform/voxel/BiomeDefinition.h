// A biome: the voxels its surface and underground are drawn from, its ores,
// trees and vegetation, and the zone of the moisture/temperature plane where
// it grows. The painter reads every field; the engine's column step reads the
// zone.
#pragma once

#include "platform/voxel/VoxelCell.h"

#include <string>
#include <vector>

namespace Voxel
{

struct BiomeSurfaceVoxel
{
    VoxelType voxelDefinition = AirVoxel;
    float probability = 0.0f;
};

struct BiomeUndergroundVoxel
{
    VoxelType voxelDefinition = AirVoxel;
    float probability = 0.0f;
    int altitudeMin = 0; // 0 = no lower bound
    int altitudeMax = 0; // 0 = no upper bound
};

struct BiomeOre
{
    VoxelType ore = AirVoxel;
    float probabilityMin = 0.0f;
    float probabilityMax = 0.0f;
    int depthMin = 0;
    int depthMax = 0;
    int veinMinSize = 1;
    int veinMaxSize = 1;
    int veinsCountMin = 0;
    int veinsCountMax = 0;
};

struct BiomeTree
{
    int tree = -1; // tree model index
    float probability = 0.0f;
};

struct BiomeVegetation
{
    VoxelType voxelDefinition = AirVoxel;
    float probability = 0.0f;
};

struct BiomeDefinition
{
    int index = -1;
    std::string name;
    VoxelType voxelTop = AirVoxel;
    std::vector<BiomeSurfaceVoxel> voxelTopAdditional;
    VoxelType voxelDirt = AirVoxel;
    std::vector<BiomeUndergroundVoxel> voxelDirtAdditional;
    std::vector<BiomeOre> ores;
    float treeDensity = 0.0f;
    std::vector<BiomeTree> trees;
    float vegetationDensity = 0.0f;
    std::vector<BiomeVegetation> vegetation;
    // Zone: where on the (moisture, temperature) plane the biome is chosen, both in [0, 1].
    float moistureMin = 0.0f;
    float moistureMax = 1.0f;
    float temperatureMin = 0.0f;
    float temperatureMax = 1.0f;
    // Ground shape of the biome: added to the world's base height, and a scale of the hills.
    float heightOffset = 0.0f;
    float hillScale = 1.0f;
};

} // namespace Voxel
