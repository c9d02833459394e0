// What an ad tells the ones watching it: loads (asked for or not), the outcome
// of a load somebody waited for, and clicks. Every callback may be empty.
#pragma once

#include <functional>
#include <string>

namespace Kivo
{

struct AdLoadResult
{
    std::string Network;      // network id of the ad, e.g. "ad_mob"
    bool Result = false;      // true when loaded
    int ErrorCode = 0;        // 0 when loaded
    std::string ErrorMessage; // empty when loaded
};

struct AdObserver
{
    std::function<void()> OnLoaded;
    std::function<void(const AdLoadResult&)> OnLoadResult;
    std::function<void()> OnClicked;
};

} // namespace Kivo
