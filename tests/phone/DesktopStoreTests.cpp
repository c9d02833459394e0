// The desktop's store stand-in behaves like a phone store: a late (or failed)
// initialisation, localised prices, one dialogue at a time answered from
// outside, purchases kept until completed (across runs), and every report on
// the main thread on real time.
#include "platform/phone/DesktopStore.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace Phone;

namespace
{
// Records what the store reports, and on which thread.
struct Listener : IStoreListener
{
    // Reports are kept as text in order of arrival, so a test can compare a whole sequence at once
    // and notice a missing, extra or misplaced report.
    std::vector<std::string> events;
    IStoreController* controller = nullptr;
    // What ProcessPurchase returns to the store. Complete finishes the purchase on delivery;
    // Pending leaves it among the unfinished ones until ConfirmPendingPurchase.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    // Set by OnInitialized and ProcessPurchase; the two failure reports leave it as it was.
    std::thread::id thread;
    void OnInitialized(IStoreController& c, IExtensionProvider&) override
    {
        controller = &c;
        events.push_back("initialized");
        thread = std::this_thread::get_id();
    }
    void OnInitializeFailed(InitializationFailureReason r) override
    {
        events.push_back("init failed " + std::string(ToString(r)));
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& a) override
    {
        events.push_back("bought " + a.purchasedProduct.definition.id + " " + a.purchasedProduct.transactionID);
        thread = std::this_thread::get_id();
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override
    {
        events.push_back("failed " + p.definition.id + " " + std::string(ToString(r)));
    }
};

// The tests' time steps depend on these latencies: 0.6 seconds passes the 0.5 of initialisation,
// and 0.2 passes the 0.1 of an answer. Raising either value means raising those steps too.
StoreProfile Catalogue()
{
    StoreProfile p;
    p.initializeLatency = 0.5;
    p.answerLatency = 0.1;
    p.products = {{"gold", 0.99, "Gold"}, {"gems", 4.99, "Gems"}};
    return p;
}

// "unsold" is configured here but absent from Catalogue, so the tests can see how a product the
// store does not know is treated.
const std::vector<ProductDefinition> Configured{{"gold", "gold", ProductType::Consumable},
                                                {"gems", "gems", ProductType::Consumable},
                                                {"unsold", "unsold", ProductType::Consumable}};

// Gives each test its own directory, named after the test, and a host and listener that outlive
// the stores a test body opens, since those are locals of the body.
class DesktopStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("voxmire-store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Records left by an earlier run would bring unfinished purchases and advanced transaction
        // numbers into this one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Every call within one test uses the same store.json, so opening a second store after the
    // first is destroyed plays the part of the game's next run.
    std::unique_ptr<DesktopStore> Open(StoreProfile profile = Catalogue())
    {
        return std::make_unique<DesktopStore>(host, std::move(profile), dir / "store.json");
    }
    // Initialises the store and then clears the events, so a test sees just what follows.
    // Purchases delivered again at the start are cleared as well; a test that wants to see them
    // calls Initialize itself. A failed ASSERT here leaves this helper, not the calling test.
    void Started(DesktopStore& store)
    {
        store.Initialize(listener, Configured);
        host.Advance(0.6);
        ASSERT_TRUE(store.IsInitialized());
        listener.events.clear();
    }

    Stage::Host host;
    Listener listener;
    std::filesystem::path dir;
};
} // namespace

TEST(StorePrices, AreWrittenInTheStoresLocaleAndCurrency)
{
    struct Case
    {
        double price;
        const char* currency;
        const char* locale;
        const char* text;
    };
    // The locale decides the separators and the side the currency goes on, the currency its sign
    // and decimals: yen has none, and the franc is written as its code, after the amount for de_CH
    // and before it for en_US. The pound and yen literals are split because a hex escape would
    // otherwise take in the digits that follow it.
    const Case cases[] = {
        {0.99, "USD", "en_US", "$0.99"},          {1234.5, "USD", "en_US", "$1,234.50"},
        {1.99, "EUR", "de_DE", "1,99 \xE2\x82\xAC"}, {1234.5, "EUR", "fr_FR", "1 234,50 \xE2\x82\xAC"},
        {0.79, "GBP", "en_GB", "\xC2\xA3" "0.79"}, {120, "JPY", "ja_JP", "\xC2\xA5" "120"},
        {45000, "VND", "vi_VN", "45.000 \xE2\x82\xAB"}, {4.9, "BRL", "pt_BR", "R$ 4,90"},
        {3, "CHF", "de_CH", "3,00 CHF"},          {3, "CHF", "en_US", "CHF 3.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopStore::FormatPrice(c.price, c.currency, c.locale), c.text) << c.text;
}

TEST_F(DesktopStoreTest, InitialisationAnswersLaterOnTheMainThreadWithTheProductsItSells)
{
    auto store = Open();
    store->Initialize(listener, Configured);
    EXPECT_TRUE(listener.events.empty()); // never at once
    // 0.4 is short of the 0.5 latency. The 0.2 added below reaches 0.6 with the time scale at
    // zero, so the report can come only if the store counts unscaled time.
    host.Advance(0.4);
    EXPECT_TRUE(listener.events.empty());
    host.SetTimeScale(0); // a paused game does not hold the store back
    host.Advance(0.2);
    ASSERT_EQ(listener.events, (std::vector<std::string>{"initialized"}));
    EXPECT_EQ(listener.thread, std::this_thread::get_id());
    ASSERT_EQ(store->Products().size(), 2u); // "unsold" is not in the store
    const auto* gems = store->WithID("gems");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->metadata.localizedPriceString, "$4.99");
    EXPECT_EQ(gems->metadata.localizedTitle, "Gems");
    EXPECT_TRUE(gems->availableToPurchase);
    // An unknown id gives null, so a caller has to check the result before using it.
    EXPECT_EQ(store->WithID("unsold"), nullptr);
}

TEST_F(DesktopStoreTest, InitialisationFailsAsStagedOrWhenNothingConfiguredIsSold)
{
    auto profile = Catalogue();
    profile.initializeFailure = InitializationFailureReason::AppNotKnown;
    auto store = Open(profile);
    store->Initialize(listener, Configured);
    host.Advance(1);
    // This store has no failure staged. It fails because the one product it is given is not in the
    // catalogue, whereas the first store fails although it could sell two.
    auto other = std::make_unique<DesktopStore>(host, Catalogue());
    Listener second;
    other->Initialize(second, {{"unsold", "unsold", ProductType::Consumable}});
    host.Advance(1);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"init failed AppNotKnown"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"init failed NoProductsAvailable"}));
    EXPECT_FALSE(store->IsInitialized());
}

TEST_F(DesktopStoreTest, EachAnswerOfTheDialogueReachesTheListener)
{
    struct Case
    {
        StoreAnswer answer;
        std::string event;
    };
    const Case cases[] = {{StoreAnswer::Bought, "bought gold DESKTOP.000001"},
                          {StoreAnswer::Canceled, "failed gold UserCancelled"},
                          {StoreAnswer::Failed, "failed gold PaymentDeclined"},
                          {StoreAnswer::AlreadyPending, "failed gold ExistingPurchasePending"}};
    for (const auto& c : cases)
    {
        // A fresh store and listener for each row, so that a purchase or an open dialogue from one
        // answer cannot influence the next.
        auto store = std::make_unique<DesktopStore>(host, Catalogue());
        Listener l;
        store->Initialize(l, Configured);
        host.Advance(0.6);
        store->InitiatePurchase(*store->WithID("gold"));
        ASSERT_TRUE(store->Dialogue().has_value());
        EXPECT_EQ(store->Dialogue()->price, "$0.99");
        // Answer closes the dialogue at once and returns true, but the listener hears of it only
        // after the answer latency, hence the Advance before the events are read.
        EXPECT_TRUE(store->Answer(c.answer));
        EXPECT_FALSE(store->Dialogue().has_value());
        EXPECT_FALSE(store->Answer(c.answer)); // nothing open any more
        host.Advance(0.2);
        EXPECT_EQ(l.events.back(), c.event);
        // "initialized" and one outcome: the refused second Answer must not produce another
        // report.
        EXPECT_EQ(l.events.size(), 2u);
    }
}

TEST_F(DesktopStoreTest, ASecondPurchaseWhileTheDialogueIsOpenFailsAsPending)
{
    auto store = Open();
    Started(*store);
    store->InitiatePurchase(*store->WithID("gold"));
    // The dialogue for gold is still open, so gems is refused with a report of its own. Gold gets
    // no report because nobody has answered it.
    store->InitiatePurchase(*store->WithID("gems"));
    host.Advance(0.2);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed gems ExistingPurchasePending"}));
    EXPECT_EQ(store->Dialogue()->productId, "gold");
}

TEST_F(DesktopStoreTest, APurchaseNotCompletedIsDeliveredAgainAfterTheNextStart)
{
    {
        auto store = Open();
        Started(*store);
        store->InitiatePurchase(*store->WithID("gems"));
        // No time passes after the answer, so the listener is never told. The purchase must
        // already be in store.json when the store is destroyed at the end of this block.
        store->Answer(StoreAnswer::Bought);
        // The process ends before the delivery.
    }
    {
        auto store = Open();
        // The record is read on construction, before Initialize is called.
        ASSERT_EQ(store->Unfinished().size(), 1u);
        listener.answer = PurchaseProcessingResult::Pending; // the game does not complete it yet
        store->Initialize(listener, Configured);
        host.Advance(0.6);
        // The delivery comes after "initialized" and carries the transaction id of the first run,
        // not a new one.
        EXPECT_EQ(listener.events, (std::vector<std::string>{"initialized", "bought gems DESKTOP.000001"}));
        // A consumable that is not completed cannot be bought again.
        listener.events.clear();
        store->InitiatePurchase(*store->WithID("gems"));
        host.Advance(0.2);
        EXPECT_EQ(listener.events, (std::vector<std::string>{"failed gems ExistingPurchasePending"}));
        // A copy of the product, given the id of the delivered transaction by hand; the store's
        // own product stays unchanged.
        auto pending = *store->WithID("gems");
        pending.transactionID = "DESKTOP.000001";
        store->ConfirmPendingPurchase(pending);
        EXPECT_TRUE(store->Unfinished().empty());
    }
    auto store = Open();
    EXPECT_TRUE(store->Unfinished().empty());
    listener.events.clear();
    Started(*store);
    // The listener still answers Pending from the second run. That does not affect the check,
    // because ProcessPurchase records its event before it returns the answer.
    store->InitiatePurchase(*store->WithID("gold"));
    store->Answer(StoreAnswer::Bought);
    host.Advance(0.2);
    // Transaction ids go on across runs.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"bought gold DESKTOP.000002"}));
}

TEST_F(DesktopStoreTest, AnUnreadableRecordIsKeptAsideAndTheStoreStartsEmpty)
{
    // The closing brace is missing, so the text is not valid JSON and cannot be parsed.
    ASSERT_TRUE(Stage::WriteFileAtomic(dir / "store.json", "{\"unfinished\": 7"));
    Stage::LogCapture log;
    auto store = Open();
    EXPECT_TRUE(store->Unfinished().empty());
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "cannot be read"), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir / "store.json.unreadable"));
    Started(*store);
    store->InitiatePurchase(*store->WithID("gold"));
    store->Answer(StoreAnswer::Bought);
    // Checked without advancing the host, so the new record does not wait for the purchase to be
    // delivered.
    EXPECT_TRUE(std::filesystem::exists(dir / "store.json")); // a new record is kept
}

TEST_F(DesktopStoreTest, AnAutomaticAnswerAndTheAppleRestore)
{
    auto profile = Catalogue();
    profile.autoAnswer = StoreAnswer::Canceled;
    profile.platform = "IPhonePlayer";
    profile.restoreAnswer = false;
    auto store = Open(profile);
    Started(*store);
    store->InitiatePurchase(*store->WithID("gold"));
    // Nobody calls Answer here; the staged automatic answer has to close the dialogue and report
    // within this time.
    host.Advance(1.2);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed gold UserCancelled"}));
    ASSERT_NE(store->GetAppleExtensions(), nullptr);
    // The optional tells a callback that has not run yet from one that ran with false, which is
    // the staged restore answer.
    std::optional<bool> restored;
    store->GetAppleExtensions()->RestoreTransactions([&](bool ok) { restored = ok; });
    EXPECT_FALSE(restored.has_value());
    host.Advance(0.2);
    EXPECT_EQ(restored, false);
    // The catalogue's default platform offers no Apple extensions, so callers must test the
    // pointer before restoring.
    EXPECT_EQ(std::make_unique<DesktopStore>(host, Catalogue())->GetAppleExtensions(), nullptr);
}

TEST(StoreProfile, ReadsItsMembersAndKeepsDefaultsForBadOnes)
{
    Stage::LogCapture log;
    const auto p = StoreProfile::Parse(R"({"platform": "OSXPlayer", "initialize": "PurchasingUnavailable",
        "initialize_latency": -1, "locale": "de_DE", "currency": "EUR", "auto_answer": "bought",
        "products": [{"id": "a", "price": 1.5}, {"id": "a", "price": 2}, {"price": 3}, {"id": "b", "price": "x"}]})");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->platform, "OSXPlayer");
    EXPECT_EQ(p->initializeFailure, InitializationFailureReason::PurchasingUnavailable);
    EXPECT_EQ(p->initializeLatency, 0.5);
    EXPECT_EQ(p->autoAnswer, StoreAnswer::Bought);
    // Of the four entries the first "a" stays, with its price of 1.5; the repeated id, the entry
    // without an id and the one whose price is text are dropped.
    ASSERT_EQ(p->products.size(), 1u);
    EXPECT_EQ(p->products[0].price, 1.5);
    // One warning for the negative latency, which falls back to 0.5, and one for each of the three
    // dropped products.
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "store profile"), 4u);
    // The root has to be an object. Anything else yields no profile at all, unlike a bad member,
    // which costs just that member.
    EXPECT_FALSE(StoreProfile::Parse("[]").has_value());
}
