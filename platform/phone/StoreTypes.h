// What a phone's in-app purchase service speaks in: products with the store's
// localised metadata, the reasons an initialisation or a purchase fails, and
// what the game answers for a delivered purchase. Names are written as the
// store's own reason names (the game logs them).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Phone
{

enum class ProductType
{
    Consumable,
    NonConsumable,
    Subscription,
};

struct ProductDefinition
{
    std::string id;
    std::string storeSpecificId; // the id in this store (the same as id unless a store names it otherwise)
    ProductType type = ProductType::Consumable;
};

// What the store says of a product, in the player's language and currency.
struct ProductMetadata
{
    std::string localizedPriceString; // "$0.99", "0,99 €"
    std::string localizedTitle;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

struct Product
{
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // Of the purchase being delivered or confirmed; empty otherwise.
    std::string transactionID;
};

struct PurchaseEventArgs
{
    Product purchasedProduct;
};

enum class InitializationFailureReason
{
    PurchasingUnavailable,
    NoProductsAvailable,
    AppNotKnown,
};

enum class PurchaseFailureReason
{
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// What the game answers for a delivered purchase: done (the store consumes it), or not yet
// (the store keeps it and delivers it again at the next start until it is confirmed).
enum class PurchaseProcessingResult
{
    Complete,
    Pending,
};

std::string_view ToString(InitializationFailureReason reason);
std::string_view ToString(PurchaseFailureReason reason);
std::optional<InitializationFailureReason> InitializationFailureReasonFromName(std::string_view name);

} // namespace Phone
