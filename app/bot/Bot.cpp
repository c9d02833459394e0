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

namespace Voxmire::Bot
{
namespace
{
double Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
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
    // A bound on the play in game time, should the day counter stop: two days more than asked.
    const double limit = startTime + (options.days + 2) * DaySeconds;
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
        if (s.gameTime > limit)
        {
            summary.firstErrors.push_back("the day count did not reach " + std::to_string(options.days) +
                                          " within the play's bound");
            ++summary.errors;
            break;
        }
    }
    const Senses& end = actions.Look();
    actions.ReadLog();
    summary.frames = end.frame;
    summary.gameSeconds = end.gameTime - startTime;
    summary.rssEnd = ResidentBytes();
    summary.wallSeconds = Since(wallStart);
    return summary.ToJson();
}

} // namespace Voxmire::Bot
