// Looks as data: a thing nobody wrote code for is painted and built from its
// description alone, a tile "like" another is the same picture, and a bad
// entry is logged and left out without taking the rest of its file along.
#include "platform/render/LookBook.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureAtlas.h"
#include "platform/stage/core/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace Render;

namespace
{
// Copies the raw bytes, four for each pixel, into a vector so that one EXPECT_EQ compares two
// whole pictures, alpha included.
std::vector<std::uint8_t> Pixels(const Bitmap& b)
{
    return {b.Data(), b.Data() + b.Width() * b.Height() * 4};
}

// Shared by the first two tests. The "glow" palette is a plain list of shades, while "berry" gives
// its colour a name: the shape asks for "skin", and the item that uses the shape picks the palette
// that says what "skin" is. "glowstone_thrice" is like a tile that is itself only like another,
// which the second test needs for its one-step rule.
const char* NewThings = R"({
  "palettes": {"glow": ["#F0E060", "#E0C040", "#FFF090", "#C8A030"], "berry": {"skin": "#D02040"}},
  "shapes": {"round_fruit": [{"op": "disc", "at": [8, 8, 3], "color": "skin"}]},
  "tiles": {
    "glowstone": {"base": "noise", "palette": "glow"},
    "glowstone_again": {"like": "glowstone"},
    "glowstone_thrice": {"like": "glowstone_again"}
  },
  "items": {
    "glow_lamp": {
      "icon": {"cube": ["glowstone", "glowstone", "glowstone"]},
      "model": {"parts": [{"name": "body", "boxes": [{"from": [-0.5, 0, -0.5], "to": [0.5, 1, 0.5], "texture": "glowstone"}]}]}
    },
    "glow_berry": {"icon": {"shape": "round_fruit", "palette": "berry"}}
  }
})";
} // namespace

// Follows two entries through both atlases and the model library, with the book as the one source
// of their looks. The fruit covers an icon drawn from a shape, the lamp an icon and a model made
// from a tile.
TEST(LookBook, ANewThingIsPaintedAndBuiltFromItsDescriptionAlone)
{
    // The capture has to exist before Read, or warnings logged during reading would not be
    // counted.
    Stage::LogCapture log;
    LookBook book;
    ASSERT_TRUE(book.Read(NewThings, "new things"));
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "looks"), 0u);
    TextureAtlas tiles(&book);
    // The sprite atlas takes the tile atlas as well, because a cube icon is put together from tile
    // pictures.
    SpriteAtlas sprites(tiles, &book);

    // The fruit: a disc of its palette's colour, doubled, with the dark ink edge around it.
    const Bitmap berry = sprites.SpriteBitmap("glow_berry");
    // The disc is centred on (8, 8) in the description. Doubling turns that one pixel into the
    // square from (16, 16) to (17, 17), so both corners must have the skin colour.
    EXPECT_EQ(berry.Get(16, 16), Rgba::Hex(0xD02040));
    EXPECT_EQ(berry.Get(17, 17), Rgba::Hex(0xD02040));
    EXPECT_EQ(berry.Get(22, 16), Rgba::Hex(0x202020)); // pixel (11, 8): just outside the disc
    EXPECT_EQ(berry.Get(0, 0).a, 0);
    // The lamp: a cube of the very tile the world paints, its top face showing the tile's pixels.
    const Bitmap lamp = sprites.SpriteBitmap("glow_lamp");
    const Bitmap tile = tiles.TileBitmap("glowstone");
    // Compares with the tile's own pixel instead of a fixed colour, so the check holds whatever
    // shades the noise puts there.
    EXPECT_EQ(lamp.Get(16, 4), tile.Get(3, 2)); // on the top face, near its far corner
    EXPECT_TRUE(tiles.Unruled().empty());
    EXPECT_TRUE(sprites.Unruled().empty());

    ModelLibrary models(book);
    const auto model = models.Get("glow_lamp");
    // An ASSERT, since the lines below go through the pointer and index the first box.
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->boxes.size(), 1u);
    EXPECT_EQ(model->boxes[0].texture, "glowstone");
    // Held: a cube icon is a small cube of its top and left tiles, any other a plate of the icon.
    const auto heldLamp = models.Get("item:glow_lamp");
    ASSERT_EQ(heldLamp->boxes.size(), 1u);
    EXPECT_EQ(heldLamp->boxes[0].texture, "glowstone");
    EXPECT_EQ(heldLamp->boxes[0].topTexture, "glowstone");
    // The lamp's full model reaches a height of 1, so a top below 0.3 shows that the held form is
    // a separate, smaller model.
    EXPECT_LT(heldLamp->boxes[0].max.y, 0.3f);
    // The "sprite:" prefix makes the texture name point at the icon picture instead of a tile.
    EXPECT_EQ(models.Get("item:glow_berry")->boxes[0].texture, "sprite:glow_berry");
    EXPECT_EQ(models.Get("no_such_model"), nullptr);
}

// The first check allows one step of "like", the second shows that a chain of two gives no tile at
// all: thrice leads to again, and again is itself a "like".
TEST(LookBook, ATileLikeAnotherIsTheSamePictureButOnlyOneStepAway)
{
    LookBook book;
    ASSERT_TRUE(book.Read(NewThings, "new things"));
    TextureAtlas tiles(&book);
    EXPECT_EQ(Pixels(tiles.TileBitmap("glowstone_again")), Pixels(tiles.TileBitmap("glowstone")));
    EXPECT_EQ(book.Tile("glowstone_thrice"), nullptr);
}

// Each case puts one faulty entry beside a sound one in the same section. The reading as a whole
// must succeed, the faulty name must be absent from every lookup, and the sound one must be there.
TEST(LookBook, ABadEntryIsLoggedAndLeftOutAndItsNeighboursAreRead)
{
    // `why` is a piece of the expected warning, not its full text, so the wording around it may
    // change without breaking the case.
    const struct
    {
        const char* section;
        const char* entry;
        const char* why;
    } cases[] = {
        {"tiles", R"({"base": "glitter"})", "no tile technique 'glitter'"},
        {"tiles", R"({"base": "boards", "palette": ["#112233"]})", "needs a palette of 4 shades"},
        {"tiles", R"({"base": "noise", "palette": ["#12345"]})", "not a colour"},
        {"tiles", R"({"base": "noise", "palette": "nowhere"})", "no palette 'nowhere'"},
        {"tiles", R"({"base": "clear", "steps": [{"op": "line", "at": [1, 2, 3], "color": "#FFFFFF"}]})",
         "needs 4 numbers"},
        {"tiles", R"({"base": "clear", "steps": [{"op": "line", "at": [0, 0, 1e9, 0], "color": "#FFFFFF"}]})",
         "out of range"},
        {"tiles", R"({"base": "clear", "steps": [{"op": "specks", "count": 100000, "color": "#FFFFFF"}]})",
         "out of range"},
        {"tiles", R"({"base": "clear", "steps": [{"op": "fizz"}]})", "no drawing operation 'fizz'"},
        {"tiles", R"({"base": "clear", "steps": [{"op": "oval", "at": [8, 8, 0, 3], "color": "#FFFFFF"}]})", "radii above 0"},
        {"sprites", R"({"shape": "nothing"})", "no shape 'nothing'"},
        {"sprites", R"({"steps": [{"op": "disc", "at": [8, 8, 3], "color": "mid"}]})", "no colour 'mid'"},
        {"sprites", R"({"cube": ["a", "b"]})", "three tiles"},
        {"sprites", R"({"steps": [{"op": "pattern", "rows": ["..#"], "keys": {".": "#FFFFFF"}}]})",
         "other than '.'"},
        {"sprites", R"({"outline": "#202020"})", "needs a cube"},
        {"items", R"({"model": {"parts": [{"name": "arm", "parent": "body"}]}})", "before its parent"},
        {"items", R"({"icon": {"flat": "dirt"}, "model": {"parts": []}})", "needs parts"},
        {"items", R"({"model": {"parts": [{"name": "body", "pivot": [0, "up", 0]}]}})", "not a number"},
        {"items", R"(["not", "an", "object"])", "not an object"},
    };
    for (const auto& c : cases)
    {
        // The sound neighbour has to suit its section: a filled tile, an item with an icon inside,
        // or, for sprites, the icon description itself.
        const std::string good = std::string(c.section) == "tiles"
                                     ? R"({"base": "fill", "colors": ["#FFFFFF"]})"
                                 : std::string(c.section) == "items" ? R"({"icon": {"flat": "dirt"}})"
                                                                     : R"({"flat": "dirt"})";
        // The first case becomes {"tiles": {"bad": {"base": "glitter"}, "fine": {...}}}. The bad
        // entry is written first, so reading has to carry on past it.
        const std::string text =
            std::string("{\"") + c.section + "\": {\"bad\": " + c.entry + ", \"fine\": " + good + "}}";
        // A new capture and a new book for each case keep the counts at exactly one and stop
        // "fine" from being found from an earlier round.
        Stage::LogCapture log;
        LookBook book;
        ASSERT_TRUE(book.Read(text, "case")) << c.entry;
        EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "'bad'"), 1u) << c.entry;
        EXPECT_EQ(log.Count(Stage::LogLevel::Warning, c.why), 1u) << c.entry << " should say: " << c.why;
        EXPECT_EQ(book.Tile("bad"), nullptr) << c.entry;
        EXPECT_EQ(book.Icon("bad"), nullptr) << c.entry;
        EXPECT_EQ(book.Model("bad"), nullptr) << c.entry;
        // Tiles are found through Tile, items and sprites through Icon, so either one will do.
        EXPECT_TRUE(book.Tile("fine") != nullptr || book.Icon("fine") != nullptr) << c.entry;
    }

    Stage::LogCapture log;
    LookBook book;
    // Here the file as a whole fails and Read returns false: first JSON that breaks off, then
    // valid JSON whose top level is a list instead of an object.
    EXPECT_FALSE(book.Read("{\"tiles\": ", "broken file"));
    EXPECT_FALSE(book.Read("[1, 2]", "a list"));
    EXPECT_FALSE(book.Load("Looks/NoSuchFile"));
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "no content file 'Looks/NoSuchFile'"), 1u);
}
