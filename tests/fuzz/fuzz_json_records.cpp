// Any text as a JSON record: parsing reports bad input, typed reads of a
// record fall back or throw the library's error, nothing else happens.
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

#include <cstdint>
#include <string_view>

namespace
{
struct Sample
{
    int count = 0;
    std::string name;
    float amount = 1;
};
STAGE_JSON_RECORD(Sample, count, name, amount)
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto json = Stage::ParseJson(text, "fuzz input"))
    {
        try
        {
            Sample s = json->get<Sample>();
            Stage::Json back = s;
            (void)back.dump();
        }
        catch (const Stage::Json::exception&)
        {
        }
    }
    Stage::Log::Clear();
    return 0;
}
