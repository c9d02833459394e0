// The identifiers of the in-app products: the five consumable coin packs.
#pragma once

#include <array>

namespace Engine::Manager
{

struct IAPIds
{
    static constexpr const char* idPackCoin1 = "com.tavrik.voxmire.coin.pack1";
    static constexpr const char* idPackCoin2 = "com.tavrik.voxmire.coin.pack2";
    static constexpr const char* idPackCoin3 = "com.tavrik.voxmire.coin.pack3";
    static constexpr const char* idPackCoin4 = "com.tavrik.voxmire.coin.pack4";
    static constexpr const char* idPackCoin5 = "com.tavrik.voxmire.coin.pack5";

    // In the order the store configuration lists them.
    static constexpr std::array<const char*, 5> All{idPackCoin1, idPackCoin2, idPackCoin3, idPackCoin4, idPackCoin5};
};

} // namespace Engine::Manager
