#include "platform/render/WorldChunkSource.h"

#include "platform/render/ChunkMeshQueue.h"
#include "platform/voxel/World.h"

namespace Render
{

void WorldChunkSource::BuildLooks(const Voxel::VoxelDefinitions& definitions, TextureAtlas& atlas, VoxelLookTable& out)
{
    out = {};
    out.tilesPerRow = TextureAtlas::TilesPerRow;
    for (const auto& d : definitions.All())
    {
        VoxelLook look;
        look.name = d.name;
        look.light = static_cast<std::uint8_t>(d.lightEmitted < 0 ? 0 : d.lightEmitted > 15 ? 15 : d.lightEmitted);
        if (d.index == Voxel::AirVoxel || d.name.empty() || d.name == "air")
            look.shape = VoxelShape::None;
        else if (d.isWater || d.shape == Voxel::VoxelShape::Liquid)
            look.shape = d.isWater ? VoxelShape::Water : VoxelShape::Solid; // lava glows as a solid surface
        else if (d.shape == Voxel::VoxelShape::Cross)
            look.shape = VoxelShape::Cross;
        else if (d.isLeave)
            look.shape = VoxelShape::Leaves;
        else if (d.opacity < Voxel::FullOpacity)
            look.shape = VoxelShape::Glass;
        else
            look.shape = VoxelShape::Solid;
        if (look.shape != VoxelShape::None)
        {
            look.top = atlas.Tile(d.textureTop.empty() ? d.name : d.textureTop);
            look.side = atlas.Tile(d.textureSide.empty() ? d.name : d.textureSide);
            look.bottom = atlas.Tile(d.textureBottom.empty() ? d.name : d.textureBottom);
        }
        out.looks.push_back(std::move(look));
    }
    if (out.looks.empty()) out.looks.push_back({"air", VoxelShape::None});
}

bool WorldChunkSource::IsReady(const ChunkCoord& c) const { return _world.FindChunk(c) != nullptr; }

void WorldChunkSource::Snapshot(const ChunkCoord& c, ChunkSnapshot& out) const
{
    out.coord = c;
    std::uint16_t* types = out.Types();
    std::uint8_t* suns = out.Suns();
    std::uint8_t* points = out.Points();
    constexpr int N = ChunkSnapshot::Size;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const Voxel::Chunk* chunk = _world.FindChunk(c + glm::ivec3(dx, dy, dz));
                // The part of this neighbour inside the snapshot, in the snapshot's coordinates.
                const int x0 = dx < 0 ? -1 : dx == 0 ? 0 : N, x1 = dx < 0 ? -1 : dx == 0 ? N - 1 : N;
                const int y0 = dy < 0 ? -1 : dy == 0 ? 0 : N, y1 = dy < 0 ? -1 : dy == 0 ? N - 1 : N;
                const int z0 = dz < 0 ? -1 : dz == 0 ? 0 : N, z1 = dz < 0 ? -1 : dz == 0 ? N - 1 : N;
                const Voxel::VoxelCell* cells = chunk ? chunk->CellsIfAny() : nullptr;
                const std::uint8_t uniform = chunk ? chunk->UniformLight() : Voxel::PackLight(Voxel::MaxLight, 0);
                for (int y = y0; y <= y1; ++y)
                    for (int z = z0; z <= z1; ++z)
                        for (int x = x0; x <= x1; ++x)
                        {
                            const int i = ChunkSnapshot::Index(x, y, z);
                            if (cells == nullptr)
                            {
                                types[i] = 0;
                                suns[i] = static_cast<std::uint8_t>(uniform >> 4);
                                points[i] = static_cast<std::uint8_t>(uniform & 0x0F);
                                continue;
                            }
                            const Voxel::VoxelCell& cell =
                                cells[Voxel::VoxelIndexOf(x - dx * N, y - dy * N, z - dz * N)];
                            // A dynamic voxel is a free object now; its cell is drawn empty.
                            types[i] = (cell.flags & Voxel::VoxelFlagDynamic) ? 0 : cell.type;
                            suns[i] = static_cast<std::uint8_t>(cell.light >> 4);
                            points[i] = static_cast<std::uint8_t>(cell.light & 0x0F);
                        }
            }
}

void WorldChunkSource::RequestAround(ChunkMeshQueue& queue, const ChunkCoord& c, bool urgent) const
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const ChunkCoord n = c + glm::ivec3(dx, dy, dz);
                if (IsReady(n)) queue.Request(n, urgent);
            }
}

} // namespace Render
