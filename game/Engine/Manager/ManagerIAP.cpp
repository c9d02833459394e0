/*
 * Connects the game to the phone's store and makes sure a paid coin pack is credited and saved
 * before the store may forget it. InitializePurchasing hands the store the products and this
 * listener; the store answers with OnInitialized, which keeps the controller that prices and
 * purchases depend on. BuyProduct stores the callbacks and the awaited product, and
 * ProcessPurchase later either runs the success callback or credits the coins itself. Both paths
 * end in RecordCredited, whose result decides between Complete and Pending.
 */
#include "game/Engine/Manager/ManagerIAP.h"

#include "game/Engine/Manager/IAPIds.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInitialize.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Managers/SavePoints.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/StoredSettings.h"

namespace Engine::Manager
{

ManagerIAP::~ManagerIAP()
{
    if (_store != nullptr) _store->Detach(*this);
    // The controller belongs to the store of this process; a new process starts without one.
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
}

void ManagerIAP::Initialize()
{
    // The controller is static and could outlive a manager; were it still set, a new manager would
    // skip its set-up here, which is why the destructor clears it.
    if (m_StoreController == nullptr) InitializePurchasing();
}

void ManagerIAP::InitializePurchasing()
{
    if (IsInitialized())
    {
        Stage::Log::Info("mylog: iap initialize done.");
        return;
    }
    if (_store == nullptr && ServiceLocator::ServiceAvailable<Phone::IStore>())
        _store = ServiceLocator::GetService<Phone::IStore>();
    if (_store == nullptr)
    {
        Stage::Log::Warning("iap: this device has no store; purchases stay unavailable");
        return;
    }
    // Packs and credited ids are loaded before the store is started, because ProcessPurchase needs
    // both as soon as a purchase is delivered.
    _packs = CoinPacks::Load();
    LoadCredited();
    std::vector<Phone::ProductDefinition> products;
    // The same id serves as the game's and the store's own product id.
    for (const char* id : IAPIds::All) products.push_back({id, id, Phone::ProductType::Consumable});
    _store->Initialize(*this, products);
}

bool ManagerIAP::IsInitialized() const { return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr; }

std::string ManagerIAP::GetProductPriceFromStore(const std::string& id) const
{
    // The placeholder also covers an id the store does not know.
    if (m_StoreController == nullptr) return NoPrice;
    const auto* product = m_StoreController->WithID(id);
    return product != nullptr ? product->metadata.localizedPriceString : NoPrice;
}

void ManagerIAP::BuyProduct(const std::string& id, Callback onSuccess, Callback onFailed)
{
    m_callbackSuccessed = std::move(onSuccess);
    m_callbackFailed = std::move(onFailed);
    // Set before the purchase starts, so ProcessPurchase can tell this product from an older one
    // delivered in between.
    _pendingProduct = id;
    BuyProductID(id);
}

void ManagerIAP::BuyProductID(const std::string& id)
{
    if (!IsInitialized())
    {
        Stage::Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const auto* product = m_StoreController->WithID(id);
    if (product == nullptr || !product->availableToPurchase)
    {
        Stage::Log::Info(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    Stage::Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
    m_StoreController->InitiatePurchase(*product);
}

void ManagerIAP::RestorePurchases(Callback onSuccess, Callback onFailed)
{
    m_callbackSuccessed = std::move(onSuccess);
    m_callbackFailed = std::move(onFailed);
    // With no awaited product, a purchase delivered during a restore is credited by
    // ProcessPurchase itself and does not use up the restore's success callback.
    _pendingProduct.clear();
    if (!IsInitialized())
    {
        Stage::Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const std::string platform = _store != nullptr ? _store->PlatformName() : std::string("Unknown");
    auto* apple = m_StoreExtensionProvider->GetAppleExtensions();
    if ((platform == "IPhonePlayer" || platform == "OSXPlayer") && apple != nullptr)
    {
        Stage::Log::Info("RestorePurchases started ...");
        apple->RestoreTransactions([this, life = std::weak_ptr<int>(_life)](bool result) {
            // Has to come before any member is touched: the answer can arrive after the manager is
            // destroyed, when the captured this no longer points to an object.
            if (life.expired()) return;
            Stage::Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                             ". If no further messages, no purchases available to restore.");
            if (result)
            {
                if (m_callbackSuccessed) m_callbackSuccessed();
            }
            else if (m_callbackFailed)
                m_callbackFailed();
        });
        return;
    }
    if (m_callbackFailed)
    {
        // Moved out and cleared before the call, so the callback can start another purchase or
        // restore without its new callbacks being wiped afterwards.
        auto failed = std::move(m_callbackFailed);
        m_callbackFailed = nullptr;
        failed();
    }
    Stage::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
}

void ManagerIAP::OnInitialized(Phone::IStoreController& controller, Phone::IExtensionProvider& extensions)
{
    Stage::Log::Info("OnInitialized: PASS");
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
    // Must follow the two assignments, since RestorePurchases gives up while IsInitialized is
    // false. The null callbacks replace any pair that was set earlier.
    RestorePurchases(nullptr, nullptr);
}

void ManagerIAP::OnInitializeFailed(Phone::InitializationFailureReason reason)
{
    Stage::Log::Info("OnInitializeFailed InitializationFailureReason:" + std::string(Phone::ToString(reason)));
}

Phone::PurchaseProcessingResult ManagerIAP::ProcessPurchase(const Phone::PurchaseEventArgs& args)
{
    const auto& product = args.purchasedProduct;
    const std::string& id = product.definition.id;
    const std::string& transaction = product.transactionID;
    Stage::Log::Info("Bought: " + id);
    // The store may deliver a purchase again if it was never told of its completion. An empty
    // transaction id cannot be recognised this way, so such a purchase goes on to be credited.
    if (!transaction.empty() && WasCredited(transaction))
    {
        Stage::Log::Warning("iap: purchase " + transaction + " of '" + id +
                            "' was credited before; it is completed without crediting it again");
        return Phone::PurchaseProcessingResult::Complete;
    }
    if (m_callbackSuccessed && _pendingProduct == id)
    {
        // The callback and the awaited id are cleared before the call, so one success serves one
        // purchase and the callback may itself begin the next.
        auto success = std::move(m_callbackSuccessed);
        m_callbackSuccessed = nullptr;
        _pendingProduct.clear();
        success();
        // Recorded after the callback, so that the save includes the coins it credited.
        return RecordCredited(transaction) ? Phone::PurchaseProcessingResult::Complete
                                           : Phone::PurchaseProcessingResult::Pending;
    }
    // Nobody waits for this product: a purchase left unfinished in an earlier run (or delivered while
    // another pack is being bought). The player paid; the pack's coins are credited here.
    const auto amount = _packs.Amount(id);
    if (!amount || !ServiceLocator::ServiceAvailable<::Managers::ManagerData>())
    {
        Stage::Log::Error("iap: purchase " + transaction + " of '" + id +
                          "' cannot be credited now (no coin pack or no player data); it stays with the store");
        return Phone::PurchaseProcessingResult::Pending;
    }
    auto* data = ServiceLocator::GetService<::Managers::ManagerData>();
    // The coins are added before RecordCredited runs, because its save has to hold both them and
    // the id.
    data->coin += *amount;
    Stage::Log::Info("iap: unfinished purchase " + transaction + " of '" + id + "' credited: " +
                     std::to_string(*amount) + " coins");
    if (ServiceLocator::ServiceAvailable<ManagerEvent>())
        ServiceLocator::GetService<ManagerEvent>()->DispatcherListener(MyEventID::UpdateCoin);
    return RecordCredited(transaction) ? Phone::PurchaseProcessingResult::Complete
                                       : Phone::PurchaseProcessingResult::Pending;
}

void ManagerIAP::OnPurchaseFailed(const Phone::Product& product, Phone::PurchaseFailureReason reason)
{
    // Runs at most once per request, as the callback is taken out before it is called.
    if (m_callbackFailed)
    {
        auto failed = std::move(m_callbackFailed);
        m_callbackFailed = nullptr;
        failed();
    }
    Stage::Log::Info("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
                     "', PurchaseFailureReason: " + std::string(Phone::ToString(reason)));
}

bool ManagerIAP::WasCredited(const std::string& transactionID) const { return _credited.count(transactionID) != 0; }

void ManagerIAP::LoadCredited()
{
    // Starting from an empty set means that a missing or unreadable list leaves no credited ids.
    _credited.clear();
    auto& settings = Stage::StoredSettings::Shared();
    if (!settings.HasKey(CreditedKey)) return;
    const auto json = Stage::ParseJson(settings.GetString(CreditedKey, "[]"), CreditedKey);
    if (!json || !json->is_array())
    {
        Stage::Log::Error(std::string("iap: the stored ") + CreditedKey +
                          " is unreadable; purchases delivered again may be credited again");
        return;
    }
    // Entries that are not strings are skipped, and the rest of the list still counts.
    for (const auto& id : *json)
        if (id.is_string()) _credited.insert(id.get<std::string>());
}

bool ManagerIAP::RecordCredited(const std::string& transactionID)
{
    auto& settings = Stage::StoredSettings::Shared();
    // A purchase without a transaction id leaves no mark in the list, but the game is still saved
    // for its coins.
    if (!transactionID.empty())
    {
        _credited.insert(transactionID);
        // The whole list is rewritten each time: with a and b stored, crediting c writes a, b and
        // c.
        Stage::Json list = Stage::Json::array();
        for (const auto& id : _credited) list.push_back(id);
        settings.SetString(CreditedKey, list.dump());
    }
    // The coins and the id are stored as one save point of both stores before the store forgets the
    // purchase; a save that does not commit leaves the purchase with the store, to come again.
    auto* points = ServiceLocator::ServiceAvailable<::Managers::SavePoints>()
                       ? ServiceLocator::GetService<::Managers::SavePoints>()
                       : nullptr;
    if (points != nullptr) points->BeginReport();
    ManagerInitialize::SaveEverything();
    settings.Flush();
    // Both stores must have succeeded: a committed save point with settings still waiting to be
    // written counts as failure. Without the save point service, the pending writes alone decide.
    const bool saved = (points == nullptr || points->Report().ok) && !settings.HasPendingWrites();
    if (!saved) Stage::Log::Error("iap: purchase " + transactionID + " could not be saved; the store keeps it");
    return saved;
}

} // namespace Engine::Manager
