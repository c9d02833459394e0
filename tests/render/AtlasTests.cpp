// The world's generated tiles: every voxel type of the world's content is
// painted from a recipe of the block looks (none falls back to the nameless
// square, no two are the same), and painting is the same on every run.
#include "platform/render/LookBook.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/WorldChunkSource.h"
#include "platform/stage/core/Log.h"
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
    Stage::LogCapture log;
    LookBook book;
    ASSERT_TRUE(book.Load("Looks/Blocks"));
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "looks"), 0u);
    TextureAtlas atlas(&book);
    VoxelLookTable looks;
    WorldChunkSource::BuildLooks(content->voxels, atlas, looks);
    ASSERT_EQ(looks.looks.size(), content->voxels.Count());
    for (const auto& name : atlas.Unruled()) ADD_FAILURE() << "no recipe for tile '" << name << "'";

    // Different tile names never share a picture (wheat stages share on purpose: "like").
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

    LookBook again;
    ASSERT_TRUE(again.Load("Looks/Blocks"));
    TextureAtlas second(&again);
    EXPECT_EQ(Pixels(second.TileBitmap("oak_planks")), Pixels(atlas.TileBitmap("oak_planks")));
}

TEST(Atlas, TheRenderersOwnPicturesNeedNoLooks)
{
    TextureAtlas tiles(nullptr);
    SpriteAtlas sprites(tiles, nullptr);
    for (const char* name : {"noise", "white", "crack_0", "crack_9"}) tiles.Tile(name);
    for (const char* name : {"white", "slot", "slot_selected", "panel", "button", "circle", "pad_up", "jump"})
        sprites.Find(name);
    EXPECT_TRUE(tiles.Unruled().empty());
    EXPECT_TRUE(sprites.Unruled().empty());
    // A name nobody described is painted plain, and said so.
    tiles.Tile("no_such_block");
    sprites.Find("no_such_item");
    EXPECT_EQ(tiles.Unruled(), std::vector<std::string>{"no_such_block"});
    EXPECT_EQ(sprites.Unruled(), std::vector<std::string>{"no_such_item"});
}
