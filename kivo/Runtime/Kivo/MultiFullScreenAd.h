// A waterfall of full-screen ads in priority order: loads every item that is
// not loaded, shows the first that gives anything but Failed, reloads the rest.
#pragma once

#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/IMultiAd.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>
#include <vector>

namespace Kivo
{

class MultiFullScreenAd : public ObserverManager<AdObserver>,
                          public IFullScreenAd,
                          public IMultiAd<IFullScreenAd>,
                          public std::enable_shared_from_this<MultiFullScreenAd>
{
public:
    ~MultiFullScreenAd() override;

    void AddItem(std::shared_ptr<IFullScreenAd> item) override;
    bool IsLoaded() override;
    Stage::Task<bool> Load() override;
    Stage::Task<AdResult> Show() override;

    const std::vector<std::shared_ptr<IFullScreenAd>>& Items() const { return _items; }

private:
    static Stage::Task<bool> LoadImpl(std::shared_ptr<MultiFullScreenAd> self);
    static Stage::Task<AdResult> ShowImpl(std::shared_ptr<MultiFullScreenAd> self);

    std::vector<std::shared_ptr<IFullScreenAd>> _items;
    ObserverHandle _handle;
};

} // namespace Kivo
