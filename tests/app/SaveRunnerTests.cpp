// The saves end to end, through the runner binary: trees of a changed chunk,
// world saves that are damaged or cannot be written, a read-only data folder,
// and a second copy of the game on the same data folder.
#include "platform/stage/storage/JsonCodec.h"
#include "tests/app/RunnerProcess.h"
#include "tests/stage/TempDir.h"
#include "tests/stage/Unwritable.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using AppTests::RunnerProcess;

class SaveRunnerTest : public ::testing::Test
{
protected:
    // One runner process over the data folder: every line's result, then it ends on its own.
    std::vector<Stage::Json> Run(const std::vector<std::string>& lines)
    {
        RunnerProcess runner(data, dir / "stderr.txt");
        EXPECT_TRUE(runner.Started());
        std::vector<Stage::Json> results;
        for (const auto& line : lines) results.push_back(runner.Send(line));
        EXPECT_EQ(runner.Finish(), 0) << runner.Stderr();
        return results;
    }
    // The world save's neighbours that hold a file moved aside.
    std::vector<fs::path> MovedAside() const
    {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().rfind("world.db.broken-", 0) == 0) found.push_back(e.path());
        return found;
    }

    StageTests::TempDir dir;
    fs::path data = dir / "data";
};

float Carried(const Stage::Json& state, const std::string& item)
{
    float n = 0;
    for (const auto& [bag, slots] : state["bags"].items())
        for (const auto& slot : slots)
            if (slot["itemName"] == item) n += slot["quantity"].get<float>();
    return n;
}

std::string Voxel(const std::string& at) { return R"({"cmd":"voxel","at":)" + at + "}"; }

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SaveRunnerTest, TreesOfAChangedChunkAndAPlacedLogComeBackAfterSaveAndContinue)
{
    // Seed 42 grows an oak at (-10, 4..8, -10); (-3, 3, -3) lies in the same chunk. The log the
    // use button places lands on the grass at (2, 4, 0).
    const std::vector<std::string> cells{"[-10,4,-10]", "[-10,8,-10]", "[-9,8,-10]", "[-10,9,-10]", "[2,4,0]"};
    std::vector<std::string> lines{R"({"cmd":"new_game","seed":42})",
                                   R"({"cmd":"set_voxel","at":[-3,3,-3],"type":"stone"})",
                                   R"({"cmd":"give","item":"oak_log","count":1})",
                                   R"({"cmd":"select","slot":5})",
                                   R"({"cmd":"look_at","at":[2.5,3.5,0.5]})",
                                   R"({"cmd":"advance","seconds":0.1})",
                                   R"({"cmd":"use"})"};
    for (const auto& c : cells) lines.push_back(Voxel(c));
    lines.insert(lines.end(), {R"({"cmd":"state"})", R"({"cmd":"save"})", R"({"cmd":"restart"})",
                               R"({"cmd":"continue"})"});
    for (const auto& c : cells) lines.push_back(Voxel(c));
    lines.push_back(R"({"cmd":"state"})");
    const auto r = Run(lines);
    ASSERT_EQ(r.size(), lines.size());
    for (std::size_t i = 0; i < r.size(); ++i) ASSERT_TRUE(r[i]["ok"].get<bool>()) << i << " " << r[i].dump();
    const std::vector<std::string> expected{"oak_log", "oak_log", "oak_leaves", "oak_leaves", "oak_log"};
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        EXPECT_EQ(r[7 + i]["type"], expected[i]) << "before, " << cells[i];
        EXPECT_EQ(r[7 + cells.size() + 4 + i]["type"], expected[i]) << "after, " << cells[i];
    }
    EXPECT_FLOAT_EQ(Carried(r[7 + cells.size()], "oak_log"), 0); // the bag paid for the placed log
    EXPECT_FLOAT_EQ(Carried(r.back(), "oak_log"), 0);
    EXPECT_EQ(r.back()["world"]["seed"], 42);
}

TEST_F(SaveRunnerTest, ATreeWhoseTopLeavesLieInAChangedChunkAboveComesBackWholeAndOneTree)
{
    // Seed 42 grows an oak whose crown's top, five leaves at y 16, lies in the layer above its trunk's.
    // Only that upper chunk is changed (saved); the trunk's is generated again once the player comes back.
    const std::vector<std::string> top{"[-3033,16,-1448]", "[-3032,16,-1449]", "[-3032,16,-1448]", "[-3032,16,-1447]",
                                       "[-3031,16,-1448]"};
    const std::string go = R"({"cmd":"teleport","at":[-3031.5,60,-1447.5]})", wait = R"({"cmd":"advance","seconds":3})";
    const std::string leafTree = R"({"cmd":"tree","at":[-3032,16,-1448]})", trunkTree = R"({"cmd":"tree","at":[-3032,15,-1448]})";
    std::vector<std::string> lines{R"({"cmd":"new_game","seed":42})", go, wait, leafTree, trunkTree};
    for (const auto& c : top) lines.push_back(Voxel(c));
    lines.insert(lines.end(), {R"({"cmd":"set_voxel","at":[-3035,28,-1450],"type":"stone"})", R"({"cmd":"save"})",
                               R"({"cmd":"restart"})", R"({"cmd":"continue"})", go, wait, leafTree, trunkTree});
    for (const auto& c : top) lines.push_back(Voxel(c));
    const auto r = Run(lines);
    ASSERT_EQ(r.size(), lines.size());
    for (std::size_t i = 0; i < r.size(); ++i) ASSERT_TRUE(r[i]["ok"].get<bool>()) << i << " " << r[i].dump();
    const std::size_t after = 5 + top.size() + 6;
    ASSERT_TRUE(r[3]["tree"].is_number()) << r[3].dump();
    EXPECT_EQ(r[3]["tree"], r[4]["tree"]) << "one tree before";
    for (std::size_t i = 0; i < top.size(); ++i)
    {
        EXPECT_EQ(r[5 + i]["type"], "oak_leaves") << "before, " << top[i];
        EXPECT_EQ(r[after + 2 + i]["type"], "oak_leaves") << "after, " << top[i];
    }
    EXPECT_EQ(r[after]["tree"], r[3]["tree"]) << r[after].dump();
    EXPECT_EQ(r[after + 1]["tree"], r[3]["tree"]) << r[after + 1].dump();
}

namespace
{
struct Damage
{
    const char* name;
    std::function<void(const fs::path&)> apply;
};

const Damage damages[] = {
    {"zeroed", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(fs::file_size(p), '\0'); }},
    {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 3); }},
    {"flipped bits", [](const fs::path& p) {
         std::string bytes = ReadBytes(p);
         // The first byte of every page after the header's says what the page is.
         for (std::size_t i = 4096; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(bytes[i] ^ 0x24);
         std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
     }},
    {"a folder in its place", [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
     }},
};
} // namespace

TEST_F(SaveRunnerTest, AWorldSaveThatCannotBeReadIsMovedAsideAndContinueRefusedUntilANewGame)
{
    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        fs::remove_all(data);
        // Enough changed chunks that the save spans many pages.
        std::vector<std::string> game{R"({"cmd":"new_game","seed":5})", R"({"cmd":"give","item":"cobblestone","count":3})"};
        for (int i = 0; i < 40; ++i)
            game.push_back(R"({"cmd":"set_voxel","at":[)" + std::to_string(i * 16 - 320) + R"(,30,5],"type":"stone"})");
        game.push_back(R"({"cmd":"save"})");
        auto first = Run(game);
        ASSERT_TRUE(first.back()["ok"].get<bool>()) << first.back().dump();
        damage.apply(data / "world.db");

        const auto r = Run({R"({"cmd":"continue"})", R"({"cmd":"state"})", R"({"cmd":"restart"})",
                            R"({"cmd":"continue"})", R"({"cmd":"log"})"});
        EXPECT_FALSE(r[0]["ok"].get<bool>());
        const std::string refusal = r[0].value("error", "");
        EXPECT_NE(refusal.find("moved to"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("Start a new game"), std::string::npos) << refusal;
        ASSERT_EQ(MovedAside().size(), 1u);
        EXPECT_EQ(r[1]["scene"], "Home");
        EXPECT_FALSE(r[1].contains("world"));
        EXPECT_FALSE(r[3]["ok"].get<bool>()); // still refused: there is no world save now
        EXPECT_NE(r[3].value("error", "").find("no saved world"), std::string::npos) << r[3].dump();

        // The stored bags and player data were left as they were; a new game saves again.
        const auto later = Run({R"({"cmd":"state"})", R"({"cmd":"new_game","seed":6})", R"({"cmd":"save"})",
                                R"({"cmd":"restart"})", R"({"cmd":"continue"})", R"({"cmd":"state"})"});
        EXPECT_FLOAT_EQ(Carried(later[0], "cobblestone"), 3);
        EXPECT_EQ(later[0]["data"]["day"], 1);
        for (std::size_t i = 1; i < later.size(); ++i) EXPECT_TRUE(later[i]["ok"].get<bool>()) << later[i].dump();
        EXPECT_EQ(later.back()["world"]["seed"], 6);
        EXPECT_FLOAT_EQ(Carried(later.back(), "cobblestone"), 0);
    }
}

TEST_F(SaveRunnerTest, ASaveThatCannotBeWrittenAnswersOkFalseAndAnIntactSaveInAReadOnlyFolderLoads)
{
    auto first = Run({R"({"cmd":"new_game","seed":9})", R"({"cmd":"set_voxel","at":[3,30,3],"type":"stone"})",
                      R"({"cmd":"give","item":"cobblestone","count":2})", R"({"cmd":"save"})"});
    ASSERT_TRUE(first.back()["ok"].get<bool>()) << first.back().dump();
    {
        StageTests::Unwritable readOnly(data);
        if (!readOnly.Works()) GTEST_SKIP() << "this process can write into any folder";
        const auto r = Run({R"({"cmd":"continue"})", Voxel("[3,30,3]"), R"({"cmd":"state"})", R"({"cmd":"save"})",
                            R"({"cmd":"quit"})"});
        EXPECT_TRUE(r[0]["ok"].get<bool>()) << r[0].dump();
        EXPECT_EQ(r[1]["type"], "stone");
        EXPECT_FLOAT_EQ(Carried(r[2], "cobblestone"), 2);
        EXPECT_EQ(r[2]["world"]["seed"], 9);
        EXPECT_FALSE(r[3]["ok"].get<bool>());
        EXPECT_NE(r[3].value("error", "").find("could not be written"), std::string::npos) << r[3].dump();
        EXPECT_FALSE(r[4]["ok"].get<bool>());
    }
    // Only the world save refuses writes: the save fails, and continue finds the bags and the
    // world of the save point before it, not the bags of the failed one beside the old world.
    {
        StageTests::Unwritable worldOnly(data / "world.db");
        if (!worldOnly.Works()) GTEST_SKIP() << "this process can write any file";
        const auto r = Run({R"({"cmd":"continue"})", R"({"cmd":"give","item":"cobblestone","count":5})",
                            R"({"cmd":"set_voxel","at":[3,30,3],"type":null})", R"({"cmd":"save"})"});
        EXPECT_TRUE(r[0]["ok"].get<bool>()) << r[0].dump();
        EXPECT_FALSE(r[3]["ok"].get<bool>());
        EXPECT_NE(r[3].value("error", "").find("world save"), std::string::npos) << r[3].dump();
    }
    const auto after = Run({R"({"cmd":"continue"})", Voxel("[3,30,3]"), R"({"cmd":"state"})"});
    EXPECT_TRUE(after[0]["ok"].get<bool>()) << after[0].dump();
    EXPECT_EQ(after[1]["type"], "stone");
    EXPECT_FLOAT_EQ(Carried(after[2], "cobblestone"), 2);
}

TEST_F(SaveRunnerTest, ASecondCopyOnTheSameDataFolderRefusesToStartAndTheFolderIsFreeOnceTheFirstDies)
{
    RunnerProcess first(data, dir / "first.txt");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.Send(R"({"cmd":"new_game","seed":3})")["ok"].get<bool>());
    {
        RunnerProcess second(data, dir / "second.txt");
        ASSERT_TRUE(second.Started());
        second.Write(R"({"cmd":"state"})");
        EXPECT_FALSE(second.Read().has_value()) << "the second copy answered a command";
        EXPECT_EQ(second.Finish(), 1);
        EXPECT_NE(second.Stderr().find("is in use by another copy of Voxmire"), std::string::npos) << second.Stderr();
        EXPECT_NE(second.Stderr().find(fs::weakly_canonical(data).string()), std::string::npos) << second.Stderr();
    }
    EXPECT_TRUE(first.Send(R"({"cmd":"state"})")["ok"].get<bool>()); // the first plays on
    first.Kill();                                                     // no lock file is left behind
    RunnerProcess third(data, dir / "third.txt");
    const auto state = third.Send(R"({"cmd":"state"})");
    EXPECT_TRUE(state.value("ok", false)) << third.Stderr();
    EXPECT_EQ(third.Finish(), 0);
}

} // namespace
