// The automatic player as a program: `voxmire sim --bot` plays a new game for
// a day on the manual clock and its summary must show a day survived with the
// crafting chain, the shelter and no error in the log; the travelling soak
// must keep the loaded chunks within the visible area and the memory level
// from stop to stop.
#include "platform/stage/storage/JsonCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct Folder
{
    fs::path path;
    Folder()
    {
        std::string tmpl = (fs::temp_directory_path() / "voxmire-bot-soak-XXXXXX").string();
        if (mkdtemp(tmpl.data()) != nullptr) path = tmpl;
    }
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The program under test; VOXMIRE_RUNNER names another build (an older one, to see a fault it had).
std::string Program()
{
    const char* other = std::getenv("VOXMIRE_RUNNER");
    return other != nullptr && *other != '\0' ? other : VOXMIRE_BINARY;
}

// Runs the program with the arguments (no shell words in them) and reads its summary line.
Stage::Json Summary(const std::string& arguments, const fs::path& data)
{
    const std::string command = Program() + " sim --bot " + arguments + " --data-dir '" + data.string() +
                                "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return nullptr;
    std::string out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return Stage::Json::parse(out, nullptr, false);
}

// Runs the runner on the data folder with these command lines and reads its answers, one a line.
std::vector<Stage::Json> Runner(const std::string& lines, const fs::path& data)
{
    const std::string command = "printf '" + lines + "' | " + Program() + " sim --data-dir '" + data.string() +
                                "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<Stage::Json> answers;
    if (!pipe) return answers;
    std::string out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        answers.push_back(Stage::Json::parse(out.substr(start, end - start), nullptr, false));
    return answers;
}

double Of(const Stage::Json& map, const char* key) { return map.contains(key) ? map[key].get<double>() : 0.0; }
} // namespace

TEST(BotSoak, ADayOfPlayCraftsTheChainBuildsTheHutAndLogsNoError)
{
    Folder data;
    const auto s = Summary("--days 1 --seed 42", data.path);
    ASSERT_TRUE(s.is_object()) << s.dump();
    EXPECT_TRUE(s["ok"].get<bool>()) << s.dump();
    EXPECT_EQ(s["log"]["errors"], 0) << s["log"].dump();
    EXPECT_EQ(s["refused"], 0) << s["firstRefusals"].dump();
    EXPECT_EQ(s["daysSurvived"], 1);
    // A day is 1,200 s of game time at 60 frames a second; the play began at 08:00, so the first dawn
    // came after 21 hours.
    EXPECT_NEAR(s["gameSeconds"].get<double>(), 21 * 50.0, 30.0);
    EXPECT_GT(s["frames"].get<long long>(), 21 * 50 * 60 - 2000);
    for (const char* item : {"oak_planks", "stick", "crafting_table", "wooden_pickaxe", "oak_door", "stone_pickaxe",
                             "furnace"})
        EXPECT_GE(Of(s["crafted"], item), 1.0) << item << " " << s["crafted"].dump();
    for (const char* item : {"crafting_table", "furnace", "oak_door"})
        EXPECT_GE(Of(s["placed"], item), 1.0) << item << " " << s["placed"].dump();
    EXPECT_GE(Of(s["gathered"], "oak_log"), 5.0);
    EXPECT_GE(Of(s["gathered"], "cobblestone"), 8.0);
    EXPECT_TRUE(s["shelterBuilt"].get<bool>());
    // The night's reward at dawn (the popup stops the game's time until it is answered).
    EXPECT_GE(Of(s["popups"], "PopupVictory"), 1.0) << s["popups"].dump();
    EXPECT_GE(s["blocksPlaced"].get<int>(), 15);
    EXPECT_GE(s["firstPlayableFrameSeconds"].get<double>(), 0.0);
    EXPECT_EQ(s["memory"]["rssAtDawnBytes"].size(), 1u);
    // The play ends with the game's save: the folder holds the game, which a new process continues on the
    // day the player reached, with the stations it placed standing where it put them.
    EXPECT_TRUE(s["save"]["ok"].get<bool>()) << s["save"].dump();
    EXPECT_GT(s["save"]["modifiedChunks"].get<int>(), 0) << s["save"].dump();
    EXPECT_GT(s["save"]["worldDbBytes"].get<long long>(), 0) << s["save"].dump();
    const auto answers = Runner("{\"cmd\":\"continue\"}\\n{\"cmd\":\"state\"}\\n"
                                "{\"cmd\":\"blocks\",\"kind\":\"crafting_table\"}\\n"
                                "{\"cmd\":\"blocks\",\"kind\":\"furnace\"}\\n",
                                data.path);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answers[0].value("ok", false)) << answers[0].dump();
    EXPECT_EQ(answers[1]["scene"], "SampleScene") << answers[1].dump().substr(0, 500);
    EXPECT_EQ(answers[1]["data"]["day"], 2);
    EXPECT_EQ(answers[1]["data"]["continueGame"], true);
    EXPECT_GE(Of(s["placed"], "crafting_table"), 1.0);
    EXPECT_EQ(answers[2]["blocks"].size(), static_cast<std::size_t>(Of(s["placed"], "crafting_table")))
        << answers[2].dump();
    EXPECT_EQ(answers[3]["blocks"].size(), static_cast<std::size_t>(Of(s["placed"], "furnace")))
        << answers[3].dump();
}

TEST(BotSoak, ADayOnAnIronSeedMinesTheOreSmeltsItAndMakesAnIronPickaxe)
{
    // Seed 11's mine passes iron within a few blocks of its steps on the first day (seed 42's day, above, does
    // not): the ore in sight is dug to, the lumps come into the bags, the furnace makes them ingots and the
    // table an iron pickaxe, all on day 1.
    Folder data;
    const auto s = Summary("--days 1 --seed 11", data.path);
    ASSERT_TRUE(s.is_object()) << s.dump();
    EXPECT_TRUE(s["ok"].get<bool>()) << s.dump();
    EXPECT_EQ(s["log"]["errors"], 0) << s["log"].dump();
    EXPECT_EQ(s["refused"], 0) << s["firstRefusals"].dump();
    EXPECT_GE(Of(s["broken"], "iron_ore"), 3.0) << s["broken"].dump();
    EXPECT_GE(Of(s["gathered"], "iron_ore"), 3.0) << s["gathered"].dump();
    EXPECT_GE(Of(s["crafted"], "iron_ingot"), 3.0) << s["crafted"].dump();
    EXPECT_GE(Of(s["crafted"], "iron_pickaxe"), 1.0) << s["crafted"].dump();
    EXPECT_EQ(s["firstCraftedDay"].value("iron_pickaxe", 0), 1) << s["firstCraftedDay"].dump();
    EXPECT_GE(Of(s["goals"], "smelt"), 1.0) << s["goals"].dump();
}

TEST(BotSoak, ATravellerAcrossTheWorldKeepsTheLoadedChunksAndTheMemoryLevel)
{
    Folder data;
    // 22 stops: an in-game hour's walk at each, past the first dawn (21 hours after the start at 08:00).
    const auto s = Summary("--travel 22 --seed 5", data.path);
    ASSERT_TRUE(s.is_object()) << s.dump();
    EXPECT_TRUE(s["ok"].get<bool>()) << s.dump();
    EXPECT_EQ(s["log"]["errors"], 0) << s["log"].dump();
    ASSERT_EQ(s["stops"].size(), 22u);
    // The visible distance of 8 chunks holds about 2,300 chunks around the player (a column of 17 by 17,
    // the heights the terrain spans); what was left behind is dropped.
    for (const auto& stop : s["stops"])
    {
        EXPECT_GT(stop["chunks"].get<int>(), 1000) << stop.dump();
        EXPECT_LT(stop["chunks"].get<int>(), 3000) << stop.dump();
    }
    // An hour of game time of walking at each stop: the dawn's popup, which stops the game's time, was
    // answered (and so was a death's, should one come), so the walks after it went on.
    EXPECT_GE(s["gameSeconds"].get<double>(), 22 * 50.0);
    EXPECT_GE(Of(s["popups"], "PopupVictory"), 1.0) << s["popups"].dump();
    for (std::size_t i = 0; i < s["stops"].size(); ++i)
        EXPECT_GT(s["stops"][i]["walked"].get<double>(), 1.0) << i << " " << s["stops"][i].dump();
    // The same number of chunks at every stop, so the same memory: the chunks dropped on the main thread
    // go back, they do not pile up in the workers' allocation arenas (which took about half as much again
    // by the last stops). The middle of the last three stops against the first, since one stop may catch
    // the world mid-stream.
    std::vector<double> last;
    for (std::size_t i = 19; i < 22; ++i) last.push_back(s["stops"][i]["rssBytes"].get<double>());
    std::sort(last.begin(), last.end());
    const double first = s["stops"][0]["rssBytes"].get<double>();
    EXPECT_LT(last[1], first * 1.2) << s["stops"].dump();
}
