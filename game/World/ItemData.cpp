/*
 * Takes a block's id from the shared global counter when it is placed, and carries it through
 * saves as decimal text.
 */
#include "game/World/ItemData.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "platform/stage/core/Log.h"

namespace World
{

void ItemData::OnCreateNewBlock()
{
    using Engine::Manager::ServiceLocator;
    if (!ServiceLocator::ServiceAvailable<Managers::ManagerData>())
    {
        Stage::Log::Error("mylog: no player data to give a placed block its id");
        return;
    }
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    // Read before the counter is raised: with globalId 7 this block gets 7 and the next one 8.
    Id = data->globalId;
    data->globalId += 1;
}

void ItemData::OnSaveGame(StringMap& data) const
{
    data["Id"] = std::to_string(Id);
}

void ItemData::OnLoadGame(const StringMap& data)
{
    // The id is restored first, because the hook called by LoadItemInfo receives this object.
    LoadId(data);
    LoadItemInfo();
}

void ItemData::LoadId(const StringMap& data)
{
    const auto it = data.find("Id");
    Id = it == data.end() ? 0 : Managers::ManagerData::ParseGlobalId(it->second);
}

void ItemData::LoadItemInfo()
{
    if (attachWorldItem) attachWorldItem(*this);
}

std::string ItemData::ChestBagName() const
{
    return std::string(Engine::Defines::BagName::Chest) + std::to_string(Id);
}

} // namespace World
