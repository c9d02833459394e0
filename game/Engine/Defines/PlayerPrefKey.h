#pragma once

namespace Engine::Defines
{

struct PlayerPrefKey
{
    // The prefix of every bag's stored-settings key ("Inventory" + bag id).
    static constexpr const char* Inventory = "Inventory";
};

} // namespace Engine::Defines
