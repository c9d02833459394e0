// The game's own package identifier in the store (its store page is the one the rating popup opens).
#pragma once

namespace Engine::Manager
{

struct StoreID
{
    static constexpr const char* storeID = "com.tavrik.voxmire.game";
};

} // namespace Engine::Manager
