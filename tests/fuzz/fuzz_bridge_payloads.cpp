// Any text as a payload from the native half: the wire records, the
// single-value encodings and the ad units' tags. Strict readers throw
// nlohmann's errors, lenient ones read what is there, the float reader
// throws FormatError; every record read writes back to JSON.
#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"
#include "kivo/Runtime/Kivo/Internal/MessageHelper.h"
#include "kivo/Runtime/Kivo/Utils.h"
#include "platform/stage/core/Log.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
using namespace Kivo::Internal;

template <class Record> void Lenient(const std::string& text)
{
    try
    {
        const Record record = BridgeRecords::ReadLenient<Record>(text);
        (void)BridgeRecords::Write(record);
    }
    catch (const Stage::Json::exception&)
    {
    }
}

template <class Read> void Strict(Read read)
{
    try
    {
        (void)read();
    }
    catch (const Stage::Json::exception&)
    {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    Lenient<CallAsyncRequest>(text);
    Lenient<ViewSizeResponse>(text);
    Lenient<TestConnectionRequest>(text);
    Lenient<CreateBannerAdRequest>(text);
    Lenient<GetBannerAdSizeResponse>(text);
    Lenient<UnityInitializeRequest>(text);
    Lenient<AdjustInitializeRequest>(text);
    Lenient<PositionRequest>(text);
    Lenient<SizeRequest>(text);
    Strict([&] { return BridgeRecords::ReadError(text); });
    Strict([&] { return BridgeRecords::ReadUnityFailedToShow(text); });
    Strict([&] { return BridgeRecords::ReadUnityClosed(text); });

    if (Kivo::Utils::ToBool(text) != (text == "true")) __builtin_trap();
    try
    {
        const float value = Kivo::Utils::ParseFloat(text);
        // What parses writes back through the record that carries floats.
        (void)BridgeRecords::Write(TestConnectionRequest{"host", value});
    }
    catch (const Kivo::FormatError&)
    {
    }

    const std::string half = text.substr(0, text.size() / 2);
    const MessageHelper helper(half, text.substr(half.size()));
    if (helper.Load() != half + "_load_" + text.substr(half.size())) __builtin_trap();
    (void)helper.OnFailedToLoad();
    Stage::Log::Clear();
    return 0;
}
