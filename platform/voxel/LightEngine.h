// Light as two 4-bit levels per cell: sunlight, which falls straight down
// the sky columns at full strength and spreads sideways losing one level per
// cell, and point light from emitting voxels, which spreads the same way.
// A cell's opacity is taken off on top of the step loss. The engine relights
// a box of chunks exactly, treating whatever lies outside the box as fixed
// sources; it keeps its scratch buffers, so one engine belongs to one thread.
#pragma once

#include "platform/voxel/Chunk.h"
#include "platform/voxel/VoxelDefinitions.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Voxel
{

using FindChunk = std::function<Chunk*(const ChunkCoord&)>;

class LightEngine
{
public:
    explicit LightEngine(const VoxelDefinitions& definitions) : _definitions(&definitions) {}

    // One chunk with nothing around it: sky enters through its sky columns.
    void LightChunkAlone(Chunk& chunk);
    // Recomputes every cell of the loaded chunks in the box [min, max]. Light entering from
    // loaded chunks around the box is kept as it is; the sky enters from above where the
    // chunk above is missing and the top chunk's column is open to the sky.
    void Relight(const ChunkCoord& min, const ChunkCoord& max, const FindChunk& find);
    // Lets light cross the six faces between a chunk and its loaded neighbours, only ever
    // raising levels, within the chunk and those neighbours.
    void Seam(Chunk& chunk, const FindChunk& find);
    // After one cell's type changed (the cell holds its new type and still its old light):
    // takes away the light that came through or from the cell and lets the light around,
    // and the cell's own, flow back in. Works across loaded chunks; missing ones stop light.
    // With changed, the coordinates of every chunk whose light changed are appended (once each).
    void UpdateCell(const glm::ivec3& cell, const FindChunk& find, std::vector<ChunkCoord>* changed = nullptr);
    // Light of objects standing in cells (a torch that is a scene object), by cell; the
    // owner keeps the map and calls UpdateCell when an entry changes.
    void SetObjectLights(const std::unordered_map<std::uint64_t, std::pair<glm::ivec3, int>>* lights)
    {
        _objectLights = lights;
    }

private:
    void Prepare(int nx, int ny, int nz);
    void RefreshEmission();
    void Propagate(std::vector<std::uint8_t>& level, bool sun);

    const VoxelDefinitions* _definitions;
    int _px = 0, _py = 0, _pz = 0;
    std::vector<std::uint8_t> _opacity; // 255: outside the box or not loaded, never written
    std::vector<std::uint8_t> _sun;
    std::vector<std::uint8_t> _point;
    std::vector<std::uint32_t> _queue;
    std::vector<std::uint16_t> _receivers; // cells of a chunk lit alone that may take sunlight sideways
    std::vector<std::uint8_t> _emission; // per value of a cell's type
    std::size_t _emissionTypes = 0;      // the definitions it was made from
    const std::unordered_map<std::uint64_t, std::pair<glm::ivec3, int>>* _objectLights = nullptr;
    int ObjectLight(const glm::ivec3& cell) const;
};

} // namespace Voxel
