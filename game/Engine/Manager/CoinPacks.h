// The coins each coin pack grants (content, "Data/CoinPacks"): one amount per
// in-app product and the free pack's. Read where it enters: a pack with a bad
// product id or amount is logged and left out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Manager
{

class CoinPacks
{
public:
    static CoinPacks Load();
    static CoinPacks FromText(std::string_view text, std::string_view what);

    // The coins of the pack sold as that product, or none.
    std::optional<int> Amount(const std::string& productId) const;
    int FreeAmount() const { return _free; }
    const std::map<std::string, int>& Packs() const { return _packs; }

private:
    std::map<std::string, int> _packs;
    int _free = 0;
};

} // namespace Engine::Manager
