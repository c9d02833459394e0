// The phone's in-app purchase service as the game sees it. The game starts it
// once with the products it sells and a listener; the store answers later, on
// the main thread: initialised (with its controller and platform extensions)
// or failed. Through the controller the game reads the products and starts a
// purchase; the store runs its own purchase dialogue and reports the end to
// the listener: a delivered purchase (which the game completes, or leaves
// pending to confirm later) or a failure. A purchase paid for but never
// completed is delivered again after the next initialisation.
#pragma once

#include "platform/phone/StoreTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace Phone
{

class IStoreController
{
public:
    virtual ~IStoreController() = default;
    // The products the store lists (those of the configuration it knows), in configuration order.
    virtual const std::vector<Product>& Products() const = 0;
    // The listed product with that id, or null.
    virtual const Product* WithID(const std::string& id) const = 0;
    // Opens the store's purchase dialogue; the end reaches the listener.
    virtual void InitiatePurchase(const Product& product) = 0;
    // Completes a purchase that was answered Pending (product.transactionID names it).
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// The Apple store's own operations (present on an iPhone or a Mac only).
class IAppleExtensions
{
public:
    virtual ~IAppleExtensions() = default;
    // Asks the store to restore earlier transactions; answers whether that worked.
    virtual void RestoreTransactions(std::function<void(bool)> answer) = 0;
};

class IExtensionProvider
{
public:
    virtual ~IExtensionProvider() = default;
    // Null on a store that is not Apple's.
    virtual IAppleExtensions* GetAppleExtensions() = 0;
};

class IStoreListener
{
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class IStore
{
public:
    virtual ~IStore() = default;
    // Starts the store connection; the listener must stay alive until Detach or the store's end.
    virtual void Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products) = 0;
    // The listener goes away: nothing more is reported to it.
    virtual void Detach(IStoreListener& listener) = 0;
    // The running platform's name ("Android", "IPhonePlayer", "OSXPlayer").
    virtual std::string PlatformName() const = 0;
};

} // namespace Phone
