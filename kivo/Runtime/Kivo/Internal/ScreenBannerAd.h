// Converts the engine's screen space (origin bottom-left, y up) to the
// native side's (origin top-left, y down) for the banner below it.
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>

namespace Kivo::Internal
{

class ScreenBannerAd : public ObserverManager<AdObserver>, public IBannerAd
{
public:
    // Reads the view height once, from Platform.GetViewSize().
    explicit ScreenBannerAd(std::shared_ptr<IBannerAd> ad);
    ~ScreenBannerAd() override;

    bool IsLoaded() override { return _ad->IsLoaded(); }
    Stage::Task<bool> Load() override { return _ad->Load(); }
    void SetIsVisible(bool value) override { _ad->SetIsVisible(value); }
    void SetAnchor(glm::vec2 value) override { _ad->SetAnchor({value.x, 1.0f - value.y}); }
    void SetPosition(glm::vec2 value) override
    {
        _ad->SetPosition({value.x, static_cast<float>(_screenHeight) - value.y});
    }
    void SetSize(glm::vec2 value) override { _ad->SetSize(value); }

    const std::shared_ptr<IBannerAd>& Inner() const { return _ad; }

private:
    std::shared_ptr<IBannerAd> _ad;
    ObserverHandle _handle;
    int _screenHeight;
};

} // namespace Kivo::Internal
