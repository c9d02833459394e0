// The phone's services the game runs on, as the desktop stands in for them:
// the store (Phone::DesktopStore, its catalogue from content/Data/store_desktop.json,
// its record of unfinished purchases in the user's data folder) and the
// analytics service (Phone::DesktopAnalytics, its events kept in
// analytics.jsonl in the data folder) and the system's opener of links
// (Phone::DesktopUrlOpener: it records the links; the window gives it the
// system's opener program). They are made with the game's host,
// before the start-up object fills the registry, and registered there under
// the interfaces the managers ask for, with Kivo's native half that the
// registry starts the library on; they live until the game ends, after the
// managers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Stage
{
class Host;
}

namespace Phone
{
class DesktopStore;
class DesktopAnalytics;
class DesktopUrlOpener;
} // namespace Phone

namespace Kivo::Internal
{
class INativeHalf;
}

namespace Voxmire
{

class PhoneServices
{
public:
    PhoneServices(Stage::Host& host, const std::filesystem::path& dataDir);
    ~PhoneServices();
    PhoneServices(const PhoneServices&) = delete;
    PhoneServices& operator=(const PhoneServices&) = delete;

    // Registers every service, and the native half (may be null), in the (freshly reset) registry.
    void Register(Kivo::Internal::INativeHalf* nativeHalf);

    Phone::DesktopStore& Store() { return *_store; }
    // Stages the store: the catalogue's profile with the given JSON object merged over it (members
    // given replace, null removes). False (with a log line) when the result is not a profile.
    bool StageStore(std::string_view patch);
    Phone::DesktopAnalytics& Analytics() { return *_analytics; }
    Phone::DesktopUrlOpener& UrlOpener() { return *_urlOpener; }

private:
    std::string _catalogue; // the store's profile as packaged
    std::unique_ptr<Phone::DesktopStore> _store;
    std::unique_ptr<Phone::DesktopAnalytics> _analytics;
    std::unique_ptr<Phone::DesktopUrlOpener> _urlOpener;
};

} // namespace Voxmire
