// A waterfall of banners: the highest-priority banner that has loaded is the
// one on show, and a better one that loads later takes over.
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/IMultiAd.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>
#include <set>
#include <vector>

namespace Kivo
{

class MultiBannerAd : public ObserverManager<AdObserver>,
                      public IBannerAd,
                      public IMultiAd<IBannerAd>,
                      public std::enable_shared_from_this<MultiBannerAd>
{
public:
    ~MultiBannerAd() override;

    void AddItem(std::shared_ptr<IBannerAd> item) override;
    bool IsLoaded() override;
    Stage::Task<bool> Load() override;
    void SetIsVisible(bool value) override;
    void SetAnchor(glm::vec2 value) override;
    void SetPosition(glm::vec2 value) override;
    void SetSize(glm::vec2 value) override;

    const std::vector<std::shared_ptr<IBannerAd>>& Items() const { return _items; }
    // The item on show, or null.
    IBannerAd* ActiveItem() const { return _activeItem; }

private:
    static Stage::Task<bool> LoadImpl(std::shared_ptr<MultiBannerAd> self);
    void Invalidate();

    bool _visible = false;
    glm::vec2 _anchor{0.0f, 0.0f};
    glm::vec2 _position{0.0f, 0.0f};
    std::vector<std::shared_ptr<IBannerAd>> _items;
    ObserverHandle _handle;
    IBannerAd* _activeItem = nullptr;
    std::set<IBannerAd*> _loadedItems;
};

} // namespace Kivo
