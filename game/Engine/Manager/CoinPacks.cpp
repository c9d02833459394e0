/*
 * Turns JSON text into a table of coin amounts by product id, plus one free amount. Load fetches
 * the resource and hands its text to FromText, which drops bad packs one at a time, so a broken
 * entry does not cost the others. Text of the wrong shape gives an empty table and a free amount
 * of 0.
 */
#include "game/Engine/Manager/CoinPacks.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

namespace Engine::Manager
{
namespace
{
// Stays below 2147483647, the largest 32-bit int, so reading a checked amount as int does not
// overflow.
constexpr long long MaxAmount = 1000000000;

bool GoodAmount(const Stage::Json& v)
{
    // The type is tested before the value is read: 2.5, "100" and 0 are all refused.
    return v.is_number_integer() && v.get<long long>() > 0 && v.get<long long>() <= MaxAmount;
}
} // namespace

CoinPacks CoinPacks::FromText(std::string_view text, std::string_view what)
{
    CoinPacks packs;
    const auto json = Stage::ParseJson(text, what);
    if (!json || !json->is_object() || !json->contains("packs") || !(*json)["packs"].is_array())
    {
        Stage::Log::Error("coin packs: " + std::string(what) + " is not a list of packs");
        return packs;
    }
    for (const auto& pack : (*json)["packs"])
    {
        if (!pack.is_object() || !pack.contains("product_id") || !pack["product_id"].is_string() ||
            pack["product_id"].get<std::string>().empty() || !pack.contains("amount") || !GoodAmount(pack["amount"]))
        {
            Stage::Log::Error("coin packs: " + std::string(what) + " holds a pack without a product id and a coin amount from 1; left out");
            continue;
        }
        const auto id = pack["product_id"].get<std::string>();
        // emplace leaves an existing entry untouched and reports false, which is how a repeated id
        // is noticed.
        if (!packs._packs.emplace(id, pack["amount"].get<int>()).second)
            Stage::Log::Error("coin packs: " + std::string(what) + " names " + id + " twice; the first one stays");
    }
    // A missing free pack is no error; the amount simply stays 0.
    if (json->contains("free"))
    {
        const auto& free = (*json)["free"];
        if (free.is_object() && free.contains("amount") && GoodAmount(free["amount"]))
            packs._free = free["amount"].get<int>();
        else
            Stage::Log::Error("coin packs: " + std::string(what) + " has a bad free pack; it grants nothing");
    }
    return packs;
}

CoinPacks CoinPacks::Load()
{
    const auto text = Stage::Resources::LoadText("Data/CoinPacks");
    if (!text)
    {
        Stage::Log::Error("coin packs: the resource Data/CoinPacks could not be read");
        return {};
    }
    return FromText(*text, "Data/CoinPacks");
}

std::optional<int> CoinPacks::Amount(const std::string& productId) const
{
    const auto it = _packs.find(productId);
    if (it == _packs.end()) return std::nullopt;
    return it->second;
}

} // namespace Engine::Manager
