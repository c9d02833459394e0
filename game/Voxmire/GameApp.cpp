#include "game/Voxmire/GameApp.h"

#include "game/Engine/Controller/ControllerBooster.h"
#include "game/Engine/Manager/ManagerInitialize.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Managers/GameStateHooks.h"
#include "game/Engine/Controller/ControllerGamePlay.h"
#include "game/Creatures/CreatureTemplate.h"
#include "game/Creatures/MobController.h"
#include "game/Managers/SavePoints.h"
#include "game/World/BlockItems.h"
#include "game/World/PlayerTemplate.h"
#include "game/World/GameWorld.h"
#include "game/World/Sun.h"
#include "game/Voxmire/GameNativeHalf.h"
#include "game/Voxmire/PhoneServices.h"
#include "game/Voxmire/UI/GameScreens.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/UiGamePlay.h"
#include "game/Voxmire/UI/UiHome.h"
#include "kivo/Runtime/Kivo/Internal/MediationManager.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/phone/NativeHost.h"
#include "platform/stage/audio/AudioSystem.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/InputController.h"
#include "platform/stage/storage/DataDir.h"
#include "platform/stage/storage/DataDirLock.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/storage/StoredSettings.h"

#include <chrono>
#include <map>

namespace Voxmire
{
using Engine::Manager::ServiceLocator;

namespace
{
std::map<std::string, std::vector<std::function<void(GameApp&)>>>& SceneContent()
{
    static std::map<std::string, std::vector<std::function<void(GameApp&)>>> content;
    return content;
}
} // namespace

void GameApp::AddSceneContent(const std::string& scene, std::function<void(GameApp&)> build)
{
    SceneContent()[scene].push_back(std::move(build));
}

GameApp::GameApp(GameOptions options) : _options(std::move(options))
{
    if (!_options.dataDir.empty()) Stage::DataDir::SetOverride(_options.dataDir);
    // One copy of the game per data folder, before anything in it is read.
    Stage::DataDirLock::AcquireOrThrow(Stage::DataDir::Path());
    // A fresh process: an empty registry, the stored settings of the data folder.
    ServiceLocator::Reset();
    Stage::StoredSettings::Reset();
    _host = std::make_unique<Stage::Host>(Stage::HostOptions{.manualClock = _options.manualClock,
                                                             .workers = _options.workers});
    // Both stores are brought to one save point before the bags and the player data are read.
    _savePoints = std::make_unique<Managers::SavePoints>(
        World::GameWorld::SavePath(), [host = _host.get()] { return host->GetTime().frameCount; });
    _savePoints->Recover();
    ServiceLocator::AddService<Managers::SavePoints>(_savePoints.get());
    _physics = std::make_unique<Stage::PhysicsWorld>(*_host);
    _input = std::make_unique<Voxel::InputController>(*_host);
    _audio = std::make_unique<Stage::AudioSystem>(*_host);
    _native = MakeNativeHalf(_options.nativeHalf.empty() ? DefaultNativeHalf() : _options.nativeHalf, *_host);
    _phone = std::make_unique<PhoneServices>(*_host, Stage::DataDir::Path());
    _phone->Register(_native.get());
    UI::RegisterPopupTemplates();
    UI::InstallGameScreens();
    RegisterScenes();
    LoadScene(HomeScene);
}

GameApp::~GameApp()
{
    // Scene objects first, while the systems they use are still there; then the managers, while the
    // phone's services they talk to and the host are still there; then the services library, once
    // its operations in flight have ended.
    for (auto* object : _host->Scenes().ActiveScene().RootObjects()) Stage::GameObject::DestroyImmediate(object);
    ServiceLocator::ReleaseManagers();
    SettleServices();
    ServiceLocator::Reset();
    _host->Scenes().UnloadAll();
    _phone.reset();
    _audio.reset();
    _input.reset();
    _physics.reset();
    _native.reset();
    _host.reset();
    Stage::StoredSettings::Reset();
}

void GameApp::SettleServices()
{
    // Only the library runs now: the game's scene and managers are gone, so nothing of the game happens
    // and nothing is saved. What the library still waits for (an ad network's answer on its way, a show
    // that ends by its watchdog) ends on the manual clock; an operation left waiting would never end and
    // never be freed. The real clock's process simply ends.
    auto native = std::dynamic_pointer_cast<Phone::NativeHost>(_native);
    if (!_options.manualClock || !native || !Kivo::PluginManager::IsInitialized()) return;
    const auto& displayer = Kivo::Internal::MediationManager::Instance().AdDisplayer();
    // One answer often leads to the next request (a waterfall loads its next network): the library is
    // settled once nothing has been on its way for a few seconds.
    constexpr double Step = 0.25, Quiet = 3.0, Longest = 180.0; // a show's watchdog is two minutes
    double quiet = 0;
    for (double t = 0; t < Longest && quiet < Quiet; t += Step)
    {
        const bool busy = native->PendingReplies() > 0 || (displayer && displayer->IsProcessing());
        quiet = busy ? 0 : quiet + Step;
        _host->Step(Step);
    }
}

void GameApp::RegisterScenes()
{
    auto build = [this](const std::string& name) {
        return [this, name](Stage::Scene& scene) {
            // Each scene has its start-up object for the save hooks; the first scene's (the home
            // screen's) fills the registry, once at start.
            scene.CreateObject("ManagerInitialize")->AddComponent<Engine::Manager::ManagerInitialize>(name == HomeScene);
            if (name == GameScene)
            {
                // The creatures' registry comes before the world: a saved world brings its creatures back.
                Creatures::RegisterCreatureTemplates(Creatures::CreatureTemplates::Get());
                scene.CreateObject("MobController")->AddComponent<Creatures::MobController>();
                auto* world = scene.CreateObject("Environment")->AddComponent<World::GameWorld>(_session);
                scene.CreateObject("ControllerBooster")->AddComponent<Engine::Controller::ControllerBooster>();
                // The scene's sun: by night a faint moonlight rather than the component's black, so
                // the night is dark but never flat.
                scene.CreateObject("Directional Light")->AddComponent<World::Sun>()->_nightColor = {0.16f, 0.2f, 0.36f, 1};
                World::BuildPlayer(scene, *world, World::PlayerTemplate::Get());
                World::AddBlockController(scene);
                scene.CreateObject("ControllerGamePlay")->AddComponent<Engine::Controller::ControllerGamePlay>();
                UI::UiGamePlay::Build(*scene.CreateObject("UiGamePlay"), _session, *_input);
            }
            if (name == HomeScene)
                UI::BuildHomeScreen(scene, {[this] { BeginNewGame(NewGameSeed()); }, [this] { return PrepareContinue(); }});
            for (auto& content : SceneContent()[name]) content(*this);
        };
    };
    _host->Scenes().RegisterBuilder(HomeScene, build(HomeScene), 1);
    _host->Scenes().RegisterBuilder(GameScene, build(GameScene), 4);
}

void GameApp::LoadScene(const std::string& name) { _host->Scenes().LoadScene(name); }

void GameApp::BeginNewGame(std::uint64_t seed)
{
    _session.SetSeed(seed);
    _savePoints->NewGame();
    _inGame = true;
}

std::uint64_t GameApp::NewGameSeed() const
{
    if (_newGameSeed != 0 || _options.manualClock) return _newGameSeed != 0 ? _newGameSeed : 1;
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000 + 1;
}

std::string GameApp::PrepareContinue()
{
    const Managers::ContinuePlan plan = _savePoints->PlanContinue();
    if (!plan.ok) return plan.refusal;
    _inGame = true;
    return {};
}

void GameApp::NewGame(std::uint64_t seed)
{
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    data->PrepareForNewGame();
    Managers::PrepareBagsForNewGame();
    BeginNewGame(seed);
    LoadScene(GameScene);
    Managers::WaitForWorld(*_host, _session);
}

GameResult GameApp::Continue()
{
    if (std::string refusal = PrepareContinue(); !refusal.empty()) return {false, std::move(refusal)};
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    data->continueGame = true;
    LoadScene(GameScene);
    Managers::WaitForWorld(*_host, _session);
    return {};
}

bool GameApp::InGame() const { return _inGame; }

GameResult GameApp::Pause(bool paused)
{
    _savePoints->BeginReport();
    _host->ApplicationPause(paused);
    return {_savePoints->Report().ok, _savePoints->Report().error};
}

GameResult GameApp::Focus(bool focused)
{
    _savePoints->BeginReport();
    _host->ApplicationFocus(focused);
    return {_savePoints->Report().ok, _savePoints->Report().error};
}

GameResult GameApp::Quit()
{
    _savePoints->BeginReport();
    _host->ApplicationQuit();
    return {_savePoints->Report().ok, _savePoints->Report().error};
}

GameResult GameApp::SaveAll()
{
    GameResult paused = Pause(true);
    GameResult focused = Focus(false);
    if (!paused.ok && !focused.ok) paused.error += "; " + focused.error;
    return paused.ok ? focused : paused;
}

void GameApp::Advance(double seconds, int fps) { _host->Advance(seconds, fps); }

Stage::Json GameApp::State() const
{
    Stage::Json state;
    Stage::Json data = Stage::Json::object();
    if (ServiceLocator::ServiceAvailable<Managers::ManagerData>())
    {
        const auto* d = ServiceLocator::GetService<Managers::ManagerData>();
        data["coin"] = d->coin;
        data["day"] = d->day;
        data["timeOfDay"] = d->timeOfDay;
        data["health"] = d->health;
        data["hunger"] = d->hunger;
        data["session"] = d->session;
        data["globalId"] = d->globalId;
        data["isRated"] = d->isRated;
        data["adInterstitialComplete"] = d->adInterstitialComplete;
        data["adRewardedComplete"] = d->adRewardedComplete;
        data["homePosition"] = {d->homePosition.x, d->homePosition.y, d->homePosition.z};
        data["dayTransitionDuration"] = d->dayTransitionDuration;
        data["nightTransitionDuration"] = d->nightTransitionDuration;
        data["continueGame"] = d->continueGame;
        data["playing"] = d->playing;
        data["popupCount"] = d->popupCount;
        data["popupShowAd"] = d->popupShowAd;
    }
    state["data"] = data;
    state["scene"] = _host->Scenes().ActiveScene().Name();
    state["time"] = {{"frame", _host->GetTime().frameCount},
                     {"real", _host->GetTime().unscaledTime},
                     {"game", _host->GetTime().time},
                     {"timeScale", _host->GetTime().timeScale}};
    Managers::AddToState(state, _session);
    state["popups"] = UI::PopupsState();
    return state;
}

} // namespace Voxmire
