// The runner's command table in process: how fields are read and refused,
// what a result line may hold, and what one game start logs.
#include "app/sim/Fields.h"
#include "app/sim/Sim.h"
#include "app/sim/Utf8Text.h"
#include "game/Voxmire/GameApp.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/storage/JsonCodec.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using Voxmire::Sim;

namespace
{
// Each fixture test gets a fresh Sim over its own temporary folder, feeds it JSON command lines
// through Run and checks the result objects that come back. Many tests are tables that pair a line
// with part of the error text it must cause, so a refusal for the wrong reason fails too. The
// commands of one test share one Sim, so order matters: a later line meets the game, open popups
// and frame count that the earlier ones left. The tests outside the fixture call the text and
// field helpers directly, without a Sim.
class SimCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Stage::Log::SetEchoOff();
        char tmpl[] = "/tmp/voxmire-simcmd-XXXXXX";
        // mkdtemp creates the folder and writes its name over the X's, so tmpl has to be a
        // writable array and is read only after the call. A failure here skips the test body, so
        // no test runs with a null sim.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        sim = std::make_unique<Sim>(dir);
    }
    void TearDown() override
    {
        // The Sim goes before its folder, so whatever it still does with its files while being
        // destroyed finds them in place.
        sim.reset();
        fs::remove_all(dir);
    }
    // A refused line comes back as a result with "ok" false and an "error" text, which is why the
    // tests inspect results instead of catching exceptions.
    Stage::Json Run(const std::string& line) { return sim->Execute(line); }

    fs::path dir;
    std::unique_ptr<Sim> sim;
};
} // namespace

TEST_F(SimCommandTest, NumbersOutOfRangeAreRefusedNeverConvertedOrWrappedIntoAnotherId)
{
    ASSERT_TRUE(Run(R"({"cmd":"new_game","seed":42})")["ok"].get<bool>());
    // Taken with a game running, so that there are bags and a world to compare. Nothing between
    // this snapshot and the one after the table may be accepted.
    const Stage::Json before = Run(R"({"cmd":"state"})");
    struct Case
    {
        const char* line;
        const char* error; // a part of the expected error text
    };
    // Several values would turn into valid ones if cut to fewer bits: -4294967283 + 2^32 is 13,
    // 65537 leaves 1 in 16 bits, and fps 4294967356 leaves 60 in 32 bits. Others fit their C++
    // type and are still out of range: -2147483648 is a valid 32-bit int, and -3e38 a finite
    // float.
    const Case cases[] = {
        {R"({"cmd":"new_game","seed":18446744073709551616})", "\"seed\""}, // 2^64
        {R"({"cmd":"new_game","seed":1e30})", "\"seed\""},
        {R"({"cmd":"new_game","seed":-1})", "\"seed\""},
        {R"({"cmd":"new_game","seed":0.5})", "\"seed\""},
        {R"({"cmd":"height","at":[2147483648,0]})", "\"at\""}, // 2^31
        {R"({"cmd":"height","at":[0,-2147483648]})", "\"at\""},
        {R"({"cmd":"height","at":[1e300,0]})", "\"at\""},
        {R"({"cmd":"voxel","at":[0,1e300,0]})", "\"at\""},
        {R"({"cmd":"teleport","at":[-3e38,0,0]})", "\"at\""},
        {R"({"cmd":"give","item":4294967309})", "unknown item"}, // 2^32 + 13 would wrap to oak_log
        {R"({"cmd":"give","item":-4294967283})", "unknown item"},
        {R"({"cmd":"give","item":9999})", "unknown item"},
        {R"({"cmd":"give","item":"9999"})", "unknown item"},
        {R"({"cmd":"give","item":13.5})", "unknown item"},
        {R"({"cmd":"give","item":"oak_log","count":0.5})", "\"count\""},
        {R"({"cmd":"give","item":"oak_log","count":2.5})", "\"count\""},
        {R"({"cmd":"give","item":"oak_log","count":0})", "\"count\""},
        {R"({"cmd":"give","item":"oak_log","count":100001})", "\"count\""},
        {R"({"cmd":"give","item":"oak_log","count":1e300})", "\"count\""},
        {R"({"cmd":"raise","event":4294967297})", "unknown event"}, // 2^32 + 1
        {R"({"cmd":"raise","event":14})", "unknown event"},
        {R"({"cmd":"raise","event":-1})", "unknown event"},
        {R"({"cmd":"set_voxel","at":[0,60,0],"type":4294967297})", "unknown voxel type"},
        {R"({"cmd":"set_voxel","at":[0,60,0],"type":65537})", "unknown voxel type"},
        {R"({"cmd":"set_voxel","at":[0,60,0],"type":1.5})", "unknown voxel type"},
        {R"({"cmd":"select","slot":4294967296})", "\"slot\""},
        {R"({"cmd":"tap","bag":"bag8","slot":4294967296})", "\"slot\""},
        {R"({"cmd":"advance","seconds":1,"fps":4294967356})", "\"fps\""},
        {R"({"cmd":"advance","seconds":1,"fps":30.5})", "\"fps\""},
    };
    for (const auto& c : cases)
    {
        const auto r = Run(c.line);
        EXPECT_FALSE(r["ok"].get<bool>()) << c.line << " -> " << r.dump();
        // The empty default makes a result without an "error" fail this check instead of throwing,
        // and the message then shows the whole result.
        EXPECT_NE(r.value("error", std::string()).find(c.error), std::string::npos) << c.line << " -> " << r.dump();
    }
    const Stage::Json after = Run(R"({"cmd":"state"})");
    // Refusal has to come before any effect: no item given, no world replaced by a refused
    // new_game, no voxel set. The frame count shows that advance checks "fps" before it runs a
    // frame, since its "seconds" was valid.
    EXPECT_EQ(after["bags"], before["bags"]);
    EXPECT_EQ(after["world"]["seed"], 42u);
    EXPECT_EQ(after["world"]["changedVoxels"], before["world"]["changedVoxels"]);
    EXPECT_EQ(after["time"]["frame"], before["time"]["frame"]);
}

TEST_F(SimCommandTest, WholeNumbersAreTakenExactlyUpToTheEndsOfTheirRanges)
{
    struct Case
    {
        const char* line;
        std::uint64_t seed;
    };
    // The first seed is 2^64 - 1, the largest that fits. 1e19 is written as a floating-point
    // number but is whole, and it lies above 2^63, so a signed 64-bit step on the way would lose
    // it. Without a "seed" field the game gets seed 1.
    const Case cases[] = {
        {R"({"cmd":"new_game","seed":18446744073709551615})", 18446744073709551615u},
        {R"({"cmd":"new_game","seed":9007199254740993})", 9007199254740993u}, // 2^53 + 1: no double holds it
        {R"({"cmd":"new_game","seed":1e19})", 10000000000000000000u},
        {R"({"cmd":"new_game"})", 1u},
    };
    for (const auto& c : cases)
    {
        // Each new_game replaces the game of the case before it, so the state read next belongs to
        // this case.
        ASSERT_TRUE(Run(c.line)["ok"].get<bool>()) << c.line;
        EXPECT_EQ(Run(R"({"cmd":"state"})")["world"]["seed"].get<std::uint64_t>(), c.seed) << c.line;
    }
    // These are the accepted neighbours of values refused in the test above: count 100000 against
    // 100001, event 13 against 14. An item of 13.0 and a count of 1e0 pass because their value is
    // whole, however it is written.
    for (const char* line : {R"({"cmd":"give","item":"oak_log","count":100000})", R"({"cmd":"give","item":13})",
                             R"({"cmd":"give","item":13.0,"count":1e0})", R"({"cmd":"height","at":[1000000,-1000000]})",
                             R"({"cmd":"raise","event":13})", R"({"cmd":"select","slot":-1})"})
        EXPECT_TRUE(Run(line)["ok"].get<bool>()) << line << " -> " << Run(line).dump();
}

TEST_F(SimCommandTest, ALogLineThatIsNotUtf8IsEscapedAndTheResultWrites)
{
    // Empties the log of what starting the Sim wrote, as the test expects exactly one line below.
    Stage::Log::Take();
    // The bytes ff and fe never occur in UTF-8 and must be escaped, while c3 a9 is a well-formed
    // two-byte character and must stay as it is.
    Stage::Log::Error("path \"/tmp/data\xff\xfe/settings.db\" is \xc3\xa9tonnant");
    const auto result = Run(R"({"cmd":"log"})");
    ASSERT_TRUE(result["ok"].get<bool>());
    ASSERT_EQ(result["lines"].size(), 1u);
    EXPECT_EQ(result["lines"][0]["text"], "path \"/tmp/data\\xff\\xfe/settings.db\" is \xc3\xa9tonnant");
    EXPECT_NO_THROW((void)result.dump());
}

TEST(Utf8Text, BytesThatAreNotWellFormedUtf8AreEscapedAndTheRestIsKept)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // Each byte of a malformed sequence is escaped on its own, so one byte becomes four
    // characters. The literal "a\xff" "b" is split because b is a hex digit and would otherwise
    // join the escape. The NUL case passes its length, as a plain C string would end at the NUL;
    // NUL is valid UTF-8 and is kept.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\xb2", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\xb2"}, // two, three and four bytes
        {"a\xff" "b", "a\\xffb"},
        {"\xc0\x80", "\\xc0\\x80"},                 // an overlong NUL
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},        // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // above U+10FFFF
        {"\xe2\x82", "\\xe2\\x82"},                 // cut short at the end
        {"\xe2\x82x", "\\xe2\\x82x"},               // cut short before another character
        {std::string("n\0l", 3), std::string("n\0l", 3)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Voxmire::EscapeNonUtf8(c.in), c.out) << c.in;
        // Escaping must change a text exactly when it is malformed, so comparing input with output
        // gives the expected answer.
        EXPECT_EQ(Voxmire::IsUtf8(c.in), c.in == c.out) << c.in;
        // An object with one entry whose key and value are the same text, so MakeUtf8 has to mend
        // keys as well as values. If the key were not mended, the lookup by c.out below would
        // yield null and fail.
        Stage::Json j = {{c.in, c.in}};
        Voxmire::MakeUtf8(j);
        EXPECT_NO_THROW((void)j.dump()) << c.in;
        EXPECT_EQ(j[c.out], c.out);
    }
}

TEST_F(SimCommandTest, TheRegistryIsFilledOnceAndOnlyASecondLoadOfTheFirstSceneWarns)
{
    Stage::LogCapture log;
    ASSERT_TRUE(Run(R"({"cmd":"new_game","seed":3})")["ok"].get<bool>());
    ASSERT_TRUE(Run(R"({"cmd":"save"})")["ok"].get<bool>());
    sim->Restart();
    ASSERT_TRUE(Run(R"({"cmd":"continue"})")["ok"].get<bool>());
    EXPECT_EQ(log.Count("Service locator already initialize."), 0u);
    // Loading the first scene again in the same running game is what brings the warning; the
    // restart and continue above must not.
    sim->Game().Host().Scenes().LoadScene(Voxmire::GameApp::HomeScene);
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "Service locator already initialize."), 1u);
}

TEST(SimFields, ReadingAFieldTheCommandDoesNotDeclareIsAFaultOfTheCommandNotOfTheLine)
{
    const Stage::Json command = {{"cmd", "x"}, {"seconds", 1}, {"other", 2}};
    // The command holds "other" but does not declare it. Asking for it, even through Has, throws
    // std::logic_error instead of returning the value or false.
    const std::string_view declared[] = {"seconds"};
    const Voxmire::Fields fields(command, declared);
    EXPECT_EQ(fields.Number("seconds", {0, 10}), 1.0);
    EXPECT_THROW((void)fields.Number("other", {0, 10}), std::logic_error);
    EXPECT_THROW((void)fields.Has("other"), std::logic_error);
    // The value 1 passed as a Number in 0 to 10 but lies below the 2 asked for here. The exception
    // is caught by hand because its exact text is compared.
    try
    {
        (void)fields.Whole("seconds", 2, 5);
        ADD_FAILURE() << "expected a refusal";
    }
    catch (const Voxmire::CommandError& e)
    {
        EXPECT_STREQ(e.what(), "field \"seconds\" must be a whole number between 2 and 5");
    }
}

TEST_F(SimCommandTest, ScreenCommandsRefuseWhatIsNotShowingAndNameWhy)
{
    struct Case
    {
        const char* line;
        const char* error;
    };
    const Case before[] = {
        {R"({"cmd":"press","popup":"PopupBag","button":"BtnClose"})", "no open screen \"PopupBag\""},
        {R"({"cmd":"tap_view","bag":"bag16","slot":0})", "no bag view of \"bag16\""},
        {R"({"cmd":"type","popup":"PopupBag","field":"Feedback","text":"a"})", "no open screen"},
        {R"({"cmd":"popup","name":"PopupNothing"})", "no popup \"PopupNothing\""},
        {R"({"cmd":"popup","name":"PopupChest","arg":"chest12; rm"})", "PopupChest"},
    };
    for (const auto& c : before)
    {
        const Stage::Json result = Run(c.line);
        EXPECT_FALSE(result["ok"].get<bool>()) << c.line;
        EXPECT_NE(result.value("error", std::string()).find(c.error), std::string::npos) << result.dump();
    }
    ASSERT_TRUE(Run(R"({"cmd":"popup","name":"PopupBag","arg":2})")["ok"].get<bool>());
    // With PopupBag open, the same "type" line as above gets past the screen check and fails on
    // the field instead. Entries count from 0, so entry 1 of a list of 1 is one past the end.
    const Case open[] = {
        {R"({"cmd":"press","popup":"PopupBag","button":"BtnNothing"})", "no button \"BtnNothing\""},
        {R"({"cmd":"press","popup":"PopupBag","button":"BtnCraft","entry":1})", "has 1 entries"},
        {R"({"cmd":"tap_view","bag":"craft9","slot":10})", "\"slot\""},
        {R"({"cmd":"type","popup":"PopupBag","field":"Feedback","text":"a"})", "no text field \"Feedback\""},
    };
    for (const auto& c : open)
    {
        const Stage::Json result = Run(c.line);
        EXPECT_FALSE(result["ok"].get<bool>()) << c.line;
        EXPECT_NE(result.value("error", std::string()).find(c.error), std::string::npos) << result.dump();
    }
    // Exactly one popup shows that the refused commands neither opened another screen nor closed
    // this one.
    const Stage::Json state = Run(R"({"cmd":"state"})");
    ASSERT_EQ(state["popups"].size(), 1u);
    EXPECT_EQ(state["popups"][0]["name"], "PopupBag");
    EXPECT_EQ(state["popups"][0]["shows"]["layout"], "BagAndCraft9");
    EXPECT_TRUE(Run(R"({"cmd":"press","popup":"PopupBag","button":"BtnClose"})")["ok"].get<bool>());
    EXPECT_TRUE(Run(R"({"cmd":"state"})")["popups"].empty());
}

TEST_F(SimCommandTest, BlockCommandsRefuseWhatIsNotThereAndTheDevelopmentAidOnlyWithItsFlag)
{
    struct Case
    {
        const char* line;
        const char* error;
    };
    // No game runs yet, but debug_position names the missing flag, so the flag is checked before
    // the game.
    const Case before[] = {
        {R"({"cmd":"blocks"})", "start or continue a game first"},
        {R"({"cmd":"tree","at":[0,40,0]})", "start or continue a game first"},
        {R"({"cmd":"debug_position","at":[0,40,0]})", "start the runner with --debug-position"},
    };
    for (const auto& c : before)
    {
        const Stage::Json result = Run(c.line);
        EXPECT_FALSE(result["ok"].get<bool>()) << c.line;
        EXPECT_NE(result.value("error", std::string()).find(c.error), std::string::npos) << result.dump();
    }
    ASSERT_TRUE(Run(R"({"cmd":"new_game","seed":7})")["ok"].get<bool>());
    // Giving both "block" and "at" is refused as such although neither would find a block here, so
    // that check comes before the lookup.
    const Case playing[] = {
        {R"({"cmd":"open","block":0})", "there are 0"},
        {R"({"cmd":"close","block":-1})", "\"block\""},
        {R"({"cmd":"open","at":[0.5,40.5,0.5]})", "no block item stands in that cell"},
        {R"({"cmd":"open","block":0,"at":[0.5,40.5,0.5]})", "name a block twice"},
        {R"({"cmd":"close","block":0,"at":[0.5,40.5,0.5]})", "name a block twice"},
        {R"({"cmd":"blocks","kind":"nonsense"})", "unknown item"},
        {R"({"cmd":"debug_position","at":[0.5,40.5,0.5]})", "start the runner with --debug-position"},
    };
    for (const auto& c : playing)
    {
        const Stage::Json result = Run(c.line);
        EXPECT_FALSE(result["ok"].get<bool>()) << c.line;
        EXPECT_NE(result.value("error", std::string()).find(c.error), std::string::npos) << result.dump();
    }
    // A cell without a tree is a valid answer, null, and not a refusal.
    const Stage::Json none = Run(R"({"cmd":"tree","at":[0.5,40.5,0.5]})");
    EXPECT_TRUE(none["ok"].get<bool>());
    EXPECT_TRUE(none["tree"].is_null());
    // With the flag the probe stands at the point for a frame and reads it.
    sim->debugPosition = true;
    const Stage::Json probe = Run(R"({"cmd":"debug_position","at":[0.5,40.5,0.5]})");
    ASSERT_TRUE(probe["ok"].get<bool>()) << probe.dump();
    // Height 40 is 2 * 16 + 8, which leaves 8 within its chunk. With x and z at 0, the index is 8
    // * 16 * 16 = 2048.
    EXPECT_EQ(probe["voxel"], Stage::Json::array({0, 8, 0}));
    EXPECT_EQ(probe["voxelIndex"], 2048);
}
