// One full-screen ad's use of the shared displayer. Each show it starts
// carries the displayer's token; a report resolves only that show, so a
// report that comes after the show ended (the watchdog ended it, or another
// ad's show is now pending) is ignored. With the watchdog switched off the
// bare rule applies: a report resolves whatever show is pending.
//
// A click report of the ad on show stops the watchdog's count until the
// application resumes (MediationManager::ApplicationResumed): a player who
// tapped through to the store may stay there longer than the limit.
#pragma once

#include "kivo/Runtime/Kivo/AdResult.h"
#include "kivo/Runtime/Kivo/Internal/AsyncHelper.h"

#include <functional>
#include <memory>

namespace Kivo::Internal
{

class AdShow
{
public:
    explicit AdShow(std::shared_ptr<AsyncHelper<AdResult>> displayer) : _displayer(std::move(displayer)) {}

    const std::shared_ptr<AsyncHelper<AdResult>>& Displayer() const { return _displayer; }
    bool IsProcessing() const { return _displayer->IsProcessing(); }

    // Shows through the displayer; send runs only when no other show is pending.
    Stage::Task<AdResult> Start(const std::function<void()>& send);
    // False when the report was ignored.
    bool Resolve(AdResult result);
    // The ad's click report: while this ad's show is pending, its watchdog stops counting.
    void Clicked();
    // A report no ad of ours owns (the bare rule resolves the pending show with it).
    static bool ResolveUnowned(AsyncHelper<AdResult>& displayer, AdResult result);

private:
    std::shared_ptr<AsyncHelper<AdResult>> _displayer;
    std::uint64_t _token = 0;
};

} // namespace Kivo::Internal
