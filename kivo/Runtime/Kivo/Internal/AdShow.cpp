/*
 * Ties an ad's reports to the show it started on the shared displayer, through the token that
 * displayer hands out.
 */
#include "kivo/Runtime/Kivo/Internal/AdShow.h"

#include "kivo/Runtime/Kivo/Internal/MediationManager.h"
#include "platform/stage/core/Log.h"

namespace Kivo::Internal
{

Stage::Task<AdResult> AdShow::Start(const std::function<void()>& send)
{
    return _displayer->Process(
        [this, &send] {
            // Taken before send, so that a report arriving while send still runs already finds its
            // token.
            _token = _displayer->CurrentToken();
            send();
        },
        [](AdResult) {});
}

bool AdShow::Resolve(AdResult result)
{
    if (!_displayer->IsProcessing()) return false;
    if (!MediationManager::Instance().Settings().TokensChecked())
    {
        _displayer->Resolve(result);
        return true;
    }
    const auto token = _token;
    // Cleared before resolving: awaiters resume inline and may start this ad's next show, whose
    // new token a later clear would wipe.
    _token = 0;
    return _displayer->ResolveToken(token, result);
}

void AdShow::Clicked()
{
    if (!MediationManager::Instance().Settings().TokensChecked()) return;
    if (_displayer->StopTimeLimit(_token))
        Stage::Log::Info("kivo-x: the ad on show was clicked; the show watchdog waits until the application resumes");
}

bool AdShow::ResolveUnowned(AsyncHelper<AdResult>& displayer, AdResult result)
{
    if (!displayer.IsProcessing() || MediationManager::Instance().Settings().TokensChecked()) return false;
    displayer.Resolve(result);
    return true;
}

} // namespace Kivo::Internal
