/*
 * Builds the title screen and carries the player from it into the world scene. BuildHomeScreen
 * makes the object tree from the layout, stores pointers to the widgets it finds by name and binds
 * the buttons to the handlers. Awake fetches the managers, Start draws the figures and subscribes
 * to coin changes, and OnDestroy ends that subscription. New game and continue share one path:
 * prepare the data, set the _starting latch, show an interstitial if there is an ad manager, then
 * OnPlay loads the scene. Widgets and managers may be null, so the handlers test them before use.
 */
#include "game/Voxmire/UI/UiHome.h"

#include "game/Engine/Manager/ManagerAudio.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/PopupConfirm.h"
#include "game/Voxmire/UI/PopupRate.h"
#include "game/Voxmire/UI/PopupSettings.h"
#include "game/Voxmire/UI/PopupShop.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "game/Voxmire/UI/UiLoading.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/WeakRef.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{
using Engine::Manager::MyEventID;
using namespace Engine::Managers;

// The format must contain "{0}": find would otherwise return npos and replace would throw. The 3
// is the length of that placeholder, so day 12 gives "Continue (Day 12)".
std::string UiHome::ContinueText(int day)
{
    std::string text = ContinueFormat;
    text.replace(text.find("{0}"), 3, std::to_string(day));
    return text;
}

void UiHome::Awake()
{
    // The scene's start-up object, made before this screen, has filled the registry: the buttons work
    // from the first frame on.
    _mgData = Fetch<Managers::ManagerData>();
    _mgAudio = Fetch<Engine::Manager::ManagerAudio>();
    _mgEvent = Fetch<Engine::Manager::ManagerEvent>();
    _mgAd = Fetch<ManagerAdmob>();
}

void UiHome::Start()
{
    if (_mgData != nullptr && _mgData->session != 1 && !_mgData->isRated) PopupRate::GetInstance()->Show(nullptr);
    // The listener only hears of later changes, so the first figures are drawn here.
    Refresh();
    if (_mgEvent != nullptr) _mgEvent->AddListener(MyEventID::UpdateCoin, Engine::Manager::ManagerEvent::Listener::Member<&UiHome::Refresh>(this));
}

void UiHome::OnDestroy()
{
    // Names the same method and object as the registration in Start, so that the event manager
    // does not call into a destroyed screen.
    if (_mgEvent != nullptr)
        _mgEvent->RemoveListener(MyEventID::UpdateCoin, Engine::Manager::ManagerEvent::Listener::Member<&UiHome::Refresh>(this));
}

// Runs once from Start and again on each UpdateCoin event, always rereading the player data. On
// day 0 the continue button is hidden; its label is still written but not seen.
void UiHome::Refresh()
{
    if (_mgData == nullptr) return;
    if (_btnLoading != nullptr) _btnLoading->SetActive(_mgData->day > 0);
    if (_txtDay != nullptr) _txtDay->text = ContinueText(_mgData->day);
    if (_txtCoin != nullptr) _txtCoin->text = std::to_string(_mgData->coin);
}

void UiHome::OnBtnNewGame()
{
    if (_starting || _mgData == nullptr) return;
    // Set before the interstitial because the buttons stay on screen until OnPlay, and a second
    // press must not prepare the game again. Nothing here clears it.
    _starting = true;
    _mgData->PrepareForNewGame();
    if (auto* bags = Fetch<Engine::Manager::ManagerInventory>()) bags->PrepareForNewGame();
    if (_starts.newGame) _starts.newGame();
    ManagerFirebase::TrackPlay(category::scene_gameplay, level_result::level_start);
    ManagerFirebase::TrackConversion("conversion_play");
    // The advert calls back later, when this screen may already be destroyed. The weak reference
    // then gives null and the callback does nothing.
    Stage::WeakRef<UiHome> self(this);
    if (_mgAd != nullptr)
        _mgAd->ShowInterstitial(category::scene_home, [self] {
            if (auto* home = self.Get()) home->OnPlay();
        });
    else
        OnPlay();
}

// Like OnBtnNewGame, but the game is asked first whether its save can be continued. An empty
// answer, or no continueGame function at all, lets the start go on.
void UiHome::OnBtnContinue()
{
    if (_starting || _mgData == nullptr) return;
    // A stored game that cannot be continued (its save is gone or unreadable) is said so; nothing loads.
    if (_starts.continueGame)
        if (const std::string refusal = _starts.continueGame(); !refusal.empty())
        {
            PopupConfirm::GetInstance()->Show(refusal, nullptr, nullptr, [] {}, false);
            return;
        }
    // Set only after the check, so a refusal leaves the buttons working and the player can still
    // choose a new game.
    _starting = true;
    // Set before the advert and the load, so the flag is in place by the time the world scene
    // starts.
    _mgData->continueGame = true;
    Stage::WeakRef<UiHome> self(this);
    if (_mgAd != nullptr)
        _mgAd->ShowInterstitial(category::scene_home, [self] {
            if (auto* home = self.Get()) home->OnPlay();
        });
    else
        OnPlay();
}

void UiHome::OnBtnSettings() { PopupSettings::GetInstance()->Show(nullptr); }

void UiHome::OnBtnShop() { PopupShop::GetInstance()->Show(nullptr); }

void UiHome::OnPlay()
{
    // The scale is set on the host, not on this scene, so a value left by an earlier scene could
    // otherwise carry over into the load.
    GetHost().SetTimeScale(1);
    if (_buttons != nullptr) _buttons->SetActive(false);
    if (_loading == nullptr)
    {
        // A layout without a "Loading" panel still starts the game, only without showing progress.
        GetHost().Scenes().LoadSceneAsync(GameScene);
        return;
    }
    // BuildHomeScreen left the panel inactive, so it is switched on before its component is told
    // to load.
    _loading->GetGameObject().SetActive(true);
    _loading->LoadScene(GameScene);
}

// The layout must be built before the lookups below, which go by the names in it. A name that is
// not found leaves its pointer null. The scene's object owns the returned component.
UiHome& BuildHomeScreen(Stage::Scene& scene, HomeStarts starts)
{
    auto* root = scene.CreateObject("UiHome");
    root->AddComponent<Stage::Canvas>();
    root->AddComponent<Stage::RectTransform>()->Stretch();
    BuildLayout(*root, "UiHome");
    auto* home = root->AddComponent<UiHome>(std::move(starts));
    home->_txtCoin = FindWidget<Stage::Text>(*root, "TextCoin");
    home->_buttons = FindChild(*root, "Buttons");
    home->_btnLoading = FindChild(*root, "ButtonContinue");
    // Searched under the continue button, not the root: every button with a label has a child
    // called "Label", and a search from the root would return the first of them.
    if (home->_btnLoading != nullptr) home->_txtDay = FindWidget<Stage::Text>(*home->_btnLoading, "Label");
    if (auto* panel = FindChild(*root, "Loading"))
    {
        auto* loading = panel->AddComponent<UiLoading>();
        loading->_slider = FindWidget<Stage::Image>(*panel, "Bar");
        if (loading->_slider != nullptr) MakeBar(*loading->_slider);
        loading->_txtProgress = FindWidget<Stage::Text>(*panel, "TextProgress");
        panel->SetActive(false);
        home->_loading = loading;
    }
    OnClick<&UiHome::OnBtnNewGame>(*root, "ButtonNewGame", home);
    OnClick<&UiHome::OnBtnContinue>(*root, "ButtonContinue", home);
    OnClick<&UiHome::OnBtnSettings>(*root, "ButtonSettings", home);
    OnClick<&UiHome::OnBtnShop>(*root, "ButtonShop", home);
    return *home;
}

} // namespace Voxmire::UI
