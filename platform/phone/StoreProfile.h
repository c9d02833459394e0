// How the desktop's store stand-in behaves: the platform it pretends to run
// on, whether and how fast its initialisation answers, its locale and
// currency, the catalogue of products it sells (as the store's console would
// hold them), how fast a dialogue's answer is reported, an answer it gives
// by itself (for unattended runs), and the Apple restore's answer. Read from
// JSON, every member optional; a member of the wrong kind or out of range is
// logged and keeps its default:
//
//   {"platform": "Android", "initialize": "ok", "initialize_latency": 0.5,
//    "answer_latency": 0.1, "locale": "en_US", "currency": "USD",
//    "auto_answer": "bought", "auto_answer_latency": 1.0, "restore": true,
//    "products": [{"id": "com.example.coins", "price": 0.99, "title": "Coins"}]}
#pragma once

#include "platform/phone/StoreTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Phone
{

// How someone answers the store's purchase dialogue.
enum class StoreAnswer
{
    Bought,
    Canceled,
    Failed,
    AlreadyPending,
};

std::string_view ToString(StoreAnswer answer);
// "bought", "canceled", "failed", "already_pending".
std::optional<StoreAnswer> StoreAnswerFromName(std::string_view name);

struct StoreCatalogueEntry
{
    std::string id;
    double price = 0;
    std::string title;
};

struct StoreProfile
{
    std::string platform = "Android";
    // Empty: the initialisation succeeds.
    std::optional<InitializationFailureReason> initializeFailure;
    double initializeLatency = 0.5;
    double answerLatency = 0.1;
    std::string locale = "en_US";
    std::string currency = "USD";
    std::optional<StoreAnswer> autoAnswer;
    double autoAnswerLatency = 1.0;
    bool restoreAnswer = true;
    std::vector<StoreCatalogueEntry> products;

    const StoreCatalogueEntry* Find(const std::string& id) const;

    // nullopt (with a log line) when the text is not a JSON object.
    static std::optional<StoreProfile> Parse(std::string_view text);
};

} // namespace Phone
