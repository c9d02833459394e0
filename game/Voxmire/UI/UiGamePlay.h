// The HUD of the game scene: hearts and food that mirror the player's health
// and hunger, the coins, the day and clock, a red flash when the player is
// hurt, the buttons that open the bag, settings, quick-craft and shop popups,
// the movement pad and jump (they press the input controller's virtual
// buttons; the player controller reads them), a centre button on which a
// double tap toggles crouching, the hot bar, and a hidden debug control that
// hides and shows the clock. It follows the game's events; only the clock is
// written every frame. Layout: content/UI/UiGamePlay.json.
#pragma once

#include "platform/stage/core/Color.h"
#include "platform/stage/scene/Component.h"

#include <string>
#include <vector>

namespace Stage
{
class GameObject;
class Animator;
class Image;
class Text;
struct PointerEventData;
} // namespace Stage
namespace Voxel
{
class InputController;
}
namespace World
{
class GameSession;
}
namespace Managers
{
class ManagerData;
}
namespace Engine::Manager
{
class ManagerAudio;
class ManagerEvent;
} // namespace Engine::Manager

namespace Voxmire::UI
{

class UIBag9;

class UiGamePlay : public Stage::Component
{
public:
    static constexpr float WarningSeconds = 0.5f;
    static constexpr double DoubleTapSeconds = 0.3;
    static constexpr int PadSource = 2; // the pad's axis source on the input controller

    std::vector<Stage::Image*> _heath;
    std::vector<Stage::Image*> _hungry;
    Stage::Text* _txtCoin = nullptr;
    Stage::Color _enableColor{1, 1, 1, 0.55f};
    Stage::Color _disableColor{0.1f, 0.1f, 0.12f, 0.35f};
    Stage::Animator* _warning = nullptr; // the flash: trigger "warning" plays its state "Warning"
    Stage::Text* _dayTime = nullptr;
    Stage::GameObject* _btnUpRight = nullptr;
    Stage::GameObject* _btnUpLeft = nullptr;
    int _debugMode = 0;
    Voxel::InputController* input = nullptr;
    int _countDown = -1;
    bool _crouch = true;
    double _lastClick = 0; // real seconds of the last press of the centre button

    // Builds the HUD in the game scene: the layout, the bindings.
    static UiGamePlay& Build(Stage::GameObject& root, World::GameSession& session, Voxel::InputController& input);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnBtnBagPressed();
    void OnBtnSettingsPressed();
    void OnBtnQuickCraftPressed();
    void OnBtnShopPressed();
    void EnableDebugMode();
    void OnBtnCenter(Stage::Image* tapped);
    void OnBtnControlEnter(Stage::GameObject& button);
    void OnBtnControlExit(Stage::GameObject& button);
    void UpdateHeath();
    void UpdateHungry();
    void UpdateCoin();
    void OnTakenDamage();

    // How many icons a row shows for a figure: half of it, halves to the even neighbour.
    static int IconsFor(float points, int rowLength);
    // "Day: 3\nTime:07:30"; minutes that round to 60 carry into the hour.
    static std::string ClockText(int day, float hours);

private:
    // The player's health and hunger now (their components), when the game has a player.
    bool PlayerFigures(float& health, float& hunger) const;

    World::GameSession* _session = nullptr;
    Voxel::InputController* _controls = nullptr; // the game's, until the world is ready
    Managers::ManagerData* _mgData = nullptr;
    Engine::Manager::ManagerAudio* _mgAudio = nullptr;
    Engine::Manager::ManagerEvent* _mgEvent = nullptr;
    Stage::Image* _flash = nullptr; // the picture the warning's state fades
    bool _jumpHeld = false;
    char _heathKey = 0, _hungryKey = 0, _coinKey = 0, _damageKey = 0;
};

} // namespace Voxmire::UI
