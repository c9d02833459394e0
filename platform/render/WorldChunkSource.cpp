/*
 * Feeds chunk meshing from the voxel world. BuildLooks turns the voxel definitions into the look
 * table, while Snapshot and Capture gather the 27 chunks around a coordinate for Fill, which
 * writes the middle chunk and a border one cell thick. Snapshot fills at once; Capture takes
 * shared cells first, so the function it returns can fill later without asking the world.
 * RequestAround queues a chunk and its loaded neighbours for meshing.
 */
#include "platform/render/WorldChunkSource.h"

#include "platform/render/ChunkMeshQueue.h"
#include "platform/voxel/World.h"

#include <algorithm>

namespace Render
{

void WorldChunkSource::BuildLooks(const Voxel::VoxelDefinitions& definitions, TextureAtlas& atlas, VoxelLookTable& out)
{
    // A look's position is its voxel type, so the table starts empty and each definition adds one
    // entry, air included; skipping one would shift the types after it.
    out = {};
    out.tilesPerRow = TextureAtlas::TilesPerRow;
    for (const auto& d : definitions.All())
    {
        VoxelLook look;
        look.name = d.name;
        // Light is held to 0..15 before narrowing: -3 becomes 0 and 20 becomes 15.
        look.light = static_cast<std::uint8_t>(d.lightEmitted < 0 ? 0 : d.lightEmitted > 15 ? 15 : d.lightEmitted);
        // The first match wins. Leaves are tested before opacity, so a see-through leaf block
        // becomes Leaves and not Glass.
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
            // A face without a texture name of its own uses the tile named after the voxel.
            look.top = atlas.Tile(d.textureTop.empty() ? d.name : d.textureTop);
            look.side = atlas.Tile(d.textureSide.empty() ? d.name : d.textureSide);
            look.bottom = atlas.Tile(d.textureBottom.empty() ? d.name : d.textureBottom);
        }
        out.looks.push_back(std::move(look));
    }
    if (out.looks.empty()) out.looks.push_back({"air", VoxelShape::None});
}

bool WorldChunkSource::IsReady(const ChunkCoord& c) const { return _world.FindChunk(c) != nullptr; }

namespace
{
// One of the 27 chunks a snapshot reads: its cells, or none (all air with an even light).
struct Part
{
    const Voxel::ChunkCells* cells = nullptr;
    // Sun light is in the high four bits and point light in the low four, as Fill unpacks them.
    // The default, full sun and no point light, is what an unloaded chunk gets.
    std::uint8_t uniform = Voxel::PackLight(Voxel::MaxLight, 0);
};

// The snapshot of chunk c from its 27 parts, indexed (dx + 1) + (dz + 1) * 3 + (dy + 1) * 9.
void Fill(const ChunkCoord& c, const Part (&parts)[27], ChunkSnapshot& out)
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
                // The middle chunk is part 13; the neighbour at dx = 1 is 2 + 3 + 9 = 14.
                const Part& part = parts[(dx + 1) + (dz + 1) * 3 + (dy + 1) * 9];
                // The part of this neighbour inside the snapshot, in the snapshot's coordinates.
                const int x0 = dx < 0 ? -1 : dx == 0 ? 0 : N, x1 = dx < 0 ? -1 : dx == 0 ? N - 1 : N;
                // An offset of -1 covers the single layer -1, 0 covers 0 to N - 1, and 1 covers
                // the single layer N. A side neighbour thus gives a face of cells, and a corner
                // one gives a single cell.
                const int y0 = dy < 0 ? -1 : dy == 0 ? 0 : N, y1 = dy < 0 ? -1 : dy == 0 ? N - 1 : N;
                const int z0 = dz < 0 ? -1 : dz == 0 ? 0 : N, z1 = dz < 0 ? -1 : dz == 0 ? N - 1 : N;
                if (part.cells == nullptr)
                {
                    const auto sun = static_cast<std::uint8_t>(part.uniform >> 4);
                    const auto point = static_cast<std::uint8_t>(part.uniform & 0x0F);
                    for (int y = y0; y <= y1; ++y)
                        for (int z = z0; z <= z1; ++z)
                        {
                            // Cells along x lie next to each other in the snapshot, so a row is
                            // written in one run of N cells, or of one for a neighbour in x.
                            const int i = ChunkSnapshot::Index(x0, y, z), n = x1 - x0 + 1;
                            std::fill_n(types + i, n, std::uint16_t{0});
                            std::fill_n(suns + i, n, sun);
                            std::fill_n(points + i, n, point);
                        }
                    continue;
                }
                const Voxel::VoxelCell* cells = part.cells->cells.data();
                for (int y = y0; y <= y1; ++y)
                    for (int z = z0; z <= z1; ++z)
                    {
                        const int i = ChunkSnapshot::Index(x0, y, z);
                        // Moves the row into the neighbour's own coordinates: with dx = -1, x = -1
                        // becomes N - 1, its last column; with dx = 1, x = N becomes 0.
                        const Voxel::VoxelCell* src = cells + Voxel::VoxelIndexOf(x0 - dx * N, y - dy * N, z - dz * N);
                        for (int k = 0, n = x1 - x0 + 1; k < n; ++k)
                        {
                            const Voxel::VoxelCell& cell = src[k];
                            // A dynamic voxel is a free object now; its cell is drawn empty.
                            types[i + k] = (cell.flags & Voxel::VoxelFlagDynamic) ? 0 : cell.type;
                            suns[i + k] = static_cast<std::uint8_t>(cell.light >> 4);
                            points[i + k] = static_cast<std::uint8_t>(cell.light & 0x0F);
                        }
                    }
            }
}
} // namespace

void WorldChunkSource::Snapshot(const ChunkCoord& c, ChunkSnapshot& out) const
{
    // Parts of unloaded chunks keep their defaults. The others borrow the world's cells only until
    // Fill returns, so nothing is shared here.
    Part parts[27];
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                if (const Voxel::Chunk* chunk = _world.FindChunk(c + glm::ivec3(dx, dy, dz)))
                    parts[(dx + 1) + (dz + 1) * 3 + (dy + 1) * 9] = {chunk->Storage(), chunk->UniformLight()};
    Fill(c, parts, out);
}

SnapshotFill WorldChunkSource::Capture(const ChunkCoord& c) const
{
    struct Shared
    {
        // Owning references keep the cells alive until the fill has run, even if the world drops
        // the chunk meanwhile.
        std::shared_ptr<const Voxel::ChunkCells> cells[27];
        std::uint8_t uniform[27];
    };
    auto shared = std::make_shared<Shared>();
    for (int k = 0; k < 27; ++k)
    {
        // Undoes the part index: k = 14 gives dx = 1, dz = 0, dy = 0.
        const int dx = k % 3 - 1, dz = (k / 3) % 3 - 1, dy = k / 9 - 1;
        const Voxel::Chunk* chunk = _world.FindChunk(c + glm::ivec3(dx, dy, dz));
        shared->cells[k] = chunk ? chunk->Share() : nullptr;
        shared->uniform[k] = chunk ? chunk->UniformLight() : Voxel::PackLight(Voxel::MaxLight, 0);
    }
    // The closure holds the shared block, so the raw pointers put into parts stay valid throughout
    // Fill.
    return [c, shared](ChunkSnapshot& out) {
        Part parts[27];
        for (int k = 0; k < 27; ++k) parts[k] = {shared->cells[k].get(), shared->uniform[k]};
        Fill(c, parts, out);
    };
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
