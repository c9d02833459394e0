// The banner the ads manager hands out before any network has started: it
// remembers the game's settings and applies them, in order, to the
// configured banner once it exists.
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>
#include <optional>

namespace Kivo::Internal
{

class LazyBannerAd : public ObserverManager<AdObserver>, public IBannerAd
{
public:
    ~LazyBannerAd() override;

    const std::shared_ptr<IBannerAd>& Ad() const { return _ad; }
    void SetAd(std::shared_ptr<IBannerAd> ad);

    bool IsLoaded() override { return _ad && _ad->IsLoaded(); }
    Stage::Task<bool> Load() override;
    void SetIsVisible(bool value) override;
    void SetAnchor(glm::vec2 value) override;
    void SetPosition(glm::vec2 value) override;
    void SetSize(glm::vec2 value) override;

private:
    std::shared_ptr<IBannerAd> _ad;
    bool _visible = false;
    glm::vec2 _anchor{0.0f, 0.0f};
    glm::vec2 _position{0.0f, 0.0f};
    std::optional<glm::vec2> _size;
    ObserverHandle _handle;
};

} // namespace Kivo::Internal
