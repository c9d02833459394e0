/*
 * Gives the store's failure reasons their text form and reads initialisation reasons back from it.
 * The returned views refer to string literals, so they stay valid for the whole run.
 */
#include "platform/phone/StoreTypes.h"

namespace Phone
{

std::string_view ToString(InitializationFailureReason reason)
{
    switch (reason)
    {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

// The text "Unknown" stands both for the enumerator of that name and for a value outside the
// enumeration, so the two cannot be told apart from it.
std::string_view ToString(PurchaseFailureReason reason)
{
    switch (reason)
    {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

// Only exact, case-sensitive names match; "Unknown" gives nullopt. StoreProfile::Parse relies on
// the empty result to reject a bad "initialize" member.
std::optional<InitializationFailureReason> InitializationFailureReasonFromName(std::string_view name)
{
    for (auto r : {InitializationFailureReason::PurchasingUnavailable, InitializationFailureReason::NoProductsAvailable,
                   InitializationFailureReason::AppNotKnown})
        if (ToString(r) == name) return r;
    return std::nullopt;
}

} // namespace Phone
