/*
 * Reads the game's mail address and store page from a JSON resource and builds finished links from
 * them. Each value is checked once on loading, and one that is missing or fails becomes an empty
 * string. The link builders rely on this: empty means no link, and a stored page contains the
 * placeholder they fill.
 */
#include "game/Voxmire/UI/Links.h"

#include "game/Engine/Manager/StoreID.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"

namespace Voxmire::UI
{

namespace
{
// Plain range tests keep the result independent of the locale, unlike isalnum.
bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool PlainAddress(const std::string& address)
{
    const auto at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    for (const char c : address)
        if (!Unreserved(static_cast<unsigned char>(c)) && c != '@' && c != '+') return false;
    return address.find('.', at) != std::string::npos;
}

bool StorePageAddress(const std::string& page)
{
    // The rfind from position 0 matches at the start only, making it a prefix test. The
    // placeholder is required because GameStorePage replaces it without looking for a failed
    // search.
    if (page.rfind("https://", 0) != 0 || page.find("{0}") == std::string::npos) return false;
    for (const char c : page)
        if (!Unreserved(static_cast<unsigned char>(c)) && std::string_view(":/?&=%{}").find(c) == std::string_view::npos)
            return false;
    return true;
}
} // namespace

std::string PercentEncode(std::string_view text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text)
    {
        // Char may be signed; without the cast a byte above 127 could give a negative index into
        // the hex digits. Encoding goes byte by byte, so a space becomes %20 and a two-byte UTF-8
        // letter becomes two escapes.
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c))
            out += ch;
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

Links Links::Load()
{
    const auto text = Stage::Resources::LoadText("UI/Links");
    if (!text)
    {
        Stage::Log::Error("UI/Links cannot be read: the rating popup opens no store page and sends no mail");
        return {};
    }
    return FromText(*text, "UI/Links");
}

Links Links::FromText(std::string_view text, std::string_view what)
{
    Links links;
    const auto json = Stage::ParseJson(text, what);
    if (!json || !json->is_object())
    {
        Stage::Log::Error(std::string(what) + " is not a JSON object; no links");
        return links;
    }
    const auto read = [&](const char* key, bool (*check)(const std::string&)) -> std::string {
        // An absent or non-string member is left empty silently; only a string that fails its
        // check is logged.
        if (!json->contains(key) || !(*json)[key].is_string()) return "";
        std::string value = (*json)[key].get<std::string>();
        if (check(value)) return value;
        Stage::Log::Error(std::string(what) + ": \"" + key + "\" is not an address the game opens; left empty");
        return "";
    };
    links.feedbackMail = read("feedbackMail", PlainAddress);
    links.storePage = read("storePage", StorePageAddress);
    return links;
}

std::string Links::GameStorePage() const
{
    if (storePage.empty()) return "";
    std::string page = storePage;
    // Replaces the first placeholder, three characters long, with the encoded store id.
    page.replace(page.find("{0}"), 3, PercentEncode(Engine::Manager::StoreID::storeID));
    return page;
}

std::string Links::FeedbackMail(std::string_view subject, std::string_view body) const
{
    if (feedbackMail.empty()) return "";
    return "mailto:" + feedbackMail + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

} // namespace Voxmire::UI
