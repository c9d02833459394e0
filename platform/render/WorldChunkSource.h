// The voxel world as the renderer sees it: the look of every voxel type from
// its definition (its texture names painted into the atlas), snapshots of a
// chunk with its neighbours' border cells (taken at once, or captured on the
// main thread as shared read-only cells and filled on a meshing worker), and
// which chunks must be remeshed when the world reports a change, a load or a
// drop.
#pragma once

#include "platform/render/IChunkSource.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/VoxelLook.h"

#include <functional>

namespace Voxel
{
class World;
class VoxelDefinitions;
} // namespace Voxel

namespace Render
{

class ChunkMeshQueue;

class WorldChunkSource : public IChunkSource
{
public:
    explicit WorldChunkSource(const Voxel::World& world) : _world(world) {}

    // One look per voxel type, in type order (type 0 is air).
    static void BuildLooks(const Voxel::VoxelDefinitions& definitions, TextureAtlas& atlas, VoxelLookTable& out);

    bool IsReady(const ChunkCoord& coord) const override;
    void Snapshot(const ChunkCoord& coord, ChunkSnapshot& out) const override;
    // Shares the cells of the chunk and its 26 neighbours (no copy: the world copies a shared
    // chunk's cells before it next writes them); the worker builds the snapshot from them.
    SnapshotFill Capture(const ChunkCoord& coord) const override;

    // A change in a chunk (an edit, its light, its arrival) can show in every chunk whose
    // snapshot holds its cells or whose light it reaches: itself and its loaded neighbours.
    void RequestAround(ChunkMeshQueue& queue, const ChunkCoord& coord, bool urgent) const;

private:
    const Voxel::World& _world;
};

} // namespace Render
