/*
 * Turns four JSON texts into the voxel table, tree models, biomes and world settings, replacing
 * names with indices on the way. Load fetches the texts, LoadFromText parses them all before
 * anything is stored, and Read fills the members in a fixed order, since trees name voxel types
 * and biomes and the world settings name what was read before them. The small readers at the top
 * turn a missing or wrongly typed value into a fallback, so most slips in the content cost one
 * setting and not the whole load.
 */
#include "platform/voxel/WorldContent.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Voxel
{
namespace
{

// A value of another kind, such as a number where text is expected, reads as the fallback without
// a log line.
std::string Str(const Stage::Json& j, const char* key, const std::string& fallback = {})
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A number of the member's type; anything else, or a number the type cannot hold, is the fallback.
template <class T> T Num(const Stage::Json& j, const char* key, T fallback)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    try
    {
        // Only out_of_range is handled here. An exception of another type travels up to the catch
        // in LoadFromText and fails the whole load.
        return Stage::JsonGet<T>(*it);
    }
    catch (const Stage::Json::out_of_range&)
    {
        Stage::Log::Warning(std::string("voxel: \"") + key + "\" is out of range; default kept");
        return fallback;
    }
}

bool Flag(const Stage::Json& j, const char* key, bool fallback = false)
{
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

const Stage::Json& Array(const Stage::Json& j, const char* key)
{
    // The result is a reference, so a missing or wrongly typed array needs an object that outlives
    // the call. Loops over this shared empty array simply run zero times. In the found case the
    // reference points into j, which must stay alive while it is used.
    static const Stage::Json empty = Stage::Json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

// A voxel type named in a file; "" is none, an unknown name is logged.
VoxelType TypeNamed(const VoxelDefinitions& table, const std::string& name, std::string_view where)
{
    if (name.empty()) return AirVoxel;
    const auto* d = table.FindByName(name);
    if (!d)
    {
        Stage::Log::Warning("voxel: unknown voxel type \"" + name + "\" in " + std::string(where));
        return AirVoxel;
    }
    return d->index;
}

// The clamp comes before the narrowing cast: 300 gives 15, whereas casting first would wrap it to
// 44.
std::uint8_t Clamp15(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 15)); }

// An unrecognised shape name reads as a cube, with no log line.
VoxelShape ShapeNamed(const std::string& s)
{
    if (s == "cross") return VoxelShape::Cross;
    if (s == "liquid") return VoxelShape::Liquid;
    return VoxelShape::Cube;
}

// Expands a tree model's shape description into voxels: a trunk, then a crown.
void BuildTreeShape(TreeModel& model, const Stage::Json& j, VoxelType log, VoxelType leaves)
{
    // The crown reaches at most two cells above the trunk (the tip of a cone at trunk + 2), so
    // holding the trunk to MaxHeight - 2 keeps the tip inside the model.
    const int trunk = std::clamp(Num<int>(j, "trunkHeight", 5), 1, TreeModel::MaxHeight - 2);
    const std::string crown = Str(j, "crown", "round");
    const int radius = std::clamp(Num<int>(j, "crownRadius", 2), 0, TreeModel::MaxReach);
    // Only 1 and 2 are supported; another width, such as 3, reads as 1.
    const int thick = Num<int>(j, "trunkWidth", 1) == 2 ? 2 : 1;
    // The trunk starts at y = 1 and a wide one grows towards +x and +z, so offset (0, 0) is its
    // low corner and not its centre.
    for (int y = 1; y <= trunk; ++y)
        for (int dx = 0; dx < thick; ++dx)
            for (int dz = 0; dz < thick; ++dz) model.voxels.push_back({{dx, y, dz}, log});
    // A wide trunk with a wide crown would reach past the model's bounds; those leaves are left out.
    auto leaf = [&](int x, int y, int z) {
        if (y > TreeModel::MaxHeight || std::abs(x) > TreeModel::MaxReach || std::abs(z) > TreeModel::MaxReach)
            return;
        const glm::ivec3 p{x, y, z};
        // The first voxel placed in a cell keeps it. As the trunk is built before the crown,
        // leaves cannot replace logs, and overlapping crown layers add no duplicates.
        for (const auto& v : model.voxels)
            if (v.offset == p) return;
        model.voxels.push_back({p, leaves});
    };
    const int top = trunk + 1;
    if (crown == "cone")
    {
        // Spruce: rings narrowing upwards from a third of the trunk, a tip above.
        const int start = std::max(2, trunk / 3);
        for (int y = start; y <= top; ++y)
        {
            // The radius shrinks linearly from start to top, and every second ring is one
            // narrower, which gives a stepped outline. Trunk 5 and radius 2 give start 2 and top
            // 6, and rr for y = 2 to 6 is 2, 1, 1, 1, 0. The inner max(1, ...) guards the division
            // when the trunk is 1 high and start equals top.
            const int r = std::max(0, radius - (y - start) * radius / std::max(1, top - start)) + ((y - start) % 2 == 0 ? 0 : -1);
            // The alternating -1 can bring r down to -1. The floor leaves at least a ring of 1
            // around the trunk and a single cell at the top layer.
            const int rr = std::max(y == top ? 0 : 1, r);
            // The limit on |dx| + |dz| trims the square's corners once rr is 2 or more: at 2 it
            // drops the four cells where the sum is 4, while at 1 the full 3 x 3 stays.
            for (int dx = -rr; dx <= rr; ++dx)
                for (int dz = -rr; dz <= rr; ++dz)
                    if (std::abs(dx) + std::abs(dz) <= rr + 1 && !(dx == 0 && dz == 0 && y <= trunk)) leaf(dx, y, dz);
        }
        leaf(0, top + 1, 0);
    }
    else if (crown == "flat")
    {
        // Acacia: a wide flat crown on top of the trunk.
        for (int y = top - 1; y <= top; ++y)
        {
            // The wider layer surrounds the topmost trunk voxel and the narrower one covers it:
            // radius 3 gives 3 at y = trunk and 2 at trunk + 1. With radius 0 the upper loop runs
            // from 1 to -1, so no leaf is placed at all.
            const int r = y == top ? radius - 1 : radius;
            for (int dx = -r; dx <= r; ++dx)
                for (int dz = -r; dz <= r; ++dz)
                    if (std::abs(dx) + std::abs(dz) <= r + 1 && !(dx == 0 && dz == 0 && y <= trunk)) leaf(dx, y, dz);
        }
    }
    else
    {
        // Round: two wide layers below the top of the trunk, two narrow ones above.
        for (int y = trunk - 2; y <= top; ++y)
        {
            // With the defaults (trunk 5, radius 2, width 1) the layers y = 3 and 4 have radius 2
            // and y = 5 and 6 have radius 1. That places 20, 20, 4 and 5 leaves.
            const int r = y >= trunk ? std::max(1, radius - 1) : radius;
            // Adding thick to the upper bound makes each layer 2r + thick cells wide, which keeps
            // the crown centred on a wide trunk too.
            for (int dx = -r; dx < r + thick; ++dx)
                for (int dz = -r; dz < r + thick; ++dz)
                {
                    const bool corner = (dx == -r || dx == r + thick - 1) && (dz == -r || dz == r + thick - 1);
                    const bool trunkCell = dx >= 0 && dx < thick && dz >= 0 && dz < thick && y <= trunk;
                    // The y >= 2 test matters for short trunks, where trunk - 2 is at or below the
                    // ground: a trunk of 1 starts the loop at y = -1 but gets leaves only at y =
                    // 2.
                    if (!corner && !trunkCell && y >= 2) leaf(dx, y, dz);
                }
        }
    }
}

} // namespace

// One missing text ends the load. The content is built in a local object, so a failed load hands
// nothing half filled to the caller.
std::optional<WorldContent> WorldContent::Load()
{
    // The order must match the parameters of LoadFromText, as the texts are passed on by position.
    const char* paths[] = {"Voxel/Voxels", "Voxel/Trees", "Voxel/Biomes", "Voxel/World"};
    std::string texts[4];
    for (int i = 0; i < 4; ++i)
    {
        auto text = Stage::Resources::LoadText(paths[i]);
        if (!text)
        {
            Stage::Log::Error(std::string("voxel: missing content ") + paths[i]);
            return std::nullopt;
        }
        texts[i] = std::move(*text);
    }
    WorldContent content;
    if (!content.LoadFromText(texts[0], texts[1], texts[2], texts[3])) return std::nullopt;
    return content;
}

// The tables are appended to, not cleared, so call it on a fresh object. When Read throws, the
// entries read up to then remain; use the object only after true.
bool WorldContent::LoadFromText(std::string_view voxelsText, std::string_view treesText,
                                std::string_view biomesText, std::string_view worldText)
{
    auto vj = Stage::ParseJson(voxelsText, "Voxel/Voxels");
    auto tj = Stage::ParseJson(treesText, "Voxel/Trees");
    auto bj = Stage::ParseJson(biomesText, "Voxel/Biomes");
    auto wj = Stage::ParseJson(worldText, "Voxel/World");
    // The root of each text must be an object. This test runs before Read, so a text that fails it
    // leaves the members untouched.
    if (!vj || !tj || !bj || !wj || !vj->is_object() || !tj->is_object() || !bj->is_object() || !wj->is_object())
    {
        Stage::Log::Error("voxel: world content is not usable");
        return false;
    }
    try
    {
        // Most wrong kinds are absorbed by the small readers. What can still throw are the direct
        // conversions, such as a text among the three numbers of startPosition.
        Read(*vj, *tj, *bj, *wj);
    }
    catch (const std::exception& e)
    {
        Stage::Log::Error(std::string("voxel: world content has a value of the wrong kind: ") + e.what());
        return false;
    }
    return true;
}

void WorldContent::Read(const Stage::Json& vjson, const Stage::Json& tjson, const Stage::Json& bjson,
                        const Stage::Json& wjson)
{
    const auto* vj = &vjson;
    const auto* tj = &tjson;
    const auto* bj = &bjson;
    const auto* wj = &wjson;

    // Voxel types first: everything else names them. Tree references resolve after the trees.
    std::vector<std::pair<VoxelType, std::string>> treeRefs;
    for (const auto& v : Array(*vj, "voxels"))
    {
        if (!v.is_object()) continue;
        VoxelDefinition d;
        d.name = Str(v, "name");
        // An empty name could not be referred to anyway, since TypeNamed reads it as none.
        if (d.name.empty() || d.name == "air")
        {
            Stage::Log::Warning("voxel: a voxel type without a usable name is skipped");
            continue;
        }
        // Face textures fall back in two steps: the face's own key, then "texture", then the
        // voxel's name. A type "grass" with only textureTop set to "turf" gets "turf" on top and
        // "grass" on the sides and bottom.
        const std::string all = Str(v, "texture", d.name);
        d.textureTop = Str(v, "textureTop", all);
        d.textureSide = Str(v, "textureSide", all);
        d.textureBottom = Str(v, "textureBottom", all);
        d.shape = ShapeNamed(Str(v, "shape", "cube"));
        d.resistancePoints = std::clamp(Num<int>(v, "resistancePoints", 1), 0, 255);
        d.content = Num<int>(v, "content", 1) == 1 ? 1 : 0;
        // Needs content to be set first: without a value in the file, a type with content 1 is
        // fully opaque at 15 and one with content 0 lets light through at 0.
        d.opacity = Clamp15(Num<int>(v, "opacity", d.content ? 15 : 0));
        d.lightEmitted = Clamp15(Num<int>(v, "lightEmitted", 0));
        d.isWater = Flag(v, "isWater");
        d.isShore = Flag(v, "isShore");
        d.isBedrock = Flag(v, "isBedrock");
        d.isVegetation = Flag(v, "isVegetation");
        d.isLog = Flag(v, "isLog");
        d.isLeave = Flag(v, "isLeave");
        // Logs and leaves count as tree parts by default, so both flags must be read first; an
        // explicit isTree in the file overrides that.
        d.isTree = Flag(v, "isTree", d.isLog || d.isLeave);
        d.collectable = Flag(v, "collectable", true);
        d.dropItem = Str(v, "dropItem");
        const auto tree = Str(v, "tree");
        const auto type = voxels.Register(std::move(d));
        // The tree models are not read yet, so the name is kept beside the type's index and
        // resolved after the tree loop.
        if (!tree.empty()) treeRefs.emplace_back(type, tree);
    }

    for (const auto& t : Array(*tj, "trees"))
    {
        if (!t.is_object()) continue;
        TreeModel model;
        // The index equals the model's place in trees, and FindTree uses it as a subscript.
        // Nothing between here and the push_back may skip the entry or add another model.
        model.index = static_cast<int>(trees.size());
        model.name = Str(t, "name");
        const auto log = TypeNamed(voxels, Str(t, "log"), "tree " + model.name);
        const auto leaves = TypeNamed(voxels, Str(t, "leaves"), "tree " + model.name);
        // The key's presence alone decides: a tree with "voxels" is never generated from trunk and
        // crown settings, even when the list is empty or not an array.
        if (t.contains("voxels"))
        {
            for (const auto& v : Array(t, "voxels"))
            {
                // An entry is [x, y, z, "voxel name"]; one of another form is skipped without a
                // log line.
                if (!v.is_array() || v.size() != 4 || !v[3].is_string()) continue;
                // An offset too large for a number reads as out of reach; other kinds fail as before.
                const auto offset = [&](std::size_t i) {
                    try
                    {
                        return Stage::JsonGet<int>(v[i]);
                    }
                    catch (const Stage::Json::out_of_range&)
                    {
                        return INT32_MIN;
                    }
                };
                const glm::ivec3 o{offset(0), offset(1), offset(2)};
                // INT32_MIN from the reader above lies below each lower bound, so an offset too
                // large for an int takes this same warning path.
                if (o.x < -TreeModel::MaxReach || o.x > TreeModel::MaxReach || o.z < -TreeModel::MaxReach ||
                    o.z > TreeModel::MaxReach || o.y < 1 || o.y > TreeModel::MaxHeight)
                {
                    Stage::Log::Warning("voxel: tree " + model.name + " voxel out of reach is skipped");
                    continue;
                }
                model.voxels.push_back({o, TypeNamed(voxels, v[3].get<std::string>(), "tree " + model.name)});
            }
        }
        else if (log != AirVoxel)
        {
            // Without a known log type the model gets no voxels, but it is still added, so its
            // name resolves.
            BuildTreeShape(model, t, log, leaves);
        }
        for (const auto& item : Array(t, "dropItems"))
            if (item.is_string()) model.dropItems.push_back(item.get<std::string>());
        for (const auto& chance : Array(t, "randomDropItems"))
            if (chance.is_number()) model.randomDropItems.push_back(chance.get<float>());
        // Drop items and their chances are matched by position, so both lists must have equal
        // length. Three items with the single chance 0.5 become 0.5, 0, 0, and surplus chances are
        // cut off.
        model.randomDropItems.resize(model.dropItems.size(), 0.0f);
        model.buildDuration = Num<float>(t, "buildDuration", 0.0f);
        model.fallingLeavesDuration = Num<float>(t, "fallingLeavesDuration", 10.0f);
        trees.push_back(std::move(model));
    }
    for (const auto& [type, name] : treeRefs)
    {
        const int index = TreeIndex(name);
        if (index < 0) Stage::Log::Warning("voxel: unknown tree model \"" + name + "\"");
        // The definition is changed through a copy with only tree altered, so everything else read
        // in the first pass carries over. An unknown name stores -1.
        auto copy = voxels.Get(type);
        copy.tree = index;
        voxels.Register(std::move(copy));
    }

    for (const auto& b : Array(*bj, "biomes"))
    {
        if (!b.is_object()) continue;
        BiomeDefinition biome;
        biome.index = static_cast<int>(biomes.size());
        biome.name = Str(b, "name");
        const std::string where = "biome " + biome.name;
        biome.voxelTop = TypeNamed(voxels, Str(b, "voxelTop"), where);
        biome.voxelDirt = TypeNamed(voxels, Str(b, "voxelDirt"), where);
        for (const auto& e : Array(b, "voxelTopAdditional"))
            biome.voxelTopAdditional.push_back(
                {TypeNamed(voxels, Str(e, "voxelDefinition"), where), Num<float>(e, "probability", 0.0f)});
        for (const auto& e : Array(b, "voxelDirtAdditional"))
            biome.voxelDirtAdditional.push_back({TypeNamed(voxels, Str(e, "voxelDefinition"), where),
                                                 Num<float>(e, "probability", 0.0f), Num<int>(e, "altitudeMin", 0),
                                                 Num<int>(e, "altitudeMax", 0)});
        for (const auto& e : Array(b, "ores"))
        {
            BiomeOre ore;
            ore.ore = TypeNamed(voxels, Str(e, "ore"), where);
            ore.probabilityMin = Num<float>(e, "probabilityMin", 0.0f);
            ore.probabilityMax = Num<float>(e, "probabilityMax", 0.0f);
            ore.depthMin = Num<int>(e, "depthMin", 0);
            ore.depthMax = Num<int>(e, "depthMax", 0);
            ore.veinMinSize = Num<int>(e, "veinMinSize", 1);
            // A maximum below its minimum is raised to it, so the range is never inverted:
            // veinMinSize 4 with no veinMaxSize gives 4 to 4. The vein counts below follow the
            // same rule.
            ore.veinMaxSize = std::max(ore.veinMinSize, Num<int>(e, "veinMaxSize", 1));
            ore.veinsCountMin = Num<int>(e, "veinsCountMin", 0);
            ore.veinsCountMax = std::max(ore.veinsCountMin, Num<int>(e, "veinsCountMax", 0));
            biome.ores.push_back(ore);
        }
        biome.treeDensity = Num<float>(b, "treeDensity", 0.0f);
        for (const auto& e : Array(b, "trees"))
        {
            const int tree = TreeIndex(Str(e, "tree"));
            if (tree < 0) Stage::Log::Warning("voxel: unknown tree model \"" + Str(e, "tree") + "\" in " + where);
            // An unknown tree keeps its place and probability in the list with index -1, so code
            // that reads this list must check for a negative index.
            biome.trees.push_back({tree, Num<float>(e, "probability", 0.0f)});
        }
        biome.vegetationDensity = Num<float>(b, "vegetationDensity", 0.0f);
        for (const auto& e : Array(b, "vegetation"))
            biome.vegetation.push_back(
                {TypeNamed(voxels, Str(e, "voxelDefinition"), where), Num<float>(e, "probability", 0.0f)});
        biome.moistureMin = Num<float>(b, "moistureMin", 0.0f);
        biome.moistureMax = Num<float>(b, "moistureMax", 1.0f);
        biome.temperatureMin = Num<float>(b, "temperatureMin", 0.0f);
        biome.temperatureMax = Num<float>(b, "temperatureMax", 1.0f);
        biome.heightOffset = Num<float>(b, "heightOffset", 0.0f);
        biome.hillScale = Num<float>(b, "hillScale", 1.0f);
        biomes.push_back(std::move(biome));
    }

    const auto& w = *wj;
    // Here the fallback is the member's present value, so a key absent from the file keeps the
    // default set in WorldDefinition.
    world.seed = Num<std::uint64_t>(w, "seed", world.seed);
    world.waterLevel = Num<int>(w, "waterLevel", world.waterLevel);
    world.minHeight = Num<int>(w, "minHeight", world.minHeight);
    // The world has at least one layer of height. minHeight must be read first: 70 with no
    // maxHeight gives max(71, 64) = 71.
    world.maxHeight = std::max(world.minHeight + 1, Num<int>(w, "maxHeight", world.maxHeight));
    world.dayCycleSpeed = Num<float>(w, "dayCycleSpeed", world.dayCycleSpeed);
    world.startTimeOfDay = Num<float>(w, "startTimeOfDay", world.startTimeOfDay);
    world.visibleDistance = std::clamp(Num<int>(w, "visibleDistance", world.visibleDistance), 1, 32);
    world.enableTrees = Flag(w, "enableTrees", world.enableTrees);
    world.enableVegetation = Flag(w, "enableVegetation", world.enableVegetation);
    // Works only after the biome loop. Unlike voxel names, an unknown biome is not logged; it just
    // gives -1.
    world.defaultBiome = BiomeIndex(Str(w, "defaultBiome"));
    world.damageDuration = Num<float>(w, "damageDuration", world.damageDuration);
    world.waterVoxel = TypeNamed(voxels, Str(w, "waterVoxel"), "world");
    world.shoreVoxel = TypeNamed(voxels, Str(w, "shoreVoxel"), "world");
    world.bedrockVoxel = TypeNamed(voxels, Str(w, "bedrockVoxel"), "world");
    world.defaultVoxel = TypeNamed(voxels, Str(w, "defaultVoxel"), "world");
    world.paintShore = Flag(w, "paintShore", world.paintShore);
    world.addOre = Flag(w, "addOre", world.addOre);
    world.baseHeight = Num<float>(w, "baseHeight", world.baseHeight);
    world.heightAmplitude = Num<float>(w, "heightAmplitude", world.heightAmplitude);
    // A zero or negative scale in the file reads as 1, here and for moisture and temperature.
    world.heightScale = std::max(1.0f, Num<float>(w, "heightScale", world.heightScale));
    world.heightOctaves = std::clamp(Num<int>(w, "heightOctaves", world.heightOctaves), 1, 8);
    world.moistureScale = std::max(1.0f, Num<float>(w, "moistureScale", world.moistureScale));
    world.temperatureScale = std::max(1.0f, Num<float>(w, "temperatureScale", world.temperatureScale));
    // An array of another length is ignored and the default position stays, but a non-number among
    // three elements throws and fails the load.
    if (auto it = w.find("startPosition"); it != w.end() && it->is_array() && it->size() == 3)
        world.startPosition = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// The pointer leads into the trees vector, so adding a model can invalidate it. An unknown name
// gives null.
const TreeModel* WorldContent::FindTree(std::string_view name) const
{
    const int i = TreeIndex(name);
    return i < 0 ? nullptr : &trees[static_cast<std::size_t>(i)];
}

// Searches in file order, so of two trees with the same name the first wins.
int WorldContent::TreeIndex(std::string_view name) const
{
    for (const auto& t : trees)
        if (t.name == name) return t.index;
    return -1;
}

int WorldContent::BiomeIndex(std::string_view name) const
{
    for (const auto& b : biomes)
        if (b.name == name) return b.index;
    return -1;
}

} // namespace Voxel
