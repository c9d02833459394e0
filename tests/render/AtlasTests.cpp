// The generated pictures: every voxel type of the world's content and every
// item of the game's vocabulary has a painted picture of its own (none falls
// back to the nameless badge, no two are the same), and painting is the same
// on every run.
#include "game/World/ItemName.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/VoxelLooks.h"
#include "platform/render/WorldChunkSource.h"
#include "platform/voxel/WorldContent.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace Render;

namespace
{
std::vector<std::uint8_t> Pixels(const Bitmap& b) { return {b.Data(), b.Data() + b.Width() * b.Height() * 4}; }
// The same bytes as a string, to key a map: comparing vectors of bytes in a map makes GCC 12 at -O3 warn
// falsely (-Wstringop-overread on the memcmp inside std::lexicographical_compare_three_way).
std::string PixelKey(const Bitmap& b)
{
    const auto* data = reinterpret_cast<const char*>(b.Data());
    return std::string(data, data + b.Width() * b.Height() * 4);
}
} // namespace

TEST(Atlas, EveryVoxelOfTheWorldHasItsOwnPaintedTiles)
{
    auto content = Voxel::WorldContent::Load();
    ASSERT_TRUE(content.has_value());
    TextureAtlas atlas;
    VoxelLookTable looks;
    WorldChunkSource::BuildLooks(content->voxels, atlas, looks);
    ASSERT_EQ(looks.looks.size(), content->voxels.Count());
    for (const auto& name : atlas.Unruled()) ADD_FAILURE() << "no rule for tile '" << name << "'";

    // Different tile names never share a picture (wheat stages share on purpose: see the aliases).
    std::map<std::string, std::string> seen;
    std::set<std::uint16_t> tiles;
    for (const auto& look : looks.looks)
        if (look.shape != VoxelShape::None)
            for (auto t : {look.top, look.side, look.bottom}) tiles.insert(t);
    for (auto t : tiles)
    {
        auto [it, fresh] = seen.emplace(PixelKey(atlas.TileBitmap(t)), std::to_string(t));
        EXPECT_TRUE(fresh) << "tile " << t << " looks like tile " << it->second;
    }
    EXPECT_GT(tiles.size(), 40u);
}

TEST(Atlas, EveryItemHasItsOwnIconAndPaintingRepeats)
{
    TextureAtlas tiles;
    SpriteAtlas sprites(tiles, &VoxelLooks::IconFaces);
    std::map<std::string, std::string> seen;
    int icons = 0;
    for (const auto& [name, value] : ::World::ItemNames())
    {
        if (value == ::World::ItemName::unknown || ::World::IsTag(value)) continue;
        const std::string n(name);
        auto [it, fresh] = seen.emplace(PixelKey(sprites.SpriteBitmap(n)), n);
        EXPECT_TRUE(fresh) << "'" << n << "' looks like '" << it->second << "'";
        ++icons;
    }
    for (const auto& name : sprites.Unruled()) ADD_FAILURE() << "no rule for icon '" << name << "'";
    EXPECT_GT(icons, 100);

    TextureAtlas again;
    SpriteAtlas second(again, &VoxelLooks::IconFaces);
    EXPECT_EQ(Pixels(second.SpriteBitmap("iron_sword")), Pixels(sprites.SpriteBitmap("iron_sword")));
    EXPECT_EQ(Pixels(again.TileBitmap("oak_planks")), Pixels(tiles.TileBitmap("oak_planks")));
}
