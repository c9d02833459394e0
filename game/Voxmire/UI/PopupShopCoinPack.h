// One entry of the coin shop: a pack of coins sold in the store (its price
// as the store states it, "--.--" until the store has answered; read when the
// entry starts and again each time the shop opens) or the free pack earned
// with a rewarded video. The
// coins are credited when the store reports the purchase (or the video was
// watched to the end); a failed purchase says so in a message box.
#pragma once

#include "platform/stage/scene/Component.h"

#include <string>

namespace Stage
{
class Text;
}

namespace Engine::Manager
{
class ManagerIAP;
}

namespace Voxmire::UI
{

class PopupShopCoinPack : public Stage::Component
{
public:
    static constexpr const char* FailedText = "In App purchase failed, try again later.";

    Stage::Text* _txtAmount = nullptr;
    Stage::Text* _txtCost = nullptr;
    std::string _productID; // empty for the free pack
    int _amount = 0;

    void Start() override;
    void OnEnable() override;
    void RefreshPrice();

    bool IsFree() const { return _productID.empty(); }
    void BuyByMoney();
    void BuyByRewadedAd();
    void OnButtonBuy();
    void OnBuySuccess();
    void OnBuyFailed();
    void Claim(int coins);

private:
    Engine::Manager::ManagerIAP* _mgIap = nullptr;
};

} // namespace Voxmire::UI
