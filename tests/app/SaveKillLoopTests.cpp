// The runner is killed without warning while it saves, at moments spread over
// the whole save, again and again. Each round continues the game, checks it,
// moves one block from the world into the bag and sets the clock (kept in the
// player data) at one moment, as mining does, and asks for a save that a
// SIGKILL interrupts somewhere. The rounds take turns between the three ways
// a save is asked for: going to the background (both stores in one frame),
// the pause alone (the stored settings: bags and player data) and the focus
// loss that follows an answered pause (the world save alone). After every kill
// the bags, the player data and the world must come from one save point: the
// blocks in the bag and the blocks left in the world always add up, the clock
// is the one of that moment, and a whole save point that answered ok is never
// lost.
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

// The clock the player data holds once n blocks were moved: a day hour of its own for each n, an
// hour apart, so that a continue from another save point shows.
double HoursFor(int n) { return 6.0 + n % 12; }
std::string TimeCommand(int n) { return R"({"cmd":"time","hours":)" + std::to_string(HoursFor(n)) + "}"; }

// How a round asks for its save.
enum class SaveKind
{
    Background, // "save": pause, then focus lost, in one frame
    PauseAlone, // "pause": the bags and the player data only (half a save point)
    FocusAfterPause, // "pause" answered, then "focus" lost in the same frame: the world's half
};
const char* KindName(SaveKind kind)
{
    switch (kind)
    {
    case SaveKind::Background: return "save";
    case SaveKind::PauseAlone: return "pause";
    case SaveKind::FocusAfterPause: return "focus";
    }
    return "";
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

    // A new game with a row of blocks to move, saved whole; the round trip of each kind of save is timed
    // (and again in every round, by the process that is killed).
    long micros[3] = {0, 0, 0};
    {
        RunnerProcess runner(data, dir / "setup.txt");
        ASSERT_TRUE(runner.Send(R"({"cmd":"new_game","seed":11})")["ok"].get<bool>()) << runner.Stderr();
        for (int i = 0; i < blocks; ++i)
            ASSERT_TRUE(runner.Send(R"({"cmd":"set_voxel","at":)" + Cell(i) + R"(,"type":"cobblestone"})")["ok"].get<bool>());
        ASSERT_TRUE(runner.Send(TimeCommand(0))["ok"].get<bool>());
        auto timed = [&](const std::string& line) {
            const auto start = Clock::now();
            EXPECT_TRUE(runner.Send(line)["ok"].get<bool>()) << line << runner.Stderr();
            return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
        };
        for (int round = 0; round < 3; ++round)
        {
            micros[static_cast<int>(SaveKind::PauseAlone)] = timed(R"({"cmd":"pause","value":true})");
            micros[static_cast<int>(SaveKind::FocusAfterPause)] = timed(R"({"cmd":"focus","value":false})");
            micros[static_cast<int>(SaveKind::Background)] = timed(R"({"cmd":"save"})");
        }
        ASSERT_EQ(runner.Finish(), 0);
    }

    int answered = 0; // blocks moved by whole save points that answered ok
    std::vector<long> delays;
    int beforeBoth = 0, between = 0, worldOnly = 0, afterBoth = 0, answeredKills = 0;
    // For the halves: kills before and after the one store's commit that the save writes.
    int pauseBefore = 0, pauseAfter = 0, focusBefore = 0, focusAfter = 0;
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
        const double hours = state["data"]["timeOfDay"].get<double>();
        ASSERT_NEAR(hours, HoursFor(moved), 0.25)
            << "the player data's clock is of another save than the bags with " << moved << " blocks";
        for (int i = 0; i < blocks; ++i)
        {
            const auto voxel = runner.Send(R"({"cmd":"voxel","at":)" + Cell(i) + "}");
            const Stage::Json expected = i < moved ? Stage::Json(nullptr) : Stage::Json("cobblestone");
            ASSERT_EQ(voxel["type"], expected) << "block " << i << " with " << moved
                                               << " in the bag: the world and the bags are of different saves";
        }
        answered = moved;
        if (round == kills) break;

        // This process's own round trips, from a whole save of what was continued (it changes nothing
        // that is checked): the first saves of a fresh process take longer than the set-up's.
        {
            const auto start = Clock::now();
            ASSERT_TRUE(runner.Send(R"({"cmd":"pause","value":true})")["ok"].get<bool>()) << runner.Stderr();
            const auto paused = Clock::now();
            ASSERT_TRUE(runner.Send(R"({"cmd":"focus","value":false})")["ok"].get<bool>()) << runner.Stderr();
            const auto focused = Clock::now();
            using std::chrono::microseconds, std::chrono::duration_cast;
            micros[static_cast<int>(SaveKind::PauseAlone)] = duration_cast<microseconds>(paused - start).count();
            micros[static_cast<int>(SaveKind::FocusAfterPause)] = duration_cast<microseconds>(focused - paused).count();
            micros[static_cast<int>(SaveKind::Background)] = duration_cast<microseconds>(focused - start).count();
        }

        // One block from the world into the bag and the clock of that moment, then a save that is killed.
        const auto kind = static_cast<SaveKind>(round % 3);
        SCOPED_TRACE(KindName(kind));
        ASSERT_TRUE(runner.Send(R"({"cmd":"set_voxel","at":)" + Cell(moved) + R"(,"type":null})")["ok"].get<bool>());
        ASSERT_TRUE(runner.Send(R"({"cmd":"give","item":"cobblestone","count":1})")["ok"].get<bool>());
        ASSERT_TRUE(runner.Send(TimeCommand(moved + 1))["ok"].get<bool>());
        if (kind == SaveKind::FocusAfterPause)
        {
            ASSERT_TRUE(runner.Send(R"({"cmd":"pause","value":true})")["ok"].get<bool>()) << runner.Stderr();
        }
        const Committed before = ReadCommitted(data, dir / "peek");
        const long delay =
            static_cast<long>(random.Range(0.0f, 1.5f) * static_cast<float>(micros[static_cast<int>(kind)]));
        delays.push_back(delay);
        const char* line = kind == SaveKind::Background  ? R"({"cmd":"save"})"
                           : kind == SaveKind::PauseAlone ? R"({"cmd":"pause","value":true})"
                                                          : R"({"cmd":"focus","value":false})";
        ASSERT_TRUE(runner.Write(line));
        const auto until = Clock::now() + std::chrono::microseconds(delay);
        while (Clock::now() < until) {}
        runner.Kill();
        if (runner.HasResultWaiting())
        {
            const auto result = runner.Read();
            ASSERT_TRUE(result && result->value("ok", false)) << (result ? result->dump() : "");
            // A pause alone is half a save point: the next start goes back to the last whole one.
            if (kind != SaveKind::PauseAlone) answered = moved + 1;
            ++answeredKills;
        }
        const Committed after = ReadCommitted(data, dir / "peek");
        const bool settings = after.settings != before.settings, world = after.world != before.world;
        if (kind == SaveKind::Background)
            (settings && world ? afterBoth : settings ? between : world ? worldOnly : beforeBoth)++;
        else if (kind == SaveKind::PauseAlone)
            ++(settings ? pauseAfter : pauseBefore);
        else
            ++(world ? focusAfter : focusBefore);
    }

    std::sort(delays.begin(), delays.end());
    std::ostringstream figures;
    figures << kills << " kills; round trips of the last round: save " << micros[0] << " us, pause " << micros[1]
            << " us, focus " << micros[2] << " us; kills " << delays.front() << " to " << delays.back() << " us (median "
            << delays[delays.size() / 2] << " us) after the save was asked for; saves: " << beforeBoth
            << " before either commit, " << between << " between the bags' and the world's, " << worldOnly
            << " after the world's alone, " << afterBoth << " after both; pauses: " << pauseBefore
            << " before the settings' commit, " << pauseAfter << " after; focus losses: " << focusBefore
            << " before the world's commit, " << focusAfter << " after (" << answeredKills
            << " answered in all); blocks moved " << answered << "; data lost 0, duplicated 0";
    std::cout << "[ figures  ] " << figures.str() << std::endl;
    ::testing::Test::RecordProperty("figures", figures.str());
}

} // namespace
