// The game's looks in content: every file reads cleanly, every item of the
// game's vocabulary has an icon of its own (none falls back to the nameless
// badge, no two are the same), every creature has a box model, and every
// tile a model, a held item or an icon names is described.
#include "game/Client/GameLooks.h"
#include "game/World/ItemName.h"
#include "platform/render/LookBook.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureAtlas.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Render;

namespace
{
std::vector<std::uint8_t> Pixels(const Bitmap& b)
{
    return {b.Data(), b.Data() + b.Width() * b.Height() * 4};
}

// The same bytes as a string, to key a map: comparing vectors of bytes in a map makes GCC 12 at -O3 warn
// falsely (-Wstringop-overread on the memcmp inside std::lexicographical_compare_three_way).
std::string PixelKey(const Bitmap& b)
{
    const auto* data = reinterpret_cast<const char*>(b.Data());
    return std::string(data, data + b.Width() * b.Height() * 4);
}

struct Looks : ::testing::Test
{
    LookBook book;
    void SetUp() override
    {
        Stage::LogCapture log;
        ASSERT_TRUE(Voxmire::Client::LoadGameLooks(book));
        for (const auto& line : log.Lines())
            if (line.level >= Stage::LogLevel::Warning) ADD_FAILURE() << line.text;
    }
};
} // namespace

TEST_F(Looks, EveryItemHasItsOwnIconAndPaintingRepeats)
{
    TextureAtlas tiles(&book);
    SpriteAtlas sprites(tiles, &book);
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
    for (const auto& name : sprites.Unruled())
        ADD_FAILURE() << "no icon for '" << name << "'";
    for (const auto& name : tiles.Unruled())
        ADD_FAILURE() << "an icon names tile '" << name << "', which has no recipe";
    EXPECT_GT(icons, 100);

    LookBook again;
    ASSERT_TRUE(Voxmire::Client::LoadGameLooks(again));
    TextureAtlas otherTiles(&again);
    SpriteAtlas second(otherTiles, &again);
    EXPECT_EQ(Pixels(second.SpriteBitmap("iron_sword")), Pixels(sprites.SpriteBitmap("iron_sword")));
}

TEST_F(Looks, EveryCreatureHasABoxModelAndEveryModelsTileIsDescribed)
{
    ModelLibrary models(book);
    // ItemName numbers 92 to 101: the creatures and the fishing hook.
    int creatures = 0;
    for (const auto& [name, value] : ::World::ItemNames())
    {
        const auto n = static_cast<int>(value);
        if (n < 92 || n > 101) continue;
        ++creatures;
        EXPECT_NE(book.Model(std::string(name)), nullptr) << name;
    }
    EXPECT_EQ(creatures, 10);

    // Every described model, and every item as it is held in hand or lies on the ground.
    std::vector<std::string> names = book.ModelNames();
    for (const auto& [name, value] : ::World::ItemNames())
        if (value != ::World::ItemName::unknown && !::World::IsTag(value))
            names.push_back("item:" + std::string(name));
    TextureAtlas tiles(&book);
    for (const auto& name : names)
        for (const auto& box : models.Get(name)->boxes)
            for (std::string texture : {box.texture, box.frontTexture, box.topTexture})
            {
                if (texture.empty() || texture.rfind("sprite:", 0) == 0) continue;
                if (const auto cut = texture.find('#'); cut != std::string::npos) texture.resize(cut);
                tiles.Tile(texture);
            }
    for (const auto& name : tiles.Unruled())
        ADD_FAILURE() << "a model names tile '" << name << "', which has no recipe";
    // A held sapling is a plate of its icon, as every flat item is.
    EXPECT_EQ(models.Get("item:oak_sapling")->boxes.front().texture, "sprite:oak_sapling");
}

TEST_F(Looks, TheHudsPicturesAreDescribed)
{
    TextureAtlas tiles(&book);
    SpriteAtlas sprites(tiles, &book);
    for (const char* name : {"heart", "food", "coin", "bag", "hit", "use", "close", "slot", "jump"})
        sprites.Find(name);
    for (const auto& name : sprites.Unruled())
        ADD_FAILURE() << "no picture for '" << name << "'";
}

// Every placed block's template names looks that are described: its own model and a fence's rails.
TEST_F(Looks, EveryBlockTemplatesLookAndRailIsAModel)
{
    const auto text = Stage::Resources::LoadText("Items/Blocks.json");
    ASSERT_TRUE(text);
    const auto blocks = Stage::Json::parse(*text).at("blocks");
    ASSERT_FALSE(blocks.empty());
    for (const auto& b : blocks)
    {
        const std::string item = b.at("item").get<std::string>();
        EXPECT_NE(book.Model(b.value("look", item)), nullptr) << item;
        if (b.contains("branch"))
        {
            EXPECT_NE(book.Model(b.at("branch").get<std::string>()), nullptr) << item;
        }
    }
}
