// In-app purchases through the desktop's store stand-in: the log lines, the
// price before and after the store answers, the one pair of callbacks, the
// restore rules, and an unfinished purchase of an earlier run credited once.
#include "GameTestFixture.h"

#include "game/Engine/Manager/IAPIds.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerIAP.h"
#include "game/Managers/ManagerData.h"
#include "platform/phone/DesktopStore.h"
#include "platform/stage/core/Log.h"

#include <filesystem>

using namespace Engine::Manager;
using Phone::StoreAnswer;

namespace
{
class ManagerIAPTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("voxmire-iap-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        ServiceLocator::Reset();
        store.reset();
        GameTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    static Phone::StoreProfile Profile(const char* platform = "Android")
    {
        Phone::StoreProfile p;
        p.platform = platform;
        p.initializeLatency = 0.5;
        p.answerLatency = 0.1;
        for (const char* id : IAPIds::All) p.products.push_back({id, 0.99, ""});
        p.products[2].price = 4.99;
        return p;
    }
    // A run of the game: the phone's store, then the registry's start-up.
    void Run(Phone::StoreProfile profile = Profile())
    {
        ServiceLocator::Reset();
        store = std::make_unique<Phone::DesktopStore>(*host, std::move(profile), dir / "store.json");
        ServiceLocator::AddService<Phone::IStore>(store.get());
        ServiceLocator::Initialize();
        iap = ServiceLocator::GetService<ManagerIAP>();
        data = ServiceLocator::GetService<Managers::ManagerData>();
    }
    void Answer(StoreAnswer answer)
    {
        ASSERT_TRUE(store->Answer(answer));
        host->Advance(0.2);
    }

    std::filesystem::path dir;
    std::unique_ptr<Phone::DesktopStore> store;
    ManagerIAP* iap = nullptr;
    Managers::ManagerData* data = nullptr;
    int succeeded = 0, failed = 0;
    ManagerIAP::Callback Success() { return [this] { ++succeeded; }; }
    ManagerIAP::Callback Failure() { return [this] { ++failed; }; }
};
} // namespace

TEST_F(ManagerIAPTest, PricesReadDashesUntilTheStoreHasAnsweredAndBuyingDoesNothingVisible)
{
    Stage::LogCapture log;
    Run();
    for (const char* id : IAPIds::All) EXPECT_EQ(iap->GetProductPriceFromStore(id), "--.--");
    iap->BuyProduct(IAPIds::idPackCoin1, Success(), Failure());
    EXPECT_EQ(log.Count("BuyProductID FAIL. Not initialized."), 1u);
    host->Advance(0.6);
    EXPECT_EQ(succeeded + failed, 0);
    EXPECT_FALSE(store->Dialogue().has_value());
    EXPECT_EQ(iap->GetProductPriceFromStore(IAPIds::idPackCoin3), "$4.99");
    EXPECT_EQ(iap->GetProductPriceFromStore("com.tavrik.voxmire.unknown"), "--.--");
    EXPECT_EQ(log.Count("OnInitialized: PASS"), 1u);
    // The first restore, with no callbacks, only says that Android has none.
    EXPECT_EQ(log.Count("RestorePurchases FAIL. Not supported on this platform. Current = Android"), 1u);
    iap->InitializePurchasing();
    EXPECT_EQ(log.Count("mylog: iap initialize done."), 1u);
}

TEST_F(ManagerIAPTest, AFailedInitialisationIsLoggedAndTheStoreStaysUnready)
{
    Stage::LogCapture log;
    auto profile = Profile();
    profile.initializeFailure = Phone::InitializationFailureReason::PurchasingUnavailable;
    Run(profile);
    host->Advance(1);
    EXPECT_EQ(log.Count("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"), 1u);
    EXPECT_FALSE(iap->IsInitialized());
    EXPECT_EQ(iap->GetProductPriceFromStore(IAPIds::idPackCoin1), "--.--");
}

TEST_F(ManagerIAPTest, ABoughtPackCallsTheSuccessCallbackOnceAndIsCompleted)
{
    Run();
    host->Advance(0.6);
    Stage::LogCapture log;
    iap->BuyProduct(IAPIds::idPackCoin2, Success(), Failure());
    EXPECT_EQ(log.Count("Purchasing product asychronously: 'com.tavrik.voxmire.coin.pack2'"), 1u);
    Answer(StoreAnswer::Bought);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(log.Count("Bought: com.tavrik.voxmire.coin.pack2"), 1u);
    EXPECT_TRUE(store->Unfinished().empty());
    ASSERT_EQ(store->Completed().size(), 1u);
    EXPECT_TRUE(iap->WasCredited(store->Completed()[0].transactionID));
    EXPECT_EQ(data->coin, 1000); // the shop credits in its callback, not the manager
}

TEST_F(ManagerIAPTest, AFailureCallsTheFailureCallbackOnceAndALaterOneNothing)
{
    Run();
    host->Advance(0.6);
    Stage::LogCapture log;
    iap->BuyProduct(IAPIds::idPackCoin1, Success(), Failure());
    Answer(StoreAnswer::Failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(log.Count("OnPurchaseFailed: FAIL. Product: 'com.tavrik.voxmire.coin.pack1', "
                        "PurchaseFailureReason: PaymentDeclined"),
              1u);
    iap->BuyProductID(IAPIds::idPackCoin1); // no new callbacks
    Answer(StoreAnswer::Canceled);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(log.Count("PurchaseFailureReason: UserCancelled"), 1u);
    EXPECT_EQ(succeeded, 0);
}

TEST_F(ManagerIAPTest, TheSecondPurchaseReplacesTheCallbacksOfTheFirst)
{
    Run();
    host->Advance(0.6);
    int first = 0;
    iap->BuyProduct(IAPIds::idPackCoin1, [&] { ++first; }, [&] { ++first; });
    iap->BuyProduct(IAPIds::idPackCoin2, Success(), Failure()); // the store's dialogue is still open
    host->Advance(0.2);
    EXPECT_EQ(failed, 1); // the second screen hears that a purchase is pending
    Answer(StoreAnswer::Bought); // the first pack is paid for
    EXPECT_EQ(first, 0);
    EXPECT_EQ(succeeded, 0); // the second screen's success is not for this pack
    // Nobody waited for it, so its own pack's coins are credited.
    EXPECT_EQ(data->coin, 1000 + 1000);
    EXPECT_EQ(settings->GetInt("Coin", 0), 2000);
}

TEST_F(ManagerIAPTest, AnUnfinishedPurchaseOfAnEarlierRunIsCreditedOnceWithItsPacksCoins)
{
    Run();
    host->Advance(0.6);
    iap->BuyProduct(IAPIds::idPackCoin3, Success(), Failure());
    ASSERT_TRUE(store->Answer(StoreAnswer::Bought)); // paid, and the process dies before the delivery
    std::filesystem::copy_file(dir / "store.json", dir / "paid.json");

    Stage::LogCapture log;
    Run();
    EXPECT_EQ(data->coin, 1000);
    host->Advance(0.6);
    EXPECT_EQ(data->coin, 1000 + 7000);
    EXPECT_EQ(settings->GetInt("Coin", 0), 8000); // stored before the store forgets the purchase
    EXPECT_EQ(log.Count("iap: unfinished purchase DESKTOP.000001 of 'com.tavrik.voxmire.coin.pack3' credited: 7000 coins"),
              1u);
    EXPECT_TRUE(store->Unfinished().empty());
    EXPECT_EQ(succeeded, 0);

    // The store delivers the same purchase once more (its record was not updated in time): no second credit.
    std::filesystem::copy_file(dir / "paid.json", dir / "store.json", std::filesystem::copy_options::overwrite_existing);
    Run();
    host->Advance(0.6);
    EXPECT_EQ(data->coin, 8000);
    EXPECT_EQ(log.Count("was credited before"), 1u);
    EXPECT_TRUE(store->Unfinished().empty());
}

TEST_F(ManagerIAPTest, RestoringAsksTheAppleStoreOnlyOnAnIPhoneOrAMac)
{
    Stage::LogCapture log;
    Run();
    host->Advance(0.6);
    iap->RestorePurchases(Success(), Failure());
    iap->RestorePurchases(Success(), Failure());
    EXPECT_EQ(failed, 2); // called and cleared each time
    EXPECT_EQ(log.Count("RestorePurchases FAIL. Not supported on this platform. Current = Android"), 3u);

    auto apple = Profile("IPhonePlayer");
    Run(apple);
    iap->RestorePurchases(Success(), Failure());
    EXPECT_EQ(log.Count("RestorePurchases FAIL. Not initialized."), 1u);
    host->Advance(0.8);
    EXPECT_EQ(log.Count("RestorePurchases started ..."), 1u);
    EXPECT_EQ(log.Count("RestorePurchases continuing: True. If no further messages, no purchases available to restore."),
              1u);
    iap->RestorePurchases(Success(), Failure());
    host->Advance(0.2);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 2);
}
