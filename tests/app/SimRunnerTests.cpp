// The headless runner end to end: the real binary, a script of commands,
// one JSON result per line.
#include "platform/stage/Json.h"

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
