// The identity of a placed item block: handed out from the global counter,
// written to and read from the block's map in the world save.
#include "BagFixture.h"

#include "game/Managers/ManagerData.h"
#include "game/World/ItemData.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

namespace
{
using Engine::Manager::ServiceLocator;
using World::ItemData;

using ItemDataTest = BagTest;

TEST_F(ItemDataTest, IdsComeFromTheGlobalCounterAndSurviveTheSave)
{
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    // The counter holds the next id to hand out, not the last one used: starting at 41, two blocks
    // get 41 and 42 and 43 is left.
    data->globalId = 41;
    auto& scene = host->Scenes().ActiveScene();
    auto* first = scene.CreateObject("chest")->AddComponent<ItemData>();
    auto* second = scene.CreateObject("door")->AddComponent<ItemData>();
    first->OnCreateNewBlock();
    second->OnCreateNewBlock();
    EXPECT_EQ(first->Id, 41u);
    EXPECT_EQ(second->Id, 42u);
    EXPECT_EQ(data->globalId, 43u);
    EXPECT_EQ(first->ChestBagName(), "chest41");

    ItemData::StringMap saved;
    first->OnSaveGame(saved);
    EXPECT_EQ(saved, (ItemData::StringMap{{"Id", "41"}}));

    int attached = 0;
    // The weights tell the cases apart: a total of 1 means one call, made after the id was read. A
    // call with another id would add 100.
    ItemData::attachWorldItem = [&](ItemData& d) { attached += d.Id == 41 ? 1 : 100; };
    auto* loaded = scene.CreateObject("chest")->AddComponent<ItemData>();
    loaded->OnLoadGame(saved);
    // The callback is static and holds a reference to a local variable, so it must be cleared
    // before the test returns.
    ItemData::attachWorldItem = nullptr;
    EXPECT_EQ(loaded->Id, 41u);
    EXPECT_EQ(attached, 1);
}

TEST_F(ItemDataTest, AMissingOrUnreadableIdLoadsAsZero)
{
    auto* d = host->Scenes().ActiveScene().CreateObject("x")->AddComponent<ItemData>();
    for (const ItemData::StringMap& map :
         {ItemData::StringMap{}, ItemData::StringMap{{"Id", "abc"}}, ItemData::StringMap{{"Id", "-3"}}})
    {
        // A leftover value, so that a load which fails to write the id shows up as 9.
        d->Id = 9;
        d->LoadId(map);
        EXPECT_EQ(d->Id, 0u);
    }
    // The largest 64-bit value must be read without loss, while "-3" above gives 0 and doesn't
    // wrap round.
    d->LoadId({{"Id", "18446744073709551615"}});
    EXPECT_EQ(d->Id, 18446744073709551615ull);
}

} // namespace
