// The runner is killed without warning while it saves, at moments spread over
// the whole save, again and again. Each round continues the game, checks it,
// moves one block from the world into the bag at one moment (as mining does),
// and asks for a save that a SIGKILL interrupts somewhere. After every kill the
// bags and the world must come from one save point: the blocks in the bag and
// the blocks left in the world always add up, and a save that answered ok is
// never lost.
//
// VOXMIRE_KILL_LOOPS sets the number of kills (default 20; docs/reliability.md
// gives the command for 200), VOXMIRE_KILL_SEED the seed of the moments.
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Random.h"
#include "tests/app/RunnerProcess.h"
#include "tests/stage/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using AppTests::RunnerProcess;
using Clock = std::chrono::steady_clock;

int FromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    char* end = nullptr;
    const long parsed = std::strtol(value, &end, 10);
    return *end == '\0' && parsed > 0 && parsed < 1000000 ? static_cast<int>(parsed) : fallback;
}

// The i-th block the rounds move, in the air over the start area and spread over 16 chunks.
std::string Cell(int i)
{
    const int x = (i % 8) * 16 + 3 - 64, y = 40 + (i / 8) % 16, z = (i / 128) * 16 + 5;
    return "[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "]";
}

float Carried(const Stage::Json& state, const std::string& item)
{
    float n = 0;
    for (const auto& [bag, slots] : state["bags"].items())
        for (const auto& slot : slots)
            if (slot["itemName"] == item) n += slot["quantity"].get<float>();
    return n;
}

// The save point numbers each store has committed, read from copies of the files (with their
// journals) so that the game's own files are not touched.
struct Committed
{
    std::string settings, world;
};

std::string FirstValue(const fs::path& db, const char* sql)
{
    sqlite3* handle = nullptr;
    std::string value;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) value = text;
        sqlite3_finalize(s);
    }
    sqlite3_close(handle);
    return value;
}

Committed ReadCommitted(const fs::path& data, const fs::path& scratch)
{
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const char* name : {"settings.db", "settings.db-wal", "world.db", "world.db-wal"})
        if (fs::exists(data / name)) fs::copy_file(data / name, scratch / name);
    return {FirstValue(scratch / "settings.db", "SELECT value FROM settings WHERE key = 'SaveGeneration'"),
            FirstValue(scratch / "world.db", "SELECT value FROM meta WHERE key = 'generation'")};
}

TEST(SaveKillLoop, AKillDuringASaveNeverDuplicatesNorLosesWhatASaveAnswered)
{
    const int kills = FromEnvironment("VOXMIRE_KILL_LOOPS", 20);
    const int seed = FromEnvironment("VOXMIRE_KILL_SEED", 20250101);
    SCOPED_TRACE("VOXMIRE_KILL_SEED=" + std::to_string(seed));
    StageTests::TempDir dir;
    const fs::path data = dir / "data";
    const int blocks = kills + 1;
    Stage::Random random(static_cast<std::uint64_t>(seed));

    // A new game with a row of blocks to move, saved whole; the save's round trip is timed.
    long saveMicros = 0;
    {
        RunnerProcess runner(data, dir / "setup.txt");
        ASSERT_TRUE(runner.Send(R"({"cmd":"new_game","seed":11})")["ok"].get<bool>()) << runner.Stderr();
        for (int i = 0; i < blocks; ++i)
            ASSERT_TRUE(runner.Send(R"({"cmd":"set_voxel","at":)" + Cell(i) + R"(,"type":"cobblestone"})")["ok"].get<bool>());
        for (int round = 0; round < 3; ++round)
        {
            const auto start = Clock::now();
            ASSERT_TRUE(runner.Send(R"({"cmd":"save"})")["ok"].get<bool>()) << runner.Stderr();
            saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        }
        ASSERT_EQ(runner.Finish(), 0);
    }

    int answered = 0; // blocks moved by saves that answered ok
    std::vector<long> delays;
    int beforeBoth = 0, between = 0, worldOnly = 0, afterBoth = 0, answeredKills = 0;
    for (int round = 0; round <= kills; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        RunnerProcess runner(data, dir / "runner.txt");
        const auto continued = runner.Send(R"({"cmd":"continue"})");
        ASSERT_TRUE(continued.value("ok", false)) << continued.dump() << runner.Stderr();
        const auto state = runner.Send(R"({"cmd":"state"})");
        const int moved = static_cast<int>(Carried(state, "cobblestone"));
        ASSERT_GE(moved, answered) << "a save that answered ok was lost";
        ASSERT_LE(moved, answered + 1);
        ASSERT_LT(moved, blocks);
        for (int i = 0; i < blocks; ++i)
        {
            const auto voxel = runner.Send(R"({"cmd":"voxel","at":)" + Cell(i) + "}");
            const Stage::Json expected = i < moved ? Stage::Json(nullptr) : Stage::Json("cobblestone");
            ASSERT_EQ(voxel["type"], expected) << "block " << i << " with " << moved
                                               << " in the bag: the world and the bags are of different saves";
        }
        answered = moved;
        if (round == kills) break;

        // One block from the world into the bag, at one moment, then a save that is killed.
        ASSERT_TRUE(runner.Send(R"({"cmd":"set_voxel","at":)" + Cell(moved) + R"(,"type":null})")["ok"].get<bool>());
        ASSERT_TRUE(runner.Send(R"({"cmd":"give","item":"cobblestone","count":1})")["ok"].get<bool>());
        const Committed before = ReadCommitted(data, dir / "peek");
        const long delay = static_cast<long>(random.Range(0.0f, 1.5f) * static_cast<float>(saveMicros));
        delays.push_back(delay);
        ASSERT_TRUE(runner.Write(R"({"cmd":"save"})"));
        const auto until = Clock::now() + std::chrono::microseconds(delay);
        while (Clock::now() < until) {}
        runner.Kill();
        if (runner.HasResultWaiting())
        {
            const auto result = runner.Read();
            ASSERT_TRUE(result && result->value("ok", false)) << (result ? result->dump() : "");
            answered = moved + 1;
            ++answeredKills;
        }
        const Committed after = ReadCommitted(data, dir / "peek");
        const bool settings = after.settings != before.settings, world = after.world != before.world;
        (settings && world ? afterBoth : settings ? between : world ? worldOnly : beforeBoth)++;
    }

    std::sort(delays.begin(), delays.end());
    std::ostringstream figures;
    figures << kills << " kills; a save's round trip " << saveMicros << " us; kills " << delays.front() << " to "
            << delays.back() << " us (median " << delays[delays.size() / 2] << " us) after the save was asked for; "
            << beforeBoth << " before either commit, " << between << " between the bags' and the world's, "
            << worldOnly << " after the world's alone, " << afterBoth << " after both (" << answeredKills
            << " answered); blocks moved " << answered << "; data lost 0, duplicated 0";
    std::cout << "[ figures  ] " << figures.str() << std::endl;
    ::testing::Test::RecordProperty("figures", figures.str());
}

} // namespace
