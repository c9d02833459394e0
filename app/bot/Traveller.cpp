#include "app/bot/Traveller.h"

#include "app/bot/Actions.h"
#include "app/bot/Navigation.h"
#include "app/bot/Planner.h"
#include "app/bot/Summary.h"
#include "app/sim/Sim.h"
#include "platform/stage/storage/JsonCodec.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/geometric.hpp>

namespace Voxmire::Bot
{
namespace
{
// An in-game hour in seconds of game time (the world's clock runs 0.02 hours a second).
constexpr double HourSeconds = 50.0;
constexpr double Reach = 100000.0;
} // namespace

Stage::Json Travel(const BotOptions& options, int stops)
{
    Summary summary;
    const auto wallStart = std::chrono::steady_clock::now();
    Sim sim(options.dataDir);
    Actions actions(sim, summary);
    Navigation walk(actions);
    // The dawn's popup and a death stop the game's time: they are answered as in a game of days (the reward
    // claimed, the free revival), or every walk after the first dawn would stand still.
    Planner planner(actions, summary);
    auto attend = [&]
    {
        for (int tries = 0; tries < 8 && planner.Attend(); ++tries) {}
    };
    actions.Do({{"cmd", "new_game"}, {"seed", options.seed}});
    actions.Do({{"cmd", "advance"}, {"seconds", 1.0 / 60}});
    summary.rssStart = ResidentBytes();
    Stage::Json places = Stage::Json::array();
    long long rssMax = 0;
    int chunksMax = 0;
    for (int stop = 0; stop < stops; ++stop)
    {
        // Spread over the square of ±100,000 by a fixed walk of the golden angle, far from the last stop each time.
        const double angle = 2.399963 * stop;
        const double radius = Reach * std::sqrt((stop + 0.5) / stops);
        const double x = std::clamp(radius * std::cos(angle), -Reach, Reach);
        const double z = std::clamp(radius * std::sin(angle), -Reach, Reach);
        attend();
        const auto height = actions.Do({{"cmd", "height"}, {"at", {x, z}}});
        const double y = height.value("height", 40.0) + 2.0;
        actions.Do({{"cmd", "teleport"}, {"at", {x, y, z}}});
        actions.Wait(2.0); // the place's chunks come in around the player
        // An hour of walking straight on from here.
        const glm::vec3 from = actions.Look().feet;
        const double started = actions.Now().gameTime;
        // Where the way is shut (water, a cliff it cannot dig), the walk turns and goes on.
        for (int leg = 0; actions.Now().gameTime - started < HourSeconds && leg < 64; ++leg)
        {
            attend();
            const float heading = 0.785f + 1.9f * static_cast<float>(leg);
            walk.WalkTo(actions.Now().feet + glm::vec3(std::cos(heading), 0.0f, std::sin(heading)) * 1000.0f, 1.0f,
                        HourSeconds - (actions.Now().gameTime - started));
            actions.Look();
        }
        actions.ReadLog();
        const Senses& s = actions.Look();
        const long long rss = ResidentBytes();
        rssMax = std::max(rssMax, rss);
        chunksMax = std::max(chunksMax, s.chunks);
        places.push_back({{"at", {x, z}}, {"walked", glm::distance(from, s.feet)}, {"chunks", s.chunks},
                          {"rssBytes", rss}});
    }
    const Senses& end = actions.Look();
    actions.ReadLog();
    Stage::Json result{{"ok", summary.errors == 0},
                       {"stops", places},
                       {"frames", end.frame},
                       {"gameSeconds", end.gameTime},
                       {"wallSeconds", std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count()},
                       {"chunksMax", chunksMax},
                       {"rssStartBytes", summary.rssStart},
                       {"rssMaxBytes", rssMax},
                       {"refused", summary.refused},
                       {"deaths", summary.deaths},
                       {"popups", summary.popups},
                       {"log", {{"errors", summary.errors}, {"warnings", summary.warnings}, {"firstErrors", summary.firstErrors}}}};
    return result;
}

} // namespace Voxmire::Bot
