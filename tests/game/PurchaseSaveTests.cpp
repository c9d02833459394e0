// A paid coin pack in a played game survives the process being killed right
// after the purchase: the coins and the purchase id are saved as one save
// point of both stores before the store forgets the purchase.
#include "game/Engine/Manager/IAPIds.h"
#include "game/Engine/Manager/ManagerIAP.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/GameApp.h"
#include "game/Voxmire/PhoneServices.h"
#include "platform/phone/DesktopStore.h"

#include <filesystem>
#include <gtest/gtest.h>

using Engine::Manager::ServiceLocator;

namespace
{
Managers::ManagerData& Data() { return *ServiceLocator::GetService<Managers::ManagerData>(); }
} // namespace

TEST(PurchaseSave, APaidPackInAPlayedGameSurvivesAKillRightAfterThePurchase)
{
    char tmpl[] = "/tmp/voxmire-purchase-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    int coins = 0;
    {
        Voxmire::GameApp game({.dataDir = dir, .workers = 2});
        game.NewGame(11);
        game.SaveAll(); // a save point of both stores before the purchase
        game.Advance(1.0);
        coins = Data().coin;
        auto* iap = ServiceLocator::GetService<Engine::Manager::ManagerIAP>();
        ASSERT_TRUE(iap->IsInitialized());
        // The shop's success callback credits the pack.
        iap->BuyProduct(Engine::Manager::IAPIds::idPackCoin2, [] { Data().coin += 2500; }, nullptr);
        ASSERT_TRUE(game.Phone().Store().Answer(Phone::StoreAnswer::Bought));
        game.Advance(0.5);
        EXPECT_EQ(Data().coin, coins + 2500);
        EXPECT_TRUE(game.Phone().Store().Unfinished().empty());
        // Killed: no save of its own.
    }
    {
        Voxmire::GameApp game({.dataDir = dir, .workers = 2});
        const auto continued = game.Continue();
        ASSERT_TRUE(continued.ok) << continued.error;
        EXPECT_EQ(Data().coin, coins + 2500);
    }
    std::filesystem::remove_all(dir);
}
