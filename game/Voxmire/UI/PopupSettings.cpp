/*
 * Shows the audio and music volumes as pairs of on/off buttons and leads from a running world back
 * to the Home scene. BuildTemplate wires the layout once. Afterwards the audio manager alone holds
 * the switch state: a click writes a volume there, and SetSwitches reads it back to choose the
 * visible buttons. Leaving goes in a fixed order: stop playing, save, advertisement, scene load.
 */
#include "game/Voxmire/UI/PopupSettings.h"

#include "game/Engine/Manager/ManagerAudio.h"
#include "game/Engine/Manager/ManagerInitialize.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "kivo/Runtime/Kivo/Platform.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/ui/Text.h"

#include <exception>

namespace Voxmire::UI
{
using namespace Engine::Managers;

void PopupSettings::OnEnable()
{
    PopupCommon::OnEnable();
    // The way home is hidden when the active scene is already Home. The test runs at each enable,
    // so one template serves both scenes.
    if (_homeContainer != nullptr) _homeContainer->SetActive(GetHost().Scenes().ActiveScene().Name() != HomeScene);
}

// The platform is asked only once the plugin manager is initialized. A failed read is logged and
// keeps what was read before it: if only the code fails, name 1.0.0 gives "Version: 1.0.0.".
std::string PopupSettings::VersionText()
{
    std::string name, code;
    if (Kivo::PluginManager::IsInitialized())
    {
        try
        {
            name = Kivo::Platform::GetVersionName();
            code = Kivo::Platform::GetVersionCode();
        }
        catch (const std::exception& e)
        {
            Stage::Log::Warning(std::string("the version could not be read: ") + e.what());
        }
    }
    return "Version: " + name + "." + code;
}

void PopupSettings::Start()
{
    SetSwitches();
    if (_txtVersion != nullptr) _txtVersion->text = VersionText();
}

void PopupSettings::SetSwitches()
{
    // Without an audio manager both volumes count as 1, so the switches show as on.
    const float audio = _mgAudio != nullptr ? _mgAudio->GetAudioVolume() : 1.0f;
    const float music = _mgAudio != nullptr ? _mgAudio->GetMusicVolume() : 1.0f;
    // The two tests are exact opposites, so one button of a pair shows at a time. A volume of
    // exactly 0.5 counts as off.
    if (_btnAudioOn != nullptr) _btnAudioOn->SetActive(audio > 0.5f);
    if (_btnAudioOff != nullptr) _btnAudioOff->SetActive(audio <= 0.5f);
    if (_btnMusicOn != nullptr) _btnMusicOn->SetActive(music > 0.5f);
    if (_btnMusicOff != nullptr) _btnMusicOff->SetActive(music <= 0.5f);
}

void PopupSettings::OnButtonAudioPressed(float volume)
{
    if (_mgAudio != nullptr) _mgAudio->SetAudioVolume(volume);
    SetSwitches();
}

void PopupSettings::OnButtonMusicPressed(float volume)
{
    if (_mgAudio != nullptr) _mgAudio->SetMusicVolume(volume);
    SetSwitches();
}

void PopupSettings::OnButtonHome()
{
    // Cleared ahead of the save, so whatever the save reads finds the game no longer playing.
    if (_mgData != nullptr) _mgData->playing = false;
    // The bags, the player data (each when registered) and the world when one exists, as one save point.
    Engine::Manager::ManagerInitialize::SaveEverything();
    Stage::Host* host = &GetHost();
    // Holds the host and not the popup, so the scene load does not depend on this popup still
    // existing when the advertisement calls back.
    const auto home = [host] { host->Scenes().LoadSceneAsync(HomeScene); };
    if (_mgAd != nullptr)
        _mgAd->ShowInterstitial(category::popup_settings, home);
    else
        home();
}

void PopupSettings::BuildTemplate(Stage::GameObject& root)
{
    BeginPopupTemplate(root, Name);
    auto* popup = root.AddComponent<PopupSettings>();
    popup->_bg = FindChild(root, "Bg");
    popup->_txtVersion = FindWidget<Stage::Text>(root, "TextVersion");
    popup->_btnAudioOn = FindChild(root, "ButtonAudioOn");
    popup->_btnAudioOff = FindChild(root, "ButtonAudioOff");
    popup->_btnMusicOn = FindChild(root, "ButtonMusicOn");
    popup->_btnMusicOff = FindChild(root, "ButtonMusicOff");
    popup->_homeContainer = FindChild(root, "HomeContainer");
    // A switch passes the volume it sets: on turns it off, off turns it on.
    OnClick(root, "ButtonAudioOn", popup, [popup] { popup->OnButtonAudioPressed(0); });
    OnClick(root, "ButtonAudioOff", popup, [popup] { popup->OnButtonAudioPressed(1); });
    OnClick(root, "ButtonMusicOn", popup, [popup] { popup->OnButtonMusicPressed(0); });
    OnClick(root, "ButtonMusicOff", popup, [popup] { popup->OnButtonMusicPressed(1); });
    OnClick<&PopupSettings::OnButtonHome>(root, "ButtonHome", popup);
    OnClick<&PopupSettings::OnButtonHide>(root, "ButtonClose", popup);
}

const PopupKind& PopupSettings::Kind()
{
    // Built at the first call and kept, so the returned reference stays valid. The opener ignores
    // its string argument and hands the hide callback on to Show.
    static const PopupKind kind{Name, &PopupSettings::BuildTemplate, [](const std::string&, std::function<void()> hide) { GetInstance()->Show(std::move(hide)); }, &RegisteredPopup<PopupSettings>};
    return kind;
}

} // namespace Voxmire::UI
