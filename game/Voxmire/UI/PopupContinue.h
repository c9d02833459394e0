// After the player died: revive where you fell by watching a rewarded video
// or paying 500 coins, or let the ten-second countdown run out and come back
// at home for free. The countdown runs on real time, and only while this is
// the one popup open (the out-of-coin confirm, the coin shop stop it) and no
// full-screen ad is up (on a phone the ad's own screen stops the game's frames
// meanwhile; a video watched to the end must not be overtaken by the free
// revival). It closes when the player is revived, whichever way.
#pragma once

#include "game/Voxmire/UI/PopupBase.h"

namespace Stage
{
class Image;
class Text;
} // namespace Stage

namespace Voxmire::UI
{

struct PopupKind;

class PopupContinue : public PopupBase<PopupContinue>
{
public:
    static constexpr const char* Name = "PopupContinue";
    static constexpr int ReviveCost = 500;

    Stage::Image* _slider = nullptr; // the countdown bar
    Stage::Text* _txtCoin = nullptr;
    float _reviveDuration = 10;
    float _duration = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnBtnContinueByAdPressed();
    void OnBtnContinueByCoinPressed();
    void OnButtonShop();
    void RefreshCoin();
    // The player came back (whichever way): the popup closes.
    void OnRevived();

    Stage::Json Describe() const override;
    static void BuildTemplate(Stage::GameObject& root);
    // Its entry in the table of popup kinds.
    static const PopupKind& Kind();

private:
    void RevivePaid();
};

} // namespace Voxmire::UI
