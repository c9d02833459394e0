// The game's thin layer over the phone store's in-app purchases: it declares
// the five consumable coin packs at start, tells the shop each pack's
// localised price ("--.--" until the store has answered), starts a purchase
// and reports its end through the one pair of callbacks the caller gave (a new
// purchase or restore replaces the pair), and restores purchases where the
// platform has that. The shop credits the coins in its success callback.
//
// A purchase the store delivers while nobody waits for that product (paid for
// in an earlier run and never completed, or delivered while another pack is
// being bought) is credited here with its pack's coins. Every credited
// purchase is remembered by its transaction id with the player data, and the
// game is saved (both stores, one save point) before the store is told it is
// complete; a purchase id credited once is never credited again, and one the
// save could not keep stays with the store. Store callbacks arrive on the
// main thread.
#pragma once

#include "game/Engine/Manager/CoinPacks.h"
#include "game/Engine/Manager/IManager.h"
#include "platform/phone/IStore.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace Engine::Manager
{

class ManagerIAP : public IManager, public Phone::IStoreListener
{
public:
    using Callback = std::function<void()>;
    // The stored list of credited purchase ids.
    static constexpr const char* CreditedKey = "IapCredited";
    static constexpr const char* NoPrice = "--.--";

    ~ManagerIAP() override;

    // The store's controller and platform extensions once initialised.
    static inline Phone::IStoreController* m_StoreController = nullptr;
    static inline Phone::IExtensionProvider* m_StoreExtensionProvider = nullptr;
    Callback m_callbackSuccessed;
    Callback m_callbackFailed;

    void Initialize() override;
    void InitializePurchasing();
    bool IsInitialized() const;
    std::string GetProductPriceFromStore(const std::string& id) const;
    void BuyProduct(const std::string& id, Callback onSuccess, Callback onFailed);
    void BuyProductID(const std::string& id);
    void RestorePurchases(Callback onSuccess, Callback onFailed);

    // Store listener
    void OnInitialized(Phone::IStoreController& controller, Phone::IExtensionProvider& extensions) override;
    void OnInitializeFailed(Phone::InitializationFailureReason reason) override;
    Phone::PurchaseProcessingResult ProcessPurchase(const Phone::PurchaseEventArgs& args) override;
    void OnPurchaseFailed(const Phone::Product& product, Phone::PurchaseFailureReason reason) override;
    void OnRestoreCompleted(const std::string&) {}
    void RestoreRemoveAds() {}

    bool WasCredited(const std::string& transactionID) const;

private:
    // Saves the coins and the credited id as one save point of both stores; false when it did not commit.
    bool RecordCredited(const std::string& transactionID);
    void LoadCredited();

    Phone::IStore* _store = nullptr;
    // The product the waiting success callback is for (empty for a restore).
    std::string _pendingProduct;
    CoinPacks _packs;
    std::set<std::string> _credited;
    // Answers still on their way (a restore's) find out through it that the manager is gone.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

} // namespace Engine::Manager
