#include "game/Managers/GameStateHooks.h"

#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/Host.h"

namespace Managers
{

namespace
{
Engine::Manager::ManagerInventory* Bags()
{
    using Engine::Manager::ManagerInventory;
    using Engine::Manager::ServiceLocator;
    return ServiceLocator::ServiceAvailable<ManagerInventory>() ? ServiceLocator::GetService<ManagerInventory>() : nullptr;
}

// Every bag by id: its slots as item name, quantity and durability.
Stage::Json BagsState(const Engine::Manager::ManagerInventory& bags)
{
    Stage::Json all = Stage::Json::object();
    for (const auto& bag : bags.Inventories())
    {
        Stage::Json slots = Stage::Json::array();
        for (const auto& slot : bag->Items())
        {
            const auto name = slot.item != nullptr ? World::ItemNameOf(*slot.item) : slot.itemName;
            slots.push_back({{"itemName", World::ToString(name)}, {"quantity", slot.quantity}, {"durability", slot.durability}});
        }
        all[bag->Id] = std::move(slots);
    }
    return all;
}
} // namespace

void SaveBagsIfRegistered()
{
    if (auto* bags = Bags()) bags->Save();
}

void PrepareBagsForNewGame()
{
    if (auto* bags = Bags()) bags->PrepareForNewGame();
}

void WaitForWorld(Stage::Host& /*host*/) {}

void AddToState(Stage::Json& state)
{
    if (const auto* bags = Bags()) state["bags"] = BagsState(*bags);
}

} // namespace Managers
