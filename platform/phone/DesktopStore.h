// The desktop's stand-in for the phone's in-app purchase service, behaving as
// a phone store does: it answers the initialisation after a delay (or fails
// it), lists the configured products it sells with prices localised for its
// locale and currency, runs one purchase dialogue at a time that someone
// answers (the desktop's confirm, a test, the headless runner: bought,
// canceled, failed, already pending), and keeps a purchase that was paid for
// but not completed in its own record (a file in the user's data folder) so
// that it is delivered again after the next initialisation, as a phone store
// keeps it on its servers. Every report reaches the listener on the main
// thread, on real time of the host's clock (the manual clock in tests and the
// runner), so a paused game does not hold the store back.
#pragma once

#include "platform/phone/IStore.h"
#include "platform/phone/StoreProfile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Stage
{
class Host;
}

namespace Phone
{

// The purchase dialogue the store shows: what is bought, at what price.
struct PurchaseDialogue
{
    std::string productId;
    std::string title;
    std::string price;
};

// A purchase the store holds: paid for, delivered or not, not yet completed.
struct StorePurchase
{
    std::string transactionID;
    std::string productId;
};

class DesktopStore final : public IStore, public IStoreController, public IExtensionProvider, public IAppleExtensions
{
public:
    // statePath: where the store keeps the purchases not yet completed (empty: in memory only).
    DesktopStore(Stage::Host& host, StoreProfile profile, std::filesystem::path statePath = {});
    ~DesktopStore() override;
    DesktopStore(const DesktopStore&) = delete;
    DesktopStore& operator=(const DesktopStore&) = delete;

    // Staging: applies to what is asked from now on (a started initialisation keeps its outcome).
    void SetProfile(StoreProfile profile) { _profile = std::move(profile); }
    const StoreProfile& Profile() const { return _profile; }

    // IStore
    void Initialize(IStoreListener& listener, const std::vector<ProductDefinition>& products) override;
    void Detach(IStoreListener& listener) override;
    std::string PlatformName() const override { return _profile.platform; }

    // IStoreController
    const std::vector<Product>& Products() const override { return _products; }
    const Product* WithID(const std::string& id) const override;
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;

    // IExtensionProvider, IAppleExtensions
    IAppleExtensions* GetAppleExtensions() override;
    void RestoreTransactions(std::function<void(bool)> answer) override;

    bool IsInitialized() const { return _initialized; }
    // The open purchase dialogue, if any.
    const std::optional<PurchaseDialogue>& Dialogue() const { return _dialogue; }
    // Answers the open dialogue; false when none is open.
    bool Answer(StoreAnswer answer);
    // Purchases paid for and not completed, oldest first; and those completed in this run.
    const std::vector<StorePurchase>& Unfinished() const { return _unfinished; }
    const std::vector<StorePurchase>& Completed() const { return _completed; }

    // A price as the store shows it in a locale ("en_US": "$1.99"; "de_DE": "1,99 €"; "vi_VN": "45.000 ₫").
    static std::string FormatPrice(double price, const std::string& currency, const std::string& locale);

private:
    void Later(double seconds, std::function<void()> fn);
    void FinishInitialization(std::vector<ProductDefinition> products, StoreProfile profile);
    void Fail(const Product& product, PurchaseFailureReason reason, double delay);
    void Deliver(const std::string& transactionID);
    void Complete(const std::string& transactionID);
    void LoadState();
    void SaveState() const;

    Stage::Host& _host;
    StoreProfile _profile;
    std::filesystem::path _statePath;
    IStoreListener* _listener = nullptr;
    bool _initializing = false;
    bool _initialized = false;
    std::vector<Product> _products;
    std::optional<PurchaseDialogue> _dialogue;
    std::uint64_t _dialogueSerial = 0;
    std::uint64_t _nextTransaction = 1;
    std::vector<StorePurchase> _unfinished;
    std::vector<StorePurchase> _completed;
    std::vector<std::string> _delivering; // handed to the listener and not yet answered (no second delivery)
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

} // namespace Phone
