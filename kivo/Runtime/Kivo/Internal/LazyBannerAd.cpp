/*
 * Stands in for a banner that may not exist yet. Setters store each value and also forward it when
 * a banner is set; SetAd replays the stored values, then starts a load.
 */
#include "kivo/Runtime/Kivo/Internal/LazyBannerAd.h"

#include "kivo/Runtime/Kivo/Internal/Forwarding.h"
#include "kivo/Runtime/Kivo/TaskExtensions.h"

namespace Kivo::Internal
{

LazyBannerAd::~LazyBannerAd() { _handle.Clear(); }

void LazyBannerAd::SetAd(std::shared_ptr<IBannerAd> ad)
{
    // Unbinds first, so the previous banner's events no longer arrive. A null argument stops there
    // and leaves _ad as it was.
    _handle.Clear();
    if (!ad) return;
    _handle.Bind<AdObserver>(*ad).AddObserver(ForwardTo(*this));
    _ad = std::move(ad);
    _ad->SetIsVisible(_visible);
    _ad->SetAnchor(_anchor);
    _ad->SetPosition(_position);
    // Visibility, anchor and position are replayed even if never set, but without a SetSize call
    // the banner keeps its own size.
    if (_size) _ad->SetSize(*_size);
    TaskExtensions::Forget(_ad->Load());
}

Stage::Task<bool> LazyBannerAd::Load()
{
    if (!_ad) return Stage::Task<bool>::FromResult(false);
    return _ad->Load();
}

void LazyBannerAd::SetIsVisible(bool value)
{
    _visible = value;
    if (_ad) _ad->SetIsVisible(value);
}

void LazyBannerAd::SetAnchor(glm::vec2 value)
{
    _anchor = value;
    if (_ad) _ad->SetAnchor(value);
}

void LazyBannerAd::SetPosition(glm::vec2 value)
{
    _position = value;
    if (_ad) _ad->SetPosition(value);
}

void LazyBannerAd::SetSize(glm::vec2 value)
{
    _size = value;
    if (_ad) _ad->SetSize(value);
}

} // namespace Kivo::Internal
