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
    EXPECT_GE(s["blocksPlaced"].get<int>(), 15);
    EXPECT_GE(s["firstPlayableFrameSeconds"].get<double>(), 0.0);
    EXPECT_EQ(s["memory"]["rssAtDawnBytes"].size(), 1u);
}

TEST(BotSoak, ATravellerAcrossTheWorldKeepsTheLoadedChunksAndTheMemoryLevel)
{
    Folder data;
    const auto s = Summary("--travel 8 --seed 5", data.path);
    ASSERT_TRUE(s.is_object()) << s.dump();
    EXPECT_TRUE(s["ok"].get<bool>()) << s.dump();
    EXPECT_EQ(s["log"]["errors"], 0) << s["log"].dump();
    ASSERT_EQ(s["stops"].size(), 8u);
    // The visible distance of 8 chunks holds about 2,300 chunks around the player (a column of 17 by 17,
    // the heights the terrain spans); what was left behind is dropped.
    for (const auto& stop : s["stops"])
    {
        EXPECT_GT(stop["chunks"].get<int>(), 1000) << stop.dump();
        EXPECT_LT(stop["chunks"].get<int>(), 3000) << stop.dump();
    }
    // An hour of game time of walking at each stop.
    EXPECT_GE(s["gameSeconds"].get<double>(), 8 * 50.0);
    // The same number of chunks at every stop, so the same memory: the chunks dropped on the main thread
    // go back, they do not pile up in the workers' allocation arenas (which took about half as much again
    // by the last stops). The middle of the last three stops against the first, since one stop may catch
    // the world mid-stream.
    std::vector<double> last;
    for (std::size_t i = 5; i < 8; ++i) last.push_back(s["stops"][i]["rssBytes"].get<double>());
    std::sort(last.begin(), last.end());
    const double first = s["stops"][0]["rssBytes"].get<double>();
    EXPECT_LT(last[1], first * 1.2) << s["stops"].dump();
}
