// The title screen of the "Home" scene: the coins, a new game, the continue
// button labelled with the saved day (only when a day was played), settings
// and the coin shop, and the rating prompt from the second session on, until
// the game was rated. Starting or continuing shows an interstitial first;
// when it has closed (whatever its result) the title's buttons go, the loading
// panel comes and the world scene loads asynchronously.
//
// What a start needs of the game beyond the player data and the bags (a new
// game's seed and save point, a continue's check of the save) is handed in by
// the game that builds the scene (HomeStarts), so the screen holds no game.
#pragma once

#include "platform/stage/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Stage
{
class Button;
class GameObject;
class Scene;
class Text;
} // namespace Stage

namespace Managers
{
class ManagerData;
}
namespace Engine::Manager
{
class ManagerAudio;
class ManagerEvent;
} // namespace Engine::Manager
namespace Engine::Managers
{
class ManagerAdmob;
}

namespace Voxmire::UI
{

class UiLoading;

struct HomeStarts
{
    // A new game's own preparation (its seed, its save point), after the player data and the bags.
    std::function<void()> newGame;
    // Whether the stored game can be continued: empty, or why not in words for the player.
    std::function<std::string()> continueGame;
};

class UiHome : public Stage::Component
{
public:
    static constexpr const char* ContinueFormat = "Continue (Day {0})";
    static constexpr const char* GameScene = "SampleScene";

    explicit UiHome(HomeStarts starts = {}) : _starts(std::move(starts)) {}

    Stage::Text* _txtDay = nullptr;  // the continue button's text
    Stage::Text* _txtCoin = nullptr;
    UiLoading* _loading = nullptr;   // the loading panel
    Stage::GameObject* _buttons = nullptr;
    Stage::GameObject* _btnLoading = nullptr; // the continue button

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Refresh();
    void OnBtnNewGame();
    void OnBtnContinue();
    void OnBtnSettings();
    void OnBtnShop();
    // The interstitial has closed or was skipped: the world scene loads.
    void OnPlay();

    // "Continue (Day 3)".
    static std::string ContinueText(int day);

private:
    HomeStarts _starts;
    Managers::ManagerData* _mgData = nullptr;
    Engine::Manager::ManagerAudio* _mgAudio = nullptr;
    Engine::Manager::ManagerEvent* _mgEvent = nullptr;
    Engine::Managers::ManagerAdmob* _mgAd = nullptr;
    bool _starting = false; // a start was asked for: the buttons do nothing more
};

// Builds the title screen (content/UI/UiHome.json) with its loading panel in the scene.
UiHome& BuildHomeScreen(Stage::Scene& scene, HomeStarts starts);

} // namespace Voxmire::UI
