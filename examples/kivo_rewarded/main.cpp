// Kivo as a studio's game uses it, from an installed Kivo: start the library
// on the desktop's native half, configure one rewarded ad, wait until it has
// loaded, show it and print what came of it. The frame loop runs on a manual
// clock at 60 frames per second, so the two seconds the simulated ad is on
// screen take no time.
#include "kivo/Runtime/Kivo/AnalyticsUtils.h"
#include "kivo/Runtime/Kivo/DefaultAdsManager.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/phone/NativeHost.h"
#include "platform/stage/scene/Host.h"

#include <iostream>
#include <memory>

namespace
{
const char* const AdConfig = R"({
    "networks": [{"network": "ad_mob"}],
    "ads": [{"format": "rewarded", "instance": {"network": "ad_mob", "id": "ca-app-pub-3940256099942544/5224354917"}}]
})";

// Steps frames until the condition holds, for at most a minute of the clock.
template <class Condition> bool RunUntil(Stage::Host& host, Condition done)
{
    for (int frame = 0; frame < 60 * 60 && !done(); ++frame) host.Step(1.0 / 60.0);
    return done();
}
} // namespace

int main()
{
    Stage::Host host;
    // The desktop's native half: simulated ad networks that fill, show for two seconds and reward.
    auto native = Phone::NativeHost::Create(host);
    Kivo::PluginManager::InitializePlugins(host, *native);
    std::cout << "Kivo " << Kivo::PluginManager::Version << " started on the desktop native half\n";

    int status = 1;
    {
        auto ads = std::make_shared<Kivo::DefaultAdsManager>(AdConfig);
        auto started = ads->Initialize();
        if (!RunUntil(host, [&] { return started.IsCompleted(); }) || !started.Result())
            std::cout << "the ad networks did not start\n";
        else if (!RunUntil(host, [&] { return ads->RewardedAd()->IsLoaded(); }))
            std::cout << "no rewarded ad loaded\n";
        else
        {
            std::cout << "rewarded ad loaded; showing it\n";
            auto shown = ads->RewardedAd()->Show();
            if (!RunUntil(host, [&] { return shown.IsCompleted(); }))
                std::cout << "the show did not end\n";
            else
            {
                const auto result = shown.Result();
                std::cout << "result: " << Kivo::AnalyticsUtils::ParseAdResult(result)
                          << (result == Kivo::AdResult::Completed ? " (the reward was earned)" : "") << "\n";
                if (result == Kivo::AdResult::Completed) status = 0;
            }
        }
        // Answers still in flight arrive before the library stops.
        RunUntil(host, [&] { return native->PendingReplies() == 0; });
    }
    Kivo::PluginManager::Shutdown();
    return status;
}
