/*
 * Checks and repairs text one UTF-8 sequence at a time. IsUtf8 and EscapeNonUtf8 both step through
 * the text by the length SequenceLength gives, so they agree on what is valid. MakeUtf8 applies
 * the two to a whole JSON value in place, going down through arrays and objects.
 */
#include "app/sim/Utf8Text.h"
#include "platform/stage/storage/JsonCodec.h"

#include <cstdint>

namespace Voxmire
{
namespace
{
// Length of the well-formed UTF-8 sequence at the start of text (RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0 when there is none.
std::size_t SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const auto continuation = [&](std::size_t i, std::uint8_t lo = 0x80, std::uint8_t hi = 0xBF) {
        return i < text.size() && byte(i) >= lo && byte(i) <= hi;
    };
    // Read without a bounds check, so text must not be empty; both callers loop only while it is
    // not. The later bytes go through continuation, so a sequence cut off by the end gives 0.
    const std::uint8_t b = byte(0);
    if (b < 0x80) return 1;
    // C0 and C1 are left out: they could only begin overlong forms of characters below 0x80.
    if (b >= 0xC2 && b <= 0xDF) return continuation(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF)
    {
        // The second byte carries the limits: E0 A0 80 is U+0800, the first character that needs
        // three bytes, and ED 9F BF is U+D7FF, the last before the surrogates.
        const std::uint8_t lo = b == 0xE0 ? 0xA0 : 0x80;
        const std::uint8_t hi = b == 0xED ? 0x9F : 0xBF;
        return continuation(1, lo, hi) && continuation(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4)
    {
        // Likewise F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF.
        const std::uint8_t lo = b == 0xF0 ? 0x90 : 0x80;
        const std::uint8_t hi = b == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, lo, hi) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}
} // namespace

bool IsUtf8(std::string_view text)
{
    while (!text.empty())
    {
        const std::size_t n = SequenceLength(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string EscapeNonUtf8(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty())
    {
        const std::size_t n = SequenceLength(text);
        if (n == 0)
        {
            const auto b = static_cast<std::uint8_t>(text[0]);
            out += "\\x";
            out += Hex[b >> 4];
            out += Hex[b & 0xF];
            // Only one byte is dropped, so valid text right after a broken sequence survives: the
            // bytes E2 41 become \xe2A.
            text.remove_prefix(1);
        }
        else
        {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

void MakeUtf8(Stage::Json& value)
{
    if (value.is_string())
    {
        auto& text = value.get_ref<std::string&>();
        if (!IsUtf8(text)) text = EscapeNonUtf8(text);
    }
    else if (value.is_array())
    {
        for (auto& element : value) MakeUtf8(element);
    }
    else if (value.is_object())
    {
        bool keysValid = true;
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            keysValid = keysValid && IsUtf8(it.key());
            // Runs for each member even after a bad name is found, so the rebuild below only has
            // to move values that are already repaired.
            MakeUtf8(it.value());
        }
        if (keysValid) return;
        // Member names cannot change in place: rebuild the object in the same order.
        Stage::Json rebuilt = Stage::Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) rebuilt[EscapeNonUtf8(it.key())] = std::move(it.value());
        value = std::move(rebuilt);
    }
}

} // namespace Voxmire
