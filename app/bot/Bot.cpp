#include "app/bot/Bot.h"

#include "app/bot/Actions.h"
#include "app/bot/Planner.h"
#include "app/bot/Summary.h"
#include "app/sim/Sim.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GameWorld.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/voxel/World.h"
#include "platform/stage/storage/JsonCodec.h"

#include <filesystem>

namespace Voxmire::Bot
{
namespace
{
double Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// A store's bytes on disk: the database and its write-ahead log (both stores keep one while they are open;
// closing folds it into the database).
long long StoreBytes(const std::filesystem::path& file)
{
    long long bytes = 0;
    for (const auto& path : {file, std::filesystem::path(file.string() + "-wal")})
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec) bytes += static_cast<long long>(size);
    }
    return bytes;
}

// The play ends as a player's session does: the game goes to the background and saves (the bags, the player
// data, then the world: one save point), so a data folder given to the play holds a game to continue. The
// save is timed; a save that fails is an error of the play.
void SaveAtTheEnd(Sim& sim, Actions& actions, Summary& summary, const std::filesystem::path& dir)
{
    auto* world = sim.Game().Session().GetGameWorld();
    summary.savedChunks = world ? static_cast<int>(world->GetWorld().ModifiedChunks().size()) : 0;
    const auto start = std::chrono::steady_clock::now();
    const Stage::Json result = actions.Do({{"cmd", "save"}});
    summary.saveSeconds = Since(start);
    summary.saved = result.value("ok", false);
    actions.ReadLog();
    if (!summary.saved)
    {
        ++summary.errors;
        if (summary.firstErrors.size() < 10)
            summary.firstErrors.push_back("the save at the end of the play failed: " +
                                          result.value("error", std::string()));
    }
    summary.worldDbBytes = StoreBytes(dir / "world.db");
    summary.settingsDbBytes = StoreBytes(dir / "settings.db");
}

// A day of the game's clock in seconds of game time (the world's hours run at 0.02 an hour a second).
constexpr double DaySeconds = 1200.0;
} // namespace

Stage::Json Play(const BotOptions& options)
{
    Summary summary;
    const auto wallStart = std::chrono::steady_clock::now();
    Sim sim(options.dataDir);
    Actions actions(sim, summary);
    // The first playable frame: the new game's world initialised, the player in it, one frame stepped.
    actions.Do({{"cmd", "new_game"}, {"seed", options.seed}});
    actions.Do({{"cmd", "advance"}, {"seconds", 1.0 / 60}});
    summary.firstPlayableFrameSeconds = SecondsSinceProcessStart();
    summary.firstPlayableFrameSinceMain = Since(options.mainStarted);
    summary.rssStart = ResidentBytes();
    // The starting kit is in the bags already: only what comes after counts as gathered.
    actions.Look();
    summary.gathered.clear();

    Planner planner(actions, summary);
    planner.Start();
    int day = actions.Look().day;
    const double startTime = actions.Now().gameTime;
    // A bound on the play, should the day counter stop: two days more than asked in game time, and twice
    // that in real time (a popup nobody answers stops the game's time, not the clock's).
    const double limit = startTime + (options.days + 2) * DaySeconds;
    const double realLimit = actions.Now().realTime + 2 * (options.days + 2) * DaySeconds;
    while (summary.daysSurvived < options.days)
    {
        planner.Step();
        actions.ReadLog();
        const Senses& s = actions.Look();
        if (s.day > day)
        {
            summary.daysSurvived += s.day - day;
            day = s.day;
            summary.rssAtDawn.push_back(ResidentBytes());
            summary.chunksAtDawn.push_back(s.chunks);
            auto* world = sim.Game().Session().GetGameWorld();
            summary.modifiedAtDawn.push_back(
                world ? static_cast<int>(world->GetWorld().ModifiedChunks().size()) : 0);
            summary.objectsAtDawn.push_back(
                static_cast<int>(sim.Game().Host().Scenes().ActiveScene().ObjectCount()));
        }
        if (s.gameTime > limit || s.realTime > realLimit)
        {
            summary.firstErrors.push_back("the day count did not reach " + std::to_string(options.days) +
                                          " within the play's bound");
            ++summary.errors;
            break;
        }
    }
    planner.Finish();
    const Senses& end = actions.Look();
    actions.ReadLog();
    summary.frames = end.frame;
    summary.gameSeconds = end.gameTime - startTime;
    summary.rssEnd = ResidentBytes();
    summary.wallSeconds = Since(wallStart);
    SaveAtTheEnd(sim, actions, summary, options.dataDir);
    return summary.ToJson();
}

} // namespace Voxmire::Bot
