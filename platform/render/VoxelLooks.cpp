/*
 * Derives a voxel's faces, shape and light from its name and appends the resulting look to a
 * table, asking the atlas for its tiles on the way. The short Add runs the three name lookups and
 * hands their results to the long one, which a caller can also use with its own values. IconFaces
 * reuses the same face names for item icons.
 */
#include "platform/render/VoxelLooks.h"

#include <array>
#include <string_view>

namespace Render
{

namespace
{
constexpr std::array<std::string_view, 6> Woods = {"oak", "spruce", "birch", "jungle", "acacia", "dark"};

bool EndsWith(const std::string& s, std::string_view suffix)
{
    // The strict size test keeps the subtraction from wrapping, and means a name that is nothing
    // but the suffix does not match.
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string WoodOf(const std::string& name)
{
    // Only a wood at the very start counts, so "dark_oak_fence" gives "dark", not "oak".
    for (auto w : Woods)
        if (name.rfind(std::string(w) + "_", 0) == 0) return std::string(w);
    return "";
}
} // namespace

VoxelFaces VoxelLooks::FacesOf(const std::string& name)
{
    if (name == "grass_block") return {"grass_top", "grass_side", "dirt"};
    if (name == "dirt_block") return {"dirt", "dirt", "dirt"};
    if (name == "crafting_table") return {"crafting_table_top", "crafting_table_front", "oak_planks"};
    if (name == "furnace") return {"furnace_top", "furnace_front", "furnace_top"};
    if (name == "chest") return {"chest_top", "chest_front", "chest_top"};
    if (EndsWith(name, "_log")) return {name + "_top", name, name + "_top"};
    if (EndsWith(name, "_fence") || EndsWith(name, "_fence_gate"))
    {
        const std::string planks = WoodOf(name) + "_planks";
        return {planks, planks, planks};
    }
    return {name, name, name};
}

VoxelShape VoxelLooks::ShapeOf(const std::string& name)
{
    if (name == "air" || name.empty()) return VoxelShape::None;
    if (name == "water") return VoxelShape::Water;
    if (name == "glass") return VoxelShape::Glass;
    if (EndsWith(name, "_leaves")) return VoxelShape::Leaves;
    // "grass" is matched whole, so "grass_block" falls through to Solid.
    if (name == "grass" || name == "torch" || EndsWith(name, "_sapling") || name == "sapling" ||
        name.rfind("wheat_", 0) == 0 || name.rfind("flower_", 0) == 0)
        return VoxelShape::Cross;
    return VoxelShape::Solid;
}

std::uint8_t VoxelLooks::LightOf(const std::string& name)
{
    if (name == "torch") return 14;
    if (name == "lavar") return 15;
    return 0;
}

std::uint16_t VoxelLooks::Add(VoxelLookTable& table, TextureAtlas& atlas, const std::string& name)
{
    return Add(table, atlas, name, ShapeOf(name), FacesOf(name), LightOf(name));
}

std::uint16_t VoxelLooks::Add(VoxelLookTable& table, TextureAtlas& atlas, const std::string& name, VoxelShape shape,
                              const VoxelFaces& faces, std::uint8_t light)
{
    table.tilesPerRow = TextureAtlas::TilesPerRow;
    // Type 0 is kept for air: the first voxel added to an empty table gets type 1, and Find can
    // return 0 for an unknown name.
    if (table.looks.empty()) table.Add({"air", VoxelShape::None});
    VoxelLook look;
    look.name = name;
    look.shape = shape;
    look.light = light;
    if (shape != VoxelShape::None)
    {
        look.top = atlas.Tile(faces.top);
        look.side = atlas.Tile(faces.side);
        look.bottom = atlas.Tile(faces.bottom);
    }
    return table.Add(std::move(look));
}

bool VoxelLooks::IconFaces(const std::string& name, SpriteAtlas::BlockFaces& out)
{
    static const std::array<std::string_view, 13> cubes = {
        "grass_block", "dirt_block", "cobblestone", "stone", "sand", "gravel", "coal_ore",
        "iron_ore", "diamond_ore", "gold_ore", "lavar", "water", "glass"};
    bool cube = false;
    for (auto c : cubes) cube = cube || name == c;
    // Logs, leaves and planks are matched by suffix so that each wood needs no entry of its own in
    // the list.
    cube = cube || name == "crafting_table" || name == "furnace" || name == "chest" || EndsWith(name, "_log") ||
           EndsWith(name, "_leaves") || EndsWith(name, "_planks");
    if (cube)
    {
        const VoxelFaces f = FacesOf(name);
        const bool station = name == "crafting_table" || name == "furnace" || name == "chest";
        // A station's side tile in the world is its front, so its icon needs another tile for the
        // third face: "furnace" gives furnace_top, furnace_front, furnace_side, while "oak_log"
        // gives oak_log_top, oak_log, oak_log.
        out = {f.top, f.side, station ? (name == "chest" ? "chest_side" : name == "furnace" ? "furnace_side"
                                                                                          : "crafting_table_side")
                                      : f.side,
               ""};
        return true;
    }
    if (name == "torch" || name == "grass" || EndsWith(name, "_sapling") || name == "sapling")
    {
        out = {"", "", "", name};
        return true;
    }
    // A fence without a known wood has no planks tile to name, so it ends at the final false.
    if ((EndsWith(name, "_fence") || EndsWith(name, "_fence_gate")) && !WoodOf(name).empty())
    {
        // Clears whatever the caller's struct held before the two fence fields are set.
        out = {};
        out.fence = WoodOf(name) + "_planks";
        out.gate = EndsWith(name, "_fence_gate");
        return true;
    }
    if (EndsWith(name, "_door"))
    {
        out = {"", "", "", name + "_top"};
        return true;
    }
    return false;
}

} // namespace Render
