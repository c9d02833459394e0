// One potion of the booster shop, bought with coins or by watching a rewarded
// video; either way it takes effect at once through the booster controller.
// Short of coins, a confirm offers the way to the coin shop.
#pragma once

#include "game/Engine/Defines/Booster.h"
#include "platform/stage/scene/Component.h"

#include <optional>
#include <string>
#include <string_view>

namespace Stage
{
class Text;
}

namespace Voxmire::UI
{

class PopupShopBoosterPack : public Stage::Component
{
public:
    Stage::Text* _txtCost = nullptr;
    int _cost = 0;
    std::string _boosterName;
    Engine::Defines::Booster _booster = Engine::Defines::Booster::potion_of_healing;

    void Start() override;

    void OnButtonBuyByCoin();
    void OnButtonBuyByRewardedAd();

    // A Booster by its name ("potion_of_night_vision"), or none.
    static std::optional<Engine::Defines::Booster> ParseBooster(std::string_view name);
};

} // namespace Voxmire::UI
