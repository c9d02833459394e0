// The headless runner end to end: the real binary, a script of commands,
// one JSON result per line.
#include "platform/stage/storage/JsonCodec.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class RunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/voxmire-sim-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the binary over the given command lines and returns the parsed results.
    std::vector<Stage::Json> Run(const std::vector<std::string>& lines) { return Run(lines, dir / "data"); }
    std::vector<Stage::Json> Run(const std::vector<std::string>& lines, const fs::path& dataDir)
    {
        const fs::path script = dir / "script.jsonl";
        {
            std::ofstream out(script);
            for (const auto& l : lines) out << l << "\n";
        }
        const std::string command = std::string(VOXMIRE_BINARY) + " sim --data-dir '" + dataDir.string() +
                                    "' --script '" + script.string() + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::vector<Stage::Json> results;
        char buffer[1 << 16];
        std::string pending;
        while (pipe && fgets(buffer, sizeof buffer, pipe))
        {
            pending += buffer;
            if (!pending.empty() && pending.back() == '\n')
            {
                results.push_back(Stage::Json::parse(pending));
                pending.clear();
            }
        }
        if (pipe)
        {
            EXPECT_EQ(pclose(pipe), 0);
        }
        return results;
    }

    fs::path dir;
};
} // namespace

TEST_F(RunnerTest, BadLinesGetAnErrorAndTheRunnerGoesOn)
{
    auto r = Run({"not json", "[1,2]", R"({"cmd":"fly"})", R"({"cmd":"advance"})", R"({"cmd":"advance","seconds":-1})",
                  R"({"cmd":"pause","value":"yes"})", R"({"cmd":"raise","event":"Nope"})",
                  R"({"cmd":"tap","bag":"bag8","slot":1e30})", R"({"cmd":"tap","bag":"bag8","slot":-3e9})",
                  R"({"cmd":"tap","bag":"bag8","slot":0.5})", R"({"cmd":"state"})"});
    ASSERT_EQ(r.size(), 11u);
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
    {
        EXPECT_FALSE(r[i]["ok"].get<bool>()) << i;
        EXPECT_TRUE(r[i]["error"].is_string()) << i;
    }
    EXPECT_TRUE(r.back()["ok"].get<bool>());
    EXPECT_EQ(r.back()["data"]["coin"], 1000);
}

TEST_F(RunnerTest, SavedStateSurvivesARestartAndUnsavedStateDoesNot)
{
    auto r = Run({R"({"cmd":"new_game","seed":7})", R"({"cmd":"advance","seconds":1})", R"({"cmd":"save"})",
                  R"({"cmd":"state"})", R"({"cmd":"restart"})", R"({"cmd":"state"})", R"({"cmd":"new_game","seed":7})",
                  R"({"cmd":"restart"})", R"({"cmd":"state"})"});
    ASSERT_EQ(r.size(), 9u);
    for (const auto& x : r) EXPECT_TRUE(x["ok"].get<bool>()) << x.dump();
    EXPECT_EQ(r[3]["data"]["session"], 2);
    EXPECT_EQ(r[5]["data"]["day"], 1);     // the saved day came back
    EXPECT_EQ(r[5]["data"]["session"], 2); // and the saved session count
    EXPECT_EQ(r[8]["data"]["session"], 2); // the unsaved second game left nothing behind
}

namespace
{
// Quantity of an item over the hot bar and the backpack in a state result.
float Carried(const Stage::Json& state, const std::string& item)
{
    float n = 0;
    for (const char* bag : {"bag8", "bag16"})
        for (const auto& slot : state["bags"][bag])
            if (slot["itemName"] == item) n += slot["quantity"].get<float>();
    return n;
}

int SlotOf(const Stage::Json& state, const std::string& item)
{
    const auto& bag = state["bags"]["bag8"];
    for (std::size_t i = 0; i < bag.size(); ++i)
        if (bag[i]["itemName"] == item) return static_cast<int>(i);
    return -1;
}
} // namespace

TEST_F(RunnerTest, StartingKitAndPlanksFromALogInTheSmallGrid)
{
    auto r = Run({R"({"cmd":"new_game","seed":5})", R"({"cmd":"state"})", R"({"cmd":"give","item":"oak_log","count":2})",
                  R"({"cmd":"tap","bag":"bag8","slot":5})", R"({"cmd":"tap","bag":"craft4","slot":0})",
                  R"({"cmd":"tap","bag":"bag8","slot":5})", R"({"cmd":"craft","bag":"craft4"})",
                  R"({"cmd":"craft","bag":"craft4"})", R"({"cmd":"state"})"});
    ASSERT_EQ(r.size(), 9u);
    const std::vector<std::string> kit{"torch", "fishing_rod", "bow", "wooden_sword", "wooden_pickaxe"};
    for (std::size_t i = 0; i < kit.size(); ++i) EXPECT_EQ(r[1]["bags"]["bag8"][i]["itemName"], kit[i]) << i;
    EXPECT_TRUE(r[6]["crafted"].get<bool>()) << r[6].dump();
    EXPECT_FALSE(r[7]["crafted"].get<bool>()); // the grid is empty again: one unit per grid slot was used
    EXPECT_FLOAT_EQ(Carried(r[8], "oak_planks"), 4);
    EXPECT_FLOAT_EQ(Carried(r[8], "oak_log"), 1);
    EXPECT_GE(SlotOf(r[8], "oak_planks"), 0); // delivered to the hot bar first
}

TEST_F(RunnerTest, LogsToPlanksSticksAndATableSurviveSaveAndRestart)
{
    // The kit fills hot-bar slots 0-4; the two logs go to slot 5. A batch of planks goes to the first
    // slot that is free or holds planks: the first to slot 6, the second to slot 5 once the logs are gone.
    const std::vector<std::string> lines{
        R"({"cmd":"new_game","seed":5})", R"({"cmd":"give","item":"oak_log","count":2})",
        R"({"cmd":"tap","bag":"bag8","slot":5})", R"({"cmd":"tap","bag":"craft4","slot":0})",
        R"({"cmd":"tap","bag":"bag8","slot":5})", R"({"cmd":"craft","bag":"craft4"})",
        R"({"cmd":"tap","bag":"bag8","slot":5})", R"({"cmd":"tap","bag":"craft4","slot":0})",
        R"({"cmd":"craft","bag":"craft4"})", R"({"cmd":"state"})",
        // sticks: two planks of slot 5, one above the other
        R"({"cmd":"tap","bag":"bag8","slot":5})", R"({"cmd":"tap","bag":"craft4","slot":0})",
        R"({"cmd":"tap","bag":"craft4","slot":2})", R"({"cmd":"tap","bag":"bag8","slot":5})",
        R"({"cmd":"craft","bag":"craft4"})",
        // a crafting table: the four planks of slot 6
        R"({"cmd":"tap","bag":"bag8","slot":6})", R"({"cmd":"tap","bag":"craft4","slot":0})",
        R"({"cmd":"tap","bag":"craft4","slot":1})", R"({"cmd":"tap","bag":"craft4","slot":2})",
        R"({"cmd":"tap","bag":"craft4","slot":3})", R"({"cmd":"craft","bag":"craft4"})", R"({"cmd":"state"})",
        R"({"cmd":"save"})", R"({"cmd":"restart"})", R"({"cmd":"continue"})", R"({"cmd":"state"})"};
    auto r = Run(lines);
    ASSERT_EQ(r.size(), lines.size());
    for (std::size_t i : {5u, 8u, 14u, 20u}) EXPECT_TRUE(r[i]["crafted"].get<bool>()) << i << " " << r[i].dump();
    EXPECT_FLOAT_EQ(Carried(r[9], "oak_planks"), 8);
    const auto& before = r[21];
    EXPECT_FLOAT_EQ(Carried(before, "stick"), 4);
    EXPECT_FLOAT_EQ(Carried(before, "crafting_table"), 1);
    EXPECT_FLOAT_EQ(Carried(before, "oak_planks"), 2);
    EXPECT_FLOAT_EQ(Carried(before, "oak_log"), 0);
    const auto& after = r[25];
    EXPECT_EQ(after["bags"]["bag8"], before["bags"]["bag8"]);
    EXPECT_EQ(after["bags"]["bag16"], before["bags"]["bag16"]);
    EXPECT_TRUE(after["data"]["continueGame"].get<bool>());
}

namespace
{
// A script built command by command, remembering where the snapshots fall.
struct Script
{
    std::vector<std::string> lines;
    std::size_t Add(const Stage::Json& command)
    {
        lines.push_back(command.dump());
        return lines.size() - 1;
    }
    std::size_t State() { return Add({{"cmd", "state"}}); }
    void Aim(int x, int y, int z, bool up = false)
    {
        Stage::Json c{{"cmd", "aim"}, {"cell", {x, y, z}}};
        if (up) c["face"] = {0, 1, 0};
        Add(c);
    }
    void Tap(const char* bag, int slot) { Add({{"cmd", "tap"}, {"bag", bag}, {"slot", slot}}); }
    // One unit per tap from a slot into grid slots, then the slot tapped again to end the move.
    void Move(const char* bag, int slot, const char* grid, std::initializer_list<int> into)
    {
        Tap(bag, slot);
        for (int i : into) Tap(grid, i);
        Tap(bag, slot);
    }
};
} // namespace

// The first day of a game through the runner: a tree felled by hand, a pickaxe crafted, stone broken, a
// hut with a door (the home moves), starving to death on the manual clock, and the free revival at home
// with the bags empty when the continue popup's countdown runs out.
TEST_F(RunnerTest, FirstDayFromATreeToAHutThenStarvingAndTheFreeRevivalAtHome)
{
    Script s;
    s.Add({{"cmd", "new_game"}, {"seed", 42}});
    // Seed 42: an oak stands at (6, 4..8, 6) on flat grass at y = 3; stone lies right under the grass.
    s.Add({{"cmd", "teleport"}, {"at", {5.5, 4, 6.5}}});
    s.Add({{"cmd", "select"}, {"slot", -1}});
    const auto oak = s.Add({{"cmd", "tree"}, {"at", {6, 4, 6}}});
    for (int pass = 0; pass < 2; ++pass) // the second pass takes what leaves hid the first time
        for (int y = 4; y <= 8; ++y)
        {
            s.Aim(6, y, 6);
            s.Add({{"cmd", "hit"}, {"seconds", 3.4}});
        }
    // The crown falls within 10 s of the last log; its drops land around the player.
    s.Add({{"cmd", "advance"}, {"seconds", 12}});
    const auto felled = s.State();
    const auto crown = s.Add({{"cmd", "tree"}, {"at", {6, 9, 6}}});
    s.Tap("bag8", 6); // the saplings the leaves dropped go to the end of the backpack,
    s.Tap("bag16", 15);
    s.Tap("bag8", 7); // and the dirt picked up after them takes their slot
    s.Tap("bag8", 6);
    s.Add({{"cmd", "give"}, {"item", "dirt_block"}, {"count", 1}}); // the hut's upper ring takes three
    // Five logs (slot 5) into planks, two planks into sticks, then a pickaxe and doors on the table's grid.
    for (int i = 0; i < 5; ++i)
    {
        s.Tap("bag8", 5);
        s.Tap("craft4", 0);
        s.Add({{"cmd", "craft"}, {"bag", "craft4"}});
    }
    s.Move("bag8", 5, "craft4", {0, 1});
    s.Add({{"cmd", "craft"}, {"bag", "craft4"}});
    s.Move("bag8", 7, "craft9", {0, 1, 2});
    s.Move("bag16", 0, "craft9", {4, 7});
    const auto pickaxe = s.Add({{"cmd", "craft"}, {"bag", "craft9"}});
    s.Move("bag8", 7, "craft9", {0, 1, 2, 3, 4, 5});
    const auto doors = s.Add({{"cmd", "craft"}, {"bag", "craft9"}});
    const auto crafted = s.State();
    // Stone under the grass, with the pickaxe.
    s.Add({{"cmd", "teleport"}, {"at", {0.5, 4, 0.5}}});
    s.Add({{"cmd", "select"}, {"slot", 4}});
    s.Aim(2, 3, 2);
    s.Add({{"cmd", "hit"}, {"seconds", 0.9}});
    s.Add({{"cmd", "teleport"}, {"at", {2.5, 4, 3.5}}});
    s.Aim(2, 2, 2);
    s.Add({{"cmd", "hit"}, {"seconds", 3.0}});
    s.Add({{"cmd", "advance"}, {"seconds", 2}});
    const auto mined = s.State();
    // A hut of three by three around the player, corners first; the door in the gap moves the home.
    s.Tap("bag16", 2); // the cobblestone into the hot bar, the torch into the backpack
    s.Tap("bag8", 0);
    s.Add({{"cmd", "teleport"}, {"at", {2.5, 4, -1.5}}});
    s.Add({{"cmd", "advance"}, {"seconds", 0.5}});
    const auto beforeHome = s.State();
    const int ring[][2] = {{1, -3}, {3, -3}, {1, -1}, {3, -1}, {2, -3}, {1, -2}, {3, -2}};
    s.Add({{"cmd", "select"}, {"slot", 7}});
    for (const auto& c : ring)
    {
        s.Aim(c[0], 3, c[1], true);
        s.Add({{"cmd", "use"}});
    }
    const int upper[] = {5, 5, 6, 6, 6, 0}; // planks, dirt, the cobblestone: six of the seven
    for (int i = 0; i < 6; ++i)
    {
        s.Add({{"cmd", "select"}, {"slot", upper[i]}});
        s.Aim(ring[i][0], 4, ring[i][1], true);
        s.Add({{"cmd", "use"}});
    }
    s.Tap("bag16", 1); // the doors into the emptied first slot
    s.Tap("bag8", 0);
    s.Add({{"cmd", "select"}, {"slot", 0}});
    s.Aim(2, 3, -1, true);
    s.Add({{"cmd", "use"}});
    s.Add({{"cmd", "advance"}, {"seconds", 3}});
    const auto built = s.State();
    std::vector<std::size_t> walls;
    for (const auto& c : ring)
        for (int y : {4, 5}) walls.push_back(s.Add({{"cmd", "voxel"}, {"at", {c[0], y, c[1]}}}));
    // Away from home, the bar empties in 2,400 s of game time and the last health goes 4 s a point. By
    // day: each stretch starts at 08:00 (a jump of the clock counts no day), so no night's creatures come
    // and no morning's day-survived popup stops the game.
    s.Add({{"cmd", "teleport"}, {"at", {10.5, 4, -8.5}}});
    for (int stretch = 0; stretch < 6; ++stretch)
    {
        s.Add({{"cmd", "time"}, {"hours", 8}});
        s.Add({{"cmd", "advance"}, {"seconds", 400}});
    }
    s.Add({{"cmd", "advance"}, {"seconds", 26}}); // the last six points of health
    const auto starved = s.State();
    // Down, the death interstitial, then the continue popup: its countdown brings the player back home
    // for free.
    s.Add({{"cmd", "advance"}, {"seconds", 15}});
    const auto revived = s.State();

    auto r = Run(s.lines);
    ASSERT_EQ(r.size(), s.lines.size());
    for (std::size_t i = 0; i < r.size(); ++i) ASSERT_TRUE(r[i]["ok"].get<bool>()) << s.lines[i] << " " << r[i].dump();

    EXPECT_EQ(r[oak]["model"], "oak");
    EXPECT_EQ(r[oak]["logs"], 5);
    EXPECT_GT(r[oak]["leaves"].get<int>(), 0);
    EXPECT_FLOAT_EQ(Carried(r[felled], "oak_log"), 5);
    EXPECT_GT(Carried(r[felled], "oak_sapling"), 0); // falling leaves drop saplings
    EXPECT_EQ(r[felled]["bags"]["bag8"][6]["itemName"], "oak_sapling");
    EXPECT_TRUE(r[crown]["tree"].is_null()); // the tree's registration is gone with its leaves
    EXPECT_TRUE(r[pickaxe]["crafted"].get<bool>());
    EXPECT_TRUE(r[doors]["crafted"].get<bool>());
    EXPECT_FLOAT_EQ(Carried(r[crafted], "wooden_pickaxe"), 2); // the kit's and the new one
    EXPECT_FLOAT_EQ(Carried(r[crafted], "oak_door"), 3);
    EXPECT_FLOAT_EQ(Carried(r[mined], "cobblestone"), 1);
    EXPECT_LT(r[mined]["bags"]["bag8"][4]["durability"].get<float>(), 60); // the pickaxe wore
    for (std::size_t i = 0; i + 1 < walls.size(); ++i) // the last upper block was not there to place
        EXPECT_FALSE(r[walls[i]]["type"].is_null()) << i;
    EXPECT_TRUE(r[walls.back()]["type"].is_null());
    EXPECT_FLOAT_EQ(Carried(r[built], "oak_door"), 2); // one placed, and it stays placed
    const auto& homeBefore = r[beforeHome]["player"]["home"];
    const auto& home = r[built]["player"]["home"];
    EXPECT_NE(home, homeBefore);
    EXPECT_NEAR(home[0].get<float>(), 2.5f, 1e-3f);
    EXPECT_NEAR(home[2].get<float>(), -1.5f, 1e-3f);

    const auto& dead = r[starved];
    EXPECT_FLOAT_EQ(dead["player"]["hunger"]["current"].get<float>(), 0);
    EXPECT_FLOAT_EQ(dead["player"]["health"]["current"].get<float>(), 0);
    EXPECT_FLOAT_EQ(dead["data"]["health"].get<float>(), 0);

    const auto& back = r[revived];
    for (const char* bag : {"bag8", "bag16", "charEquipments"})
        for (const auto& slot : back["bags"][bag]) EXPECT_FLOAT_EQ(slot["quantity"].get<float>(), 0) << bag;
    EXPECT_EQ(back["player"]["selected"], -1);
    EXPECT_FLOAT_EQ(back["player"]["health"]["current"].get<float>(), 20);
    EXPECT_FLOAT_EQ(back["player"]["hunger"]["current"].get<float>(), 20);
    const auto& at = back["player"]["position"];
    EXPECT_NEAR(at[0].get<float>(), 2.5f, 1e-3f);
    EXPECT_NEAR(at[1].get<float>(), 4.0f, 1e-3f); // on the floor of the hut
    EXPECT_NEAR(at[2].get<float>(), -1.5f, 1e-3f);
}

TEST_F(RunnerTest, ThePlayersCommandsReachItsHitPathAndViewAndRefuseBadFields)
{
    const std::vector<std::string> lines{
        R"({"cmd":"damage","amount":3})",
        R"({"cmd":"new_game","seed":5})",
        R"({"cmd":"damage","amount":3})",
        R"({"cmd":"view","third":true})",
        R"({"cmd":"state"})",
        R"({"cmd":"damage","amount":-1})",
        R"({"cmd":"damage","amount":2,"direction":[100,0,0]})",
        R"({"cmd":"view","third":"yes"})",
        R"({"cmd":"aim"})",
        R"({"cmd":"aim","object":"nobody"})",
        R"({"cmd":"set_voxel","at":[3,8,0],"type":"stone"})",
        R"({"cmd":"aim","cell":[3,8,0]})",
        R"({"cmd":"set_voxel","at":[-3,8,0],"type":"stone"})",
        R"({"cmd":"look_at","at":[-2.5,8.5,0.5]})",
        R"({"cmd":"state"})"};
    auto r = Run(lines);
    ASSERT_EQ(r.size(), lines.size());
    EXPECT_FALSE(r[0]["ok"].get<bool>()); // no player before a game
    EXPECT_TRUE(r[2]["ok"].get<bool>());
    const auto& state = r[4];
    EXPECT_TRUE(state["player"]["thirdPerson"].get<bool>());
    EXPECT_FLOAT_EQ(state["player"]["health"]["current"].get<float>(), 17);
    EXPECT_FLOAT_EQ(state["data"]["health"].get<float>(), 17);
    for (std::size_t i = 5; i <= 9; ++i) EXPECT_FALSE(r[i]["ok"].get<bool>()) << lines[i];
    EXPECT_TRUE(r[11]["ok"].get<bool>()) << r[11].dump(); // a block in the air, in reach: the crosshair is on it
    EXPECT_EQ(r[11]["cell"], Stage::Json::array({3, 8, 0}));
    // The crosshair follows a turn at once: the state right after look_at rests on the new cell.
    EXPECT_EQ(r[14]["player"]["crosshair"]["cell"], Stage::Json::array({-3, 8, 0})) << r[14]["player"].dump();
    EXPECT_TRUE(r[14]["player"]["crosshair"]["onBlock"].get<bool>());
}

namespace
{
// The settings database of a data folder, with one table whose name and schema hold the byte 0xFF.
void WriteSettingsWithAByteFFInTheSchema(const fs::path& db)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    const char* sql = "CREATE TABLE x(a); PRAGMA writable_schema=ON;"
                      "UPDATE sqlite_master SET name = CAST(X'78FF' AS TEXT),"
                      " sql = CAST(X'435245415445205441424C452078FF28612900' AS TEXT) WHERE name = 'x';";
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}
} // namespace

TEST_F(RunnerTest, LogLinesThatAreNotUtf8AreEscapedAndTheRunnerGoesOn)
{
    // A data folder whose name is not UTF-8, holding a settings file that is not a database: the
    // stored settings log the path when they move the file aside.
    const fs::path badName = dir / "data\xff";
    fs::create_directories(badName);
    std::ofstream(badName / "settings.db") << "not a database at all";
    // A settings database whose schema holds a byte 0xFF: SQLite's message quotes it.
    const fs::path badSchema = dir / "schema";
    fs::create_directories(badSchema);
    WriteSettingsWithAByteFFInTheSchema(badSchema / "settings.db");

    for (const auto& data : {badName, badSchema})
    {
        auto r = Run({R"({"cmd":"state"})", R"({"cmd":"log"})", R"({"cmd":"new_game","seed":2})", R"({"cmd":"log"})"},
                     data);
        ASSERT_EQ(r.size(), 4u) << data;
        for (const auto& x : r) EXPECT_TRUE(x["ok"].get<bool>()) << x.dump();
        bool escaped = false;
        for (const auto& line : r[1]["lines"])
            escaped = escaped || line["text"].get<std::string>().find("\\xff") != std::string::npos;
        EXPECT_TRUE(escaped) << r[1].dump();
    }
}

namespace
{
struct Outcome
{
    std::string out; // standard output and standard error
    int status = -1;
};

Outcome Shell(const std::string& arguments)
{
    Outcome o;
    FILE* pipe = popen((std::string(VOXMIRE_BINARY) + " " + arguments + " 2>&1 </dev/null").c_str(), "r");
    if (pipe == nullptr) return o;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) o.out.append(buffer, n);
    const int status = pclose(pipe);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}
} // namespace

TEST(RunnerCommandLine, HelpPrintsTheUsageAndAnUnknownOptionIsAnErrorWithTheUsage)
{
    struct Case
    {
        const char* arguments;
        int status;
        const char* says; // besides the usage
    };
    const Case cases[] = {
        {"--help", 0, ""},
        {"-h", 0, ""},
        {"--bogus", 2, "--bogus"},
        {"sim --bogus", 2, "--bogus"},
        {"sim --demo extra", 2, "extra"},
        {"--seed -1", 2, "--seed"},
        {"--seed 18446744073709551616", 2, "--seed"},
        {"--frames", 2, "--frames"},
    };
    for (const auto& c : cases)
    {
        const auto o = Shell(c.arguments);
        EXPECT_EQ(o.status, c.status) << c.arguments << "\n" << o.out;
        EXPECT_NE(o.out.find("voxmire sim [--script FILE] [--data-dir DIR] [--demo]"), std::string::npos)
            << c.arguments << "\n" << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << c.arguments << "\n" << o.out;
    }
}

TEST_F(RunnerTest, CreaturesAreSummonedFedHitAndListed)
{
    auto r = Run({R"({"cmd":"new_game","seed":7})", R"({"cmd":"time","hours":12})",
                  R"({"cmd":"give","item":"wheat","count":3})", R"({"cmd":"select","slot":0})",
                  R"({"cmd":"summon","kind":"Pig","at":[0.5,80,0.5],"limit":false})", R"({"cmd":"state"})",
                  R"({"cmd":"summon","kind":"dirt_block","at":[0.5,80,0.5]})", R"({"cmd":"feed","mob":100000})"});
    ASSERT_EQ(r.size(), 8u);
    ASSERT_TRUE(r[4]["summoned"].get<bool>());
    const auto index = r[4]["mob"].get<int>();
    const auto& mob = r[5]["mobs"].at(static_cast<std::size_t>(index));
    EXPECT_EQ(mob["kind"], "Pig");
    EXPECT_NEAR(mob["position"][1].get<double>(), 80.0, 1e-3);
    EXPECT_TRUE(mob["hungry"].get<bool>());
    EXPECT_FALSE(r[6]["summoned"].get<bool>()); // not a creature: nothing comes
    EXPECT_FALSE(r[7]["ok"].get<bool>());

    const std::string m = std::to_string(index);
    auto t = Run({R"({"cmd":"new_game","seed":7})", R"({"cmd":"time","hours":12})",
                  R"({"cmd":"give","item":"wheat","count":3})", R"({"cmd":"select","slot":0})",
                  R"({"cmd":"summon","kind":"Pig","at":[0.5,80,0.5],"limit":false})",
                  R"({"cmd":"feed","mob":)" + m + R"(,"item":"wheat"})", R"({"cmd":"feed","mob":)" + m + R"(,"item":"wheat"})",
                  R"({"cmd":"hit_mob","mob":)" + m + R"(,"damage":2,"direction":[1,0,0]})", R"({"cmd":"state"})",
                  R"({"cmd":"hit_mob","mob":)" + m + R"(,"damage":100})"});
    ASSERT_EQ(t.size(), 10u);
    EXPECT_TRUE(t[5]["fed"].get<bool>());
    EXPECT_FALSE(t[6]["fed"].get<bool>()); // fed already
    EXPECT_TRUE(t[7]["alive"].get<bool>());
    const auto& hit = t[8]["mobs"].at(static_cast<std::size_t>(index));
    EXPECT_FALSE(hit["hungry"].get<bool>());
    EXPECT_TRUE(hit["beaten"].get<bool>());
    EXPECT_DOUBLE_EQ(hit["health"]["current"].get<double>(), 8.0);
    EXPECT_FALSE(t[9]["alive"].get<bool>());
}

// Feeding by place takes the hungry creature nearest the point, within 4 units, that eats the item.
TEST_F(RunnerTest, FeedingByPlaceTakesTheNearestHungryEaterWithinReach)
{
    auto r = Run({R"({"cmd":"new_game","seed":7})", R"({"cmd":"time","hours":12})",
                  R"({"cmd":"give","item":"wheat","count":3})", R"({"cmd":"select","slot":0})",
                  R"({"cmd":"summon","kind":"Pig","at":[0.5,80,0.5],"limit":false})",
                  R"({"cmd":"summon","kind":"Pig","at":[3.0,80,0.5],"limit":false})",
                  R"({"cmd":"feed","near":[2.5,80,0.5],"item":"wheat"})",
                  R"({"cmd":"feed","near":[2.5,80,0.5],"item":"wheat"})",
                  R"({"cmd":"feed","near":[2.5,80,0.5],"item":"wheat"})",
                  R"({"cmd":"feed","near":[20.5,80,0.5],"item":"wheat"})",
                  R"({"cmd":"feed","mob":0,"near":[2.5,80,0.5],"item":"wheat"})"});
    ASSERT_EQ(r.size(), 11u);
    EXPECT_TRUE(r[6]["fed"].get<bool>());
    EXPECT_EQ(r[6]["mob"], r[5]["mob"]); // the nearer one first
    EXPECT_TRUE(r[7]["fed"].get<bool>());
    EXPECT_EQ(r[7]["mob"], r[4]["mob"]); // then the other, still within reach
    EXPECT_FALSE(r[8]["fed"].get<bool>()); // no hungry one is left there
    EXPECT_FALSE(r[9]["fed"].get<bool>()); // nobody within reach
    EXPECT_FALSE(r[10]["ok"].get<bool>()); // a creature named twice
}

// A sapling planted by the player grows into a tree on its timer, and the time it has grown is kept over a
// save and a restart: 101 s before the save and 150 s after it are not yet the oak's 300 s, 60 s more are.
TEST_F(RunnerTest, ASaplingPlantedBeforeARestartGrowsIntoATreeOnTime)
{
    Script s;
    s.Add({{"cmd", "new_game"}, {"seed", 42}});
    s.Add({{"cmd", "give"}, {"item", "oak_sapling"}, {"count", 1}});
    s.Add({{"cmd", "select"}, {"slot", 5}});
    s.Add({{"cmd", "teleport"}, {"at", {0.5, 4, 0.5}}});
    s.Aim(2, 3, 2, true);
    s.Add({{"cmd", "use"}});
    s.Add({{"cmd", "advance"}, {"seconds", 101}});
    const auto planted = s.Add({{"cmd", "voxel"}, {"at", {2, 4, 2}}});
    s.Add({{"cmd", "save"}});
    s.Add({{"cmd", "restart"}});
    s.Add({{"cmd", "continue"}});
    s.Add({{"cmd", "advance"}, {"seconds", 150}});
    const auto growing = s.Add({{"cmd", "voxel"}, {"at", {2, 4, 2}}});
    s.Add({{"cmd", "advance"}, {"seconds", 60}});
    const auto grown = s.Add({{"cmd", "voxel"}, {"at", {2, 4, 2}}});
    const auto tree = s.Add({{"cmd", "tree"}, {"at", {2, 4, 2}}});

    auto r = Run(s.lines);
    ASSERT_EQ(r.size(), s.lines.size());
    for (std::size_t i = 0; i < r.size(); ++i) ASSERT_TRUE(r[i]["ok"].get<bool>()) << s.lines[i] << " " << r[i].dump();
    EXPECT_EQ(r[planted]["type"], "oak_sapling");
    EXPECT_EQ(r[growing]["type"], "oak_sapling");
    EXPECT_EQ(r[grown]["type"], "oak_log");
    EXPECT_EQ(r[tree]["model"], "oak");
    EXPECT_GT(r[tree]["logs"].get<int>(), 0);
    EXPECT_GT(r[tree]["leaves"].get<int>(), 0);
}
