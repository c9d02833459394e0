// The night was survived: the day-survived popup, shown by the day counter
// when the world's clock passes 05:00. Claim 100 coins, or 500 with a
// rewarded video; when it closes the booster shop opens.
#pragma once

#include "game/Engine/Managers/AnalyticsNames.h"
#include "game/Voxmire/UI/PopupBase.h"

namespace Stage
{
class Text;
}

namespace Voxmire::UI
{

struct PopupKind;

class PopupVictory : public PopupBase<PopupVictory>
{
public:
    static constexpr const char* Name = "PopupVictory";
    static constexpr int ClaimCoins = 100;
    static constexpr int RewardedCoins = 500;

    Stage::Text* _txtCoin = nullptr;
    Stage::Text* _txtDay = nullptr; // the day survived

    void OnEnable() override;
    // Closes it; the booster shop opens then.
    void Hide() override;
    void Start() override;
    void OnDestroy() override;

    void OnButtonClaimPressed();
    void OnBtnRewardedPressed();
    void OnButtonShop();
    void RefreshCoin();

    static void BuildTemplate(Stage::GameObject& root);
    // Its entry in the table of popup kinds.
    static const PopupKind& Kind();

private:
    void Claim(int coins, Engine::Managers::sink_type sink, int sinkValue);
};

} // namespace Voxmire::UI
