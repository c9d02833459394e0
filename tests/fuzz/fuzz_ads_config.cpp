// Any text as the ads configuration: it is read or refused with the
// library's documented errors (nlohmann's parse, out_of_range and type
// errors, or invalid_argument for a value out of range), nothing else.
// Ad units are not made: that needs started networks.
#include "kivo/Runtime/Kivo/Internal/AdsConfig.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try
    {
        const auto config = Kivo::Internal::AdsConfig::Parse(text);
        if (!config || !config->NetworkManager() || !config->AdManager()) __builtin_trap();
        const auto& settings = config->Settings();
        if (settings.ShowTimeOut < 0 || settings.AdExpiry < 0 || settings.AppOpenAdExpiry < 0 ||
            settings.ConnectionTestHost.empty())
            __builtin_trap();
    }
    catch (const Stage::Json::exception&)
    {
    }
    catch (const std::invalid_argument&)
    {
    }
    Stage::Log::Clear();
    return 0;
}
