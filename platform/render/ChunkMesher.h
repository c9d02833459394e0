// Turns a chunk snapshot into vertex lists. A pure function of its inputs, so
// workers run it side by side and tests run it without a GPU.
//  - A face is made only where the neighbour does not hide it (water and
//    glass also hide faces against their own kind).
//  - Each corner gets ambient occlusion from the three cells around it in
//    front of the face, and sun and point light averaged over the open ones
//    of those cells and the cell in front (smooth light).
//  - Neighbouring coplanar faces of the same look are merged (greedily, in
//    rows then in runs of rows) where the merged quad shades exactly as the
//    faces did: along a direction only faces whose corners do not change
//    along it, with the same corners. Flat sunlit ground becomes a few large
//    quads; a wall lit evenly from the side becomes strips.
//  - Quads are split along their brighter diagonal, so occlusion shades
//    evenly.
#pragma once

#include "platform/render/ChunkMesh.h"
#include "platform/render/ChunkSnapshot.h"
#include "platform/render/VoxelLook.h"

namespace Render
{

class ChunkMesher
{
public:
    explicit ChunkMesher(const VoxelLookTable& looks) : _looks(looks) {}

    // Replaces out's contents with the mesh of the snapshot's chunk.
    void Mesh(const ChunkSnapshot& snapshot, ChunkMesh& out) const;

    // The ambient-occlusion level of a corner from its two side cells and the corner cell.
    static int AmbientOcclusion(bool side1, bool side2, bool corner)
    {
        return side1 && side2 ? 0 : 3 - (static_cast<int>(side1) + static_cast<int>(side2) + static_cast<int>(corner));
    }

    static constexpr float WaterSurface = 0.875f;

private:
    const VoxelLookTable& _looks;
};

} // namespace Render
