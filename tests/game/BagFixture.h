// A started game for the bag, crafting and quick-crafting tests: a fresh
// registry filled by the start-up order, in-memory stored settings, the
// content's item catalogue registered as the world's, and a stand-in player.
#pragma once

#include "GameTestFixture.h"
#include "ItemFixtures.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/World/IPlayer.h"

#include <string>
#include <vector>

// Records what the bag operations ask of the player.
class FakePlayer : public World::IPlayer
{
public:
    int selected = -1;
    int shown = 0;
    int pickupSounds = 0;
    bool canThrow = true;
    glm::vec3 position{0.0f};
    std::vector<World::InventoryItem> thrown;

    int GetSelectedItemIndex() const override { return selected; }
    void SetSelectedItemIndex(int index) override { selected = index; }
    void ShowSelectedItem() override { ++shown; }
    bool ThrowItem(const World::InventoryItem& item) override
    {
        if (!canThrow) return false;
        thrown.push_back(item);
        return true;
    }
    glm::vec3 GetPosition() const override { return position; }
    void PlayPickupSound() override { ++pickupSounds; }
};

class BagTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        StartProcess();
    }

    // The process as it starts: the registry, the world's catalogue and the player.
    void StartProcess()
    {
        using namespace Engine::Manager;
        ServiceLocator::Initialize(*host);
        ServiceLocator::AddService<Voxel::ItemCatalogue>(&Fixtures::Catalogue());
        ServiceLocator::AddService<World::IPlayer>(&player);
        inventory = ServiceLocator::GetService<ManagerInventory>();
        events = ServiceLocator::GetService<ManagerEvent>();
        events->AddListener(MyEventID::UpdateInventory,
                            Stage::Delegate<void()>::Make(
                                this, &raised, [this] { raised.push_back(MyEventID::UpdateInventory); }));
        events->AddListener(
            MyEventID::AfterSwap,
            Stage::Delegate<void()>::Make(this, &player, [this] { raised.push_back(MyEventID::AfterSwap); }));
    }

    // The process is killed and started again from what the store committed.
    void Restart()
    {
        Engine::Manager::ServiceLocator::Reset();
        settings->DiscardPending();
        raised.clear();
        StartProcess();
        inventory->AfterInitializeEnvironment();
    }

    static const World::ItemDefinition* Def(World::ItemName name) { return Fixtures::Def(name); }
    Engine::Manager::Inventory& Bag(const std::string& id) { return *inventory->GetInventory(id); }
    const World::InventoryItem& At(const std::string& id, int index)
    {
        return Bag(id).GetInventoryItem(index);
    }
    void Put(const std::string& id, int index, World::ItemName name, float quantity)
    {
        Bag(id).Add(Def(name), quantity, index);
    }
    int Count(Engine::Manager::MyEventID id) const
    {
        return static_cast<int>(std::count(raised.begin(), raised.end(), id));
    }

    FakePlayer player;
    Engine::Manager::ManagerInventory* inventory = nullptr;
    Engine::Manager::ManagerEvent* events = nullptr;
    std::vector<Engine::Manager::MyEventID> raised;
};

// Expects a slot to hold that item and amount.
#define EXPECT_SLOT(slot, name, amount)                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        const auto& s_ = (slot);                                                                             \
        EXPECT_EQ(s_.itemName, name) << World::ToString(s_.itemName);                                        \
        EXPECT_FLOAT_EQ(s_.quantity, amount);                                                                \
    } while (0)
