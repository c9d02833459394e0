/*
 * Plays a phone's store: it lists products, sells them through one dialogue at a time and holds
 * each paid purchase until the game completes it. Initialize has to succeed before a purchase can
 * start. InitiatePurchase opens the dialogue and Answer closes it; a bought product goes into
 * _unfinished and the state file, then through Deliver to the listener. Complete takes it out
 * again, either because ProcessPurchase returned Complete or because ConfirmPendingPurchase came
 * later. Delayed steps go through Later, which ties them to the store's lifetime.
 */
#include "platform/phone/DesktopStore.h"

#include "platform/stage/scene/Host.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Phone
{
namespace
{
std::string Language(const std::string& locale)
{
    // "pt_BR" and "pt-BR" both give "pt"; with no separator the result is npos and substr keeps
    // the whole text.
    const auto cut = locale.find_first_of("_-");
    return locale.substr(0, cut);
}

std::string Symbol(const std::string& currency)
{
    static const std::pair<const char*, const char*> symbols[] = {
        {"USD", "$"}, {"EUR", "\xE2\x82\xAC"}, {"GBP", "\xC2\xA3"},   {"JPY", "\xC2\xA5"},
        {"VND", "\xE2\x82\xAB"}, {"KRW", "\xE2\x82\xA9"}, {"INR", "\xE2\x82\xB9"}, {"BRL", "R$"}};
    for (const auto& [code, symbol] : symbols)
        if (currency == code) return symbol;
    // An unlisted currency stands for itself; FormatPrice notices this and puts a space between
    // code and number.
    return currency;
}

// Digits of a whole number with a separator between groups of three.
std::string Grouped(unsigned long long whole, const std::string& separator)
{
    std::string digits = std::to_string(whole);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i)
    {
        // A separator goes in where the digits still to come are a multiple of three: in 1234567
        // before the 2 and the 5, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}
} // namespace

std::string DesktopStore::FormatPrice(double price, const std::string& currency, const std::string& locale)
{
    // Such prices are shown as zero, because the cast to an unsigned count below has no defined
    // result for them.
    if (!std::isfinite(price) || price < 0) price = 0;
    const bool noCents = currency == "JPY" || currency == "KRW" || currency == "VND" || currency == "IDR";
    const std::string language = Language(locale);
    static const char* commaLanguages[] = {"de", "fr", "es", "it", "pt", "vi", "ru", "nl", "tr", "id", "pl"};
    const bool comma = std::any_of(std::begin(commaLanguages), std::end(commaLanguages),
                                   [&](const char* l) { return language == l; });
    const std::string decimal = comma ? "," : ".";
    const std::string group = !comma ? "," : (language == "fr" || language == "ru" || language == "pl") ? " " : ".";

    // Rounded to whole cents before the split, so 1.999 becomes 200 cents and prints as 2.00, with
    // the carry already in the whole part.
    const double scaled = std::round(price * (noCents ? 1.0 : 100.0));
    const auto units = static_cast<unsigned long long>(scaled);
    std::string number = Grouped(noCents ? units : units / 100, group);
    if (!noCents)
    {
        char cents[4];
        std::snprintf(cents, sizeof cents, "%02llu", units % 100);
        number += decimal + cents;
    }
    const std::string symbol = Symbol(currency);
    const bool isCode = symbol == currency;
    // For 1234.5, EUR in "de_DE" gives "1.234,50" followed by a space and the euro sign, and USD
    // in "en_US" gives "$1,234.50". BRL keeps its symbol in front even with a decimal comma: "R$
    // 1.234,50" in "pt_BR".
    if (comma && currency != "BRL") return number + " " + symbol;
    return symbol + (isCode || currency == "BRL" ? " " : "") + number;
}

DesktopStore::DesktopStore(Stage::Host& host, StoreProfile profile, std::filesystem::path statePath)
    : _host(host), _profile(std::move(profile)), _statePath(std::move(statePath))
{
    // Purchases left over from an earlier run are in _unfinished before Initialize can be called.
    LoadState();
}

DesktopStore::~DesktopStore() = default;

void DesktopStore::Later(double seconds, std::function<void()> fn)
{
    // The callbacks capture this, and the host may fire them after the store is gone; the weak
    // pointer to _life turns those into no-ops.
    std::weak_ptr<int> life = _life;
    _host.AfterRealSeconds(seconds, [life, fn = std::move(fn)] {
        if (!life.expired()) fn();
    });
}

void DesktopStore::Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products)
{
    if (_initializing || _initialized)
    {
        Stage::Log::Warning("phone: the store is already initialising or initialised; the second start is ignored");
        return;
    }
    _listener = &listener;
    _initializing = true;
    // The outcome is the one staged when the connection starts.
    Later(_profile.initializeLatency,
          [this, products, profile = _profile] { FinishInitialization(std::move(products), std::move(profile)); });
}

void DesktopStore::FinishInitialization(std::vector<ProductDefinition> products, StoreProfile profile)
{
    // Cleared whatever the outcome, so after a failure Initialize can be called again.
    _initializing = false;
    std::vector<Product> listed;
    for (const auto& definition : products)
        if (const auto* entry = profile.Find(definition.id))
        {
            Product p;
            p.definition = definition;
            if (p.definition.storeSpecificId.empty()) p.definition.storeSpecificId = definition.id;
            p.metadata.localizedPrice = entry->price;
            p.metadata.isoCurrencyCode = profile.currency;
            p.metadata.localizedPriceString = FormatPrice(entry->price, profile.currency, profile.locale);
            p.metadata.localizedTitle = entry->title.empty() ? definition.id : entry->title;
            p.availableToPurchase = true;
            listed.push_back(std::move(p));
        }
    std::optional<InitializationFailureReason> failure = profile.initializeFailure;
    // A staged failure wins; without one, a request in which the profile knows none of the
    // products still fails.
    if (!failure && listed.empty()) failure = InitializationFailureReason::NoProductsAvailable;
    if (failure)
    {
        if (_listener) _listener->OnInitializeFailed(*failure);
        return;
    }
    // The list and the flag are set before the listener hears of it, so it can look up products or
    // start a purchase from inside OnInitialized.
    _products = std::move(listed);
    _initialized = true;
    if (_listener == nullptr) return;
    _listener->OnInitialized(*this, *this);
    // What was paid for in an earlier run and never completed is delivered now.
    std::vector<std::string> earlier;
    // The ids are copied first because Deliver can complete a purchase, which erases from
    // _unfinished and would break a loop over it.
    for (const auto& p : _unfinished) earlier.push_back(p.transactionID);
    for (const auto& id : earlier) Deliver(id);
}

void DesktopStore::Detach(IStoreListener& listener)
{
    // A listener that is not the current one cannot detach another.
    if (_listener == &listener) _listener = nullptr;
}

// The pointer leads into _products, which is filled when initialisation succeeds; null means the
// id is not listed.
const Product* DesktopStore::WithID(const std::string& id) const
{
    for (const auto& p : _products)
        if (p.definition.id == id) return &p;
    return nullptr;
}

void DesktopStore::Fail(const Product& product, PurchaseFailureReason reason, double delay)
{
    // The product is captured by value, so the caller's reference need not last until the delay is
    // over.
    Later(delay, [this, product, reason] {
        if (_listener) _listener->OnPurchaseFailed(product, reason);
    });
}

void DesktopStore::InitiatePurchase(const Product& product)
{
    const double delay = _profile.answerLatency;
    // The first check that fails decides the reason, and the listener hears it after the answer
    // delay; the dialogue opens only when all of them pass.
    if (!_initialized) return Fail(product, PurchaseFailureReason::PurchasingUnavailable, delay);
    const Product* listed = WithID(product.definition.id);
    if (listed == nullptr || !listed->availableToPurchase)
        return Fail(product, PurchaseFailureReason::ProductUnavailable, delay);
    if (_dialogue) return Fail(*listed, PurchaseFailureReason::ExistingPurchasePending, delay);
    // A consumable is bought again only once its last purchase has been completed.
    if (std::any_of(_unfinished.begin(), _unfinished.end(),
                    [&](const StorePurchase& p) { return p.productId == listed->definition.id; }))
        return Fail(*listed, PurchaseFailureReason::ExistingPurchasePending, delay);
    _dialogue = PurchaseDialogue{listed->definition.id, listed->metadata.localizedTitle,
                                 listed->metadata.localizedPriceString};
    // The serial ties a timed answer to its own dialogue. If dialogue 1 is answered by hand and
    // dialogue 2 opens before the timer fires, serial 1 no longer matches and dialogue 2 stays
    // open.
    const auto serial = ++_dialogueSerial;
    if (_profile.autoAnswer)
        Later(_profile.autoAnswerLatency, [this, serial, answer = *_profile.autoAnswer] {
            if (_dialogue && _dialogueSerial == serial) Answer(answer);
        });
}

bool DesktopStore::Answer(StoreAnswer answer)
{
    if (!_dialogue) return false;
    const Product* product = WithID(_dialogue->productId);
    // The product pointer leads into _products and not into the dialogue, so it outlives this
    // reset.
    _dialogue.reset();
    if (product == nullptr) return true;
    const double delay = _profile.answerLatency;
    switch (answer)
    {
    case StoreAnswer::Bought:
    {
        // Paid: the store holds the purchase until the game completes it, whatever happens next.
        char id[32];
        // A counter of 7 gives "DESKTOP.000007"; the raised counter is saved together with the
        // purchase just below.
        std::snprintf(id, sizeof id, "DESKTOP.%06llu", static_cast<unsigned long long>(_nextTransaction++));
        _unfinished.push_back({id, product->definition.id});
        // Saved before the delivery is scheduled: if the game closes during the delay, the state
        // file still has the purchase for the next run to deliver.
        SaveState();
        Later(delay, [this, tid = std::string(id)] { Deliver(tid); });
        break;
    }
    case StoreAnswer::Canceled: Fail(*product, PurchaseFailureReason::UserCancelled, delay); break;
    case StoreAnswer::Failed: Fail(*product, PurchaseFailureReason::PaymentDeclined, delay); break;
    case StoreAnswer::AlreadyPending: Fail(*product, PurchaseFailureReason::ExistingPurchasePending, delay); break;
    }
    return true;
}

void DesktopStore::Deliver(const std::string& transactionID)
{
    const auto it = std::find_if(_unfinished.begin(), _unfinished.end(),
                                 [&](const StorePurchase& p) { return p.transactionID == transactionID; });
    // By the time the delay ends the purchase may have been completed or the listener detached; in
    // the second case it stays in _unfinished.
    if (it == _unfinished.end() || _listener == nullptr) return;
    // _delivering holds the ids whose ProcessPurchase call is still running, so a nested delivery
    // of the same id is ignored.
    if (std::find(_delivering.begin(), _delivering.end(), transactionID) != _delivering.end()) return;
    const Product* listed = WithID(it->productId);
    if (listed == nullptr)
    {
        Stage::Log::Warning("phone: the store no longer lists " + it->productId + "; purchase " + transactionID +
                            " stays with the store");
        return;
    }
    PurchaseEventArgs args{*listed};
    args.purchasedProduct.transactionID = transactionID;
    _delivering.push_back(transactionID);
    // The iterator must not be used after this call: the listener may confirm the purchase inside
    // it, which erases the entry.
    const auto result = _listener->ProcessPurchase(args);
    _delivering.erase(std::remove(_delivering.begin(), _delivering.end(), transactionID), _delivering.end());
    // Any other result leaves the purchase pending until ConfirmPendingPurchase. If the listener
    // has already confirmed it, Complete finds no entry and returns.
    if (result == PurchaseProcessingResult::Complete) Complete(transactionID);
}

void DesktopStore::ConfirmPendingPurchase(const Product& product)
{
    // Matched by transaction, not by product id, so the caller has to pass the product with the
    // transaction id that Deliver filled in.
    const auto it = std::find_if(_unfinished.begin(), _unfinished.end(), [&](const StorePurchase& p) {
        return p.transactionID == product.transactionID;
    });
    if (it == _unfinished.end())
    {
        Stage::Log::Warning("phone: no pending purchase \"" + product.transactionID + "\" to confirm");
        return;
    }
    Complete(product.transactionID);
}

void DesktopStore::Complete(const std::string& transactionID)
{
    const auto it = std::find_if(_unfinished.begin(), _unfinished.end(),
                                 [&](const StorePurchase& p) { return p.transactionID == transactionID; });
    if (it == _unfinished.end()) return;
    // Copied before the erase, which invalidates the iterator. Only _unfinished is saved, so
    // _completed covers this run alone.
    _completed.push_back(*it);
    _unfinished.erase(it);
    SaveState();
}

IAppleExtensions* DesktopStore::GetAppleExtensions()
{
    // Callers have to expect null on every other platform.
    return _profile.platform == "IPhonePlayer" || _profile.platform == "OSXPlayer" ? this : nullptr;
}

void DesktopStore::RestoreTransactions(std::function<void(bool)> answer)
{
    // The staged answer is read at the time of the request, not when the delay ends. No purchase
    // is delivered again here.
    Later(_profile.answerLatency, [answer = std::move(answer), value = _profile.restoreAnswer] {
        if (answer) answer(value);
    });
}

void DesktopStore::LoadState()
{
    if (_statePath.empty() || !std::filesystem::exists(_statePath)) return;
    const auto text = Stage::ReadFile(_statePath);
    const auto json = text ? Stage::ParseJson(*text, "the store's record") : std::nullopt;
    // Each contains test comes before its lookup, and the unsigned test turns away a negative or
    // fractional counter.
    const bool ok = json && json->is_object() && json->contains("next_transaction") &&
                    (*json)["next_transaction"].is_number_unsigned() && json->contains("unfinished") &&
                    (*json)["unfinished"].is_array();
    if (!ok)
    {
        // Kept beside, never written over: what it holds may still be recovered by hand.
        auto aside = _statePath;
        aside += ".unreadable";
        std::error_code error;
        std::filesystem::rename(_statePath, aside, error);
        Stage::Log::Error("phone: the store's record " + _statePath.string() + " cannot be read; it is kept as " +
                          aside.string() + " and the store starts without earlier purchases");
        if (error) _statePath.clear(); // could not be moved: this run keeps its record in memory
        return;
    }
    // A stored 0 is raised to 1, so numbering never starts below 1.
    _nextTransaction = std::max<std::uint64_t>(1, (*json)["next_transaction"].get<std::uint64_t>());
    for (const auto& p : (*json)["unfinished"])
        if (p.is_object() && p.contains("transaction") && p["transaction"].is_string() && p.contains("product") &&
            p["product"].is_string())
            _unfinished.push_back({p["transaction"].get<std::string>(), p["product"].get<std::string>()});
        else
            Stage::Log::Error("phone: the store's record holds an unreadable purchase; it is left out");
}

void DesktopStore::SaveState() const
{
    if (_statePath.empty()) return;
    Stage::Json json;
    json["next_transaction"] = _nextTransaction;
    json["unfinished"] = Stage::Json::array();
    for (const auto& p : _unfinished) json["unfinished"].push_back({{"transaction", p.transactionID}, {"product", p.productId}});
    // After a failed write the purchases remain in memory, and the next SaveState writes the whole
    // list again.
    if (!Stage::WriteFileAtomic(_statePath, json.dump(2)))
        Stage::Log::Error("phone: the store's record " + _statePath.string() + " could not be written");
}

} // namespace Phone
