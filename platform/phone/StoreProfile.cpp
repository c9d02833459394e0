/*
 * Builds a StoreProfile from JSON and converts store answers to and from their names. Parse fills
 * a default-constructed profile member by member: a simple value that fails its check leaves the
 * default, while a bad product entry is dropped and the rest of the list is still read. Only text
 * that does not give a JSON object makes the whole parse fail.
 */
#include "platform/phone/StoreProfile.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

#include <cmath>

namespace Phone
{
namespace
{
constexpr double Long = 24.0 * 3600.0;

void Bad(const std::string& member, const char* expected)
{
    Stage::Log::Warning("phone: store profile: \"" + member + "\" must be " + expected + "; default kept");
}

void ReadSeconds(const Stage::Json& node, const char* name, double& value)
{
    if (!node.contains(name)) return;
    const auto& v = node.at(name);
    // The kind is tested first because the later tests convert the value to double. Both 0 and
    // 86400 are accepted.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > Long)
        return Bad(name, "seconds from 0 to a day");
    value = v.get<double>();
}

void ReadText(const Stage::Json& node, const char* name, std::string& value)
{
    if (!node.contains(name)) return;
    const auto& v = node.at(name);
    // The limit of 64 counts bytes, not characters, so text outside ASCII reaches it sooner. An
    // empty string is refused too, which keeps the default in place.
    if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > 64)
        return Bad(name, "a short text");
    value = v.get<std::string>();
}
} // namespace

std::string_view ToString(StoreAnswer answer)
{
    switch (answer)
    {
    case StoreAnswer::Bought: return "bought";
    case StoreAnswer::Canceled: return "canceled";
    case StoreAnswer::Failed: return "failed";
    case StoreAnswer::AlreadyPending: return "already_pending";
    }
    return "unknown";
}

// Compares against ToString, so the spellings live in one place and matching is case-sensitive. A
// new enumerator must be added to this list as well as to the switch, or its name will not be
// recognised.
std::optional<StoreAnswer> StoreAnswerFromName(std::string_view name)
{
    for (auto a : {StoreAnswer::Bought, StoreAnswer::Canceled, StoreAnswer::Failed, StoreAnswer::AlreadyPending})
        if (ToString(a) == name) return a;
    return std::nullopt;
}

// Returns a pointer into products, or null for an unknown id. Adding to the list may move its
// entries, so the pointer must not be kept across a change.
const StoreCatalogueEntry* StoreProfile::Find(const std::string& id) const
{
    for (const auto& p : products)
        if (p.id == id) return &p;
    return nullptr;
}

std::optional<StoreProfile> StoreProfile::Parse(std::string_view text)
{
    const auto json = Stage::ParseJson(text, "store profile");
    if (!json || !json->is_object())
    {
        Stage::Log::Warning("phone: a store profile is a JSON object");
        return std::nullopt;
    }
    const auto& node = *json;
    StoreProfile p;
    ReadText(node, "platform", p.platform);
    if (node.contains("initialize"))
    {
        const auto& v = node.at("initialize");
        std::optional<InitializationFailureReason> failure;
        // The text "ok" names no failure reason, so failure stays empty for it and the branch
        // below handles it as success.
        if (v.is_string()) failure = InitializationFailureReasonFromName(v.get<std::string>());
        if (v.is_string() && v.get<std::string>() == "ok")
            p.initializeFailure.reset();
        else if (failure)
            p.initializeFailure = failure;
        else
            Bad("initialize", "\"ok\" or a failure reason (PurchasingUnavailable, NoProductsAvailable, AppNotKnown)");
    }
    ReadSeconds(node, "initialize_latency", p.initializeLatency);
    ReadSeconds(node, "answer_latency", p.answerLatency);
    ReadText(node, "locale", p.locale);
    ReadText(node, "currency", p.currency);
    if (node.contains("auto_answer"))
    {
        const auto& v = node.at("auto_answer");
        // Null is a valid setting here, meaning that the store gives no answer by itself. A value
        // that is neither null nor a known name is logged and changes nothing.
        if (v.is_null())
            p.autoAnswer.reset();
        else if (auto a = v.is_string() ? StoreAnswerFromName(v.get<std::string>()) : std::nullopt)
            p.autoAnswer = a;
        else
            Bad("auto_answer", "null, \"bought\", \"canceled\", \"failed\" or \"already_pending\"");
    }
    ReadSeconds(node, "auto_answer_latency", p.autoAnswerLatency);
    if (node.contains("restore"))
    {
        if (node.at("restore").is_boolean())
            p.restoreAnswer = node.at("restore").get<bool>();
        else
            Bad("restore", "true or false");
    }
    if (node.contains("products"))
    {
        const auto& list = node.at("products");
        if (!list.is_array()) Bad("products", "a list");
        else
            for (const auto& e : list)
            {
                // The order matters: each member's presence and kind are tested before its value
                // is read, since reading a missing key of a constant JSON object is not allowed. A
                // price of 0 passes and 1e9 does not; a title that is not a string rejects the
                // whole entry.
                const bool ok = e.is_object() && e.contains("id") && e["id"].is_string() && !e["id"].get<std::string>().empty() &&
                                e.contains("price") && e["price"].is_number() && std::isfinite(e["price"].get<double>()) &&
                                e["price"].get<double>() >= 0 && e["price"].get<double>() < 1e9 &&
                                (!e.contains("title") || e["title"].is_string());
                if (!ok)
                {
                    Bad("products", "entries with an id, a price from 0 and an optional title; entry left out");
                    continue;
                }
                StoreCatalogueEntry entry{e["id"].get<std::string>(), e["price"].get<double>(),
                                          e.value("title", std::string())};
                // Keeps ids unique, so Find has a single possible match. Entries with ids a, b, a
                // leave two products, with the price and title of the first a.
                if (p.Find(entry.id) != nullptr)
                {
                    Bad("products", "entries with different ids; the first one stays");
                    continue;
                }
                p.products.push_back(std::move(entry));
            }
    }
    return p;
}

} // namespace Phone
