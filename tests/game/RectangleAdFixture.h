// The rectangle advertisement as the popups see it: whether it is loaded, and
// every show and hide; and an ads manager that offers only it.
#pragma once

#include "kivo/Runtime/Kivo/IAdsManager.h"
#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "platform/stage/tasks/Task.h"

#include <memory>
#include <vector>

namespace GameTests
{
struct Rectangle : Kivo::IBannerAd
{
    bool loaded = false;
    std::vector<bool> visibility;
    bool IsLoaded() override { return loaded; }
    Stage::Task<bool> Load() override { co_return loaded; }
    int AddObserver(Kivo::AdObserver) override { return 0; }
    bool RemoveObserver(int) override { return false; }
    void SetIsVisible(bool value) override { visibility.push_back(value); }
    void SetAnchor(glm::vec2) override {}
    void SetPosition(glm::vec2) override {}
    void SetSize(glm::vec2) override {}
};

struct AdsWithRectangle : Kivo::IAdsManager
{
    std::shared_ptr<Rectangle> rectangle = std::make_shared<Rectangle>();
    std::shared_ptr<Kivo::IBannerAd> RectangleAd() const override { return rectangle; }
    std::shared_ptr<Kivo::IFullScreenAd> InterstitialAd() const override { return nullptr; }
    std::shared_ptr<Kivo::IFullScreenAd> RewardedAd() const override { return nullptr; }
};
} // namespace GameTests
