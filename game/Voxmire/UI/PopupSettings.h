// The settings: the effects and music switches, the version label, and in the
// world the way back to the title, which saves the bags, the player data and
// the world first and shows an interstitial; the title loads when it closes.
#pragma once

#include "game/Voxmire/UI/PopupBase.h"

#include <string>

namespace Stage
{
class Text;
}

namespace Voxmire::UI
{

struct PopupKind;

class PopupSettings : public PopupBase<PopupSettings>
{
public:
    static constexpr const char* Name = "PopupSettings";
    static constexpr const char* HomeScene = "Home";

    Stage::Text* _txtVersion = nullptr;
    Stage::GameObject* _btnAudioOn = nullptr;
    Stage::GameObject* _btnAudioOff = nullptr;
    Stage::GameObject* _btnMusicOn = nullptr;
    Stage::GameObject* _btnMusicOff = nullptr;
    Stage::GameObject* _homeContainer = nullptr;

    void OnEnable() override;
    void Start() override;

    void OnButtonAudioPressed(float volume);
    void OnButtonMusicPressed(float volume);
    void OnButtonHome();
    void SetSwitches();

    // "Version: 1.0.0.412" from the platform's version name and code.
    static std::string VersionText();
    static void BuildTemplate(Stage::GameObject& root);
    // Its entry in the table of popup kinds.
    static const PopupKind& Kind();
};

} // namespace Voxmire::UI
