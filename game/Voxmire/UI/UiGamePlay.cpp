/*
 * Builds and runs the HUD shown during play. Build lays the screen out while it is inactive, wires
 * buttons and pads, and attaches the hot bar; Start then fetches the services, listens for health,
 * hunger, coin and damage events and draws the first figures. Update waits for the world, redraws
 * the rows once when it is ready, and drives the damage flash and the clock each frame. Touches
 * become axes and virtual buttons on the input controller, with _crouch and _jumpHeld remembering
 * what has been pressed. The session and the controller are borrowed and must outlive the HUD.
 */
#include "game/Voxmire/UI/UiGamePlay.h"

#include "game/Engine/Components/Health.h"
#include "game/Engine/Components/Hunger.h"
#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerAudio.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerPoolSimple.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameSession.h"
#include "game/World/GameWorld.h"
#include "game/World/PlayFirstPersonController.h"
#include "game/Voxmire/UI/PopupBag.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/UIBag9.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/animation/AnimatorController.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/EventTrigger.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/ui/Text.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Voxmire::UI
{
using Engine::Manager::ManagerEvent;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;

namespace
{
// Null stands for a service that is not registered; the callers test for it and go without.
template <class T> T* Fetch() { return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr; }

void OnClick(Stage::GameObject& root, const char* name, std::function<void()> fn)
{
    if (auto* b = FindWidget<Stage::Button>(root, name)) b->onClick.Add(Stage::Delegate<void()>::Unique(std::move(fn)));
}

// A popup by its class name; a popup the game does not have yet is logged.
void Open(const char* name)
{
    // Only a bad popup argument is caught here; other exceptions go on to the caller.
    try
    {
        OpenPopup(name, "");
    }
    catch (const BadPopupArgument& e)
    {
        Stage::Log::Warning(std::string("the HUD cannot open ") + name + ": " + e.what());
    }
}

// A row gives either a virtual button or a pair of axes: ButtonUpLeft sets vertical 1 and
// horizontal -1, while ButtonJump names a button and its zeros are not used.
struct PadTag
{
    const char* tag;
    float vertical, horizontal; // the pad's axes (forward +, right +)
    const char* button;         // a virtual button instead of the axes
};
// In the order the tags are tested.
constexpr PadTag PadTags[] = {
    {"ButtonUp", 1, 0, nullptr},       {"ButtonDown", -1, 0, nullptr},      {"ButtonRight", 0, 1, nullptr},
    {"ButtonLeft", 0, -1, nullptr},    {"ButtonJump", 0, 0, Voxel::Buttons::Jump},
    {"ButtonUpLeft", 1, -1, nullptr},  {"ButtonUpRight", 1, 1, nullptr},    {"ButtonDownLeft", -1, -1, nullptr},
    {"ButtonDownRight", -1, 1, nullptr},
};

// Makes an object press a virtual button while a pointer is held on it. The press tints the image
// and calls Press; lifting the pointer or sliding off calls Release. Both callbacks keep input by
// reference and name as a bare pointer, so these have to outlive the object.
void HoldButton(Stage::GameObject& root, const char* object, const char* name, Voxel::InputController& input,
                Stage::Color on, Stage::Color off)
{
    Stage::GameObject* o = FindChild(root, object);
    if (o == nullptr) return;
    auto* image = o->GetComponent<Stage::Image>();
    auto* trigger = o->AddComponent<Stage::EventTrigger>();
    // One flag shared by the copies of both callbacks: a lift after sliding off finds it false and
    // sends no second Release.
    auto held = std::make_shared<bool>(false);
    trigger->onPointerDown.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique([=, &input](Stage::PointerEventData&) {
        if (*held) return;
        *held = true;
        if (image) image->color = on;
        input.Press(name);
    }));
    auto release = [=, &input](Stage::PointerEventData&) {
        if (!*held) return;
        *held = false;
        if (image) image->color = off;
        input.Release(name);
    };
    trigger->onPointerUp.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(release));
    trigger->onPointerExit.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(release));
}
} // namespace

UiGamePlay& UiGamePlay::Build(Stage::GameObject& root, World::GameSession& session, Voxel::InputController& controls)
{
    // Built inactive, so that every screen on it starts with its bindings in place.
    const bool active = root.ActiveSelf();
    root.SetActive(false);
    root.AddComponent<Stage::Canvas>()->sortingOrder = 0;
    root.AddComponent<Stage::RectTransform>()->Stretch();
    BuildLayout(root, "UiGamePlay");
    auto* hud = root.AddComponent<UiGamePlay>();
    hud->_session = &session;
    hud->_controls = &controls;
    // The layout sets the row's length: counting stops at the first missing number, and IconsFor
    // is later capped by the size found.
    for (int i = 0;; ++i)
    {
        auto* heart = FindWidget<Stage::Image>(root, "Heart" + std::to_string(i));
        if (heart == nullptr) break;
        hud->_heath.push_back(heart);
    }
    for (int i = 0;; ++i)
    {
        auto* food = FindWidget<Stage::Image>(root, "Food" + std::to_string(i));
        if (food == nullptr) break;
        hud->_hungry.push_back(food);
    }
    hud->_txtCoin = FindWidget<Stage::Text>(root, "TxtCoin");
    hud->_dayTime = FindWidget<Stage::Text>(root, "DayTime");
    if (Stage::GameObject* warning = FindChild(root, "Warning"))
    {
        // The warning's state machine: "warning" plays the flash from any state, then it rests.
        static const auto controller = [] {
            // Built once, by the first HUD that has a Warning object, and shared as const
            // afterwards.
            auto c = std::make_shared<Stage::AnimatorController>();
            c->name = "Warning";
            c->AddTrigger("warning");
            c->AddState("Idle", 1.0f, true);
            auto& flash = c->AddState("Warning", WarningSeconds, false);
            flash.transitions.push_back({"Idle", {}, true, 1.0f});
            c->layers[0].anyState.push_back(
                {"Warning", {{Stage::AnimatorConditionMode::If, "warning", 0.0f}}, false, 1.0f, true});
            return std::shared_ptr<const Stage::AnimatorController>(std::move(c));
        }();
        hud->_warning = warning->AddComponent<Stage::Animator>(controller);
        hud->_flash = warning->GetComponent<Stage::Image>();
    }
    hud->_btnUpLeft = FindChild(root, "ButtonUpLeft");
    hud->_btnUpRight = FindChild(root, "ButtonUpRight");
    OnClick(root, "BtnBag", [hud] { hud->OnBtnBagPressed(); });
    OnClick(root, "BtnSettings", [hud] { hud->OnBtnSettingsPressed(); });
    OnClick(root, "BtnQuickCraft", [hud] { hud->OnBtnQuickCraftPressed(); });
    OnClick(root, "BtnShop", [hud] { hud->OnBtnShopPressed(); });
    OnClick(root, "BtnDebug", [hud] { hud->EnableDebugMode(); });
    if (auto* center = FindWidget<Stage::Button>(root, "BtnCenter"))
    {
        // Captured along with the HUD so that a double tap can tint the button; it may be null.
        auto* image = center->GetComponent<Stage::Image>();
        center->onClick.Add(Stage::Delegate<void()>::Unique([hud, image] { hud->OnBtnCenter(image); }));
    }
    // Pad buttons: tinted and pressed while a finger is on them.
    for (const auto& pad : PadTags)
    {
        // Objects are found by name here but matched by tag in the enter and exit handlers, so a
        // pad needs the same string as both.
        Stage::GameObject* o = FindChild(root, pad.tag);
        if (o == nullptr) continue;
        if (auto* image = o->GetComponent<Stage::Image>()) image->color = hud->_disableColor;
        auto* trigger = o->AddComponent<Stage::EventTrigger>();
        trigger->onPointerDown.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(
            [hud, o](Stage::PointerEventData&) { hud->OnBtnControlEnter(*o); }));
        // A lift and a slide off share one handler. It may run twice for one touch; the second run
        // sets the same zeros and finds _jumpHeld already false.
        auto exit = [hud, o](Stage::PointerEventData&) { hud->OnBtnControlExit(*o); };
        trigger->onPointerUp.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(exit));
        trigger->onPointerExit.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(exit));
    }
    HoldButton(root, "ButtonHit", Voxel::Buttons::Hit, controls, hud->_enableColor, hud->_disableColor);
    HoldButton(root, "ButtonUse", Voxel::Buttons::Use, controls, hud->_enableColor, hud->_disableColor);
    if (auto* hotbar = FindChild(root, "Hotbar"))
    {
        auto* bar = hotbar->AddComponent<UIBag9>();
        // The name and size go in before the root is activated again, because OnEnable creates the
        // bag from them if it does not exist.
        bar->_bagName = Engine::Defines::BagName::Bag8;
        bar->slot = Engine::Defines::BagSlot::Bag8;
        bar->_imgSelected = FindChild(root, "HotbarMarker");
        bar->_progress = FindWidget<Stage::Image>(root, "Progress");
        if (bar->_progress)
        {
            bar->_progress->type = Stage::ImageType::Filled;
            bar->_progress->fillMethod = Stage::FillMethod::Radial360;
            bar->_progress->SetFillAmount(0);
        }
        bar->BindGrid(*hotbar);
    }
    root.SetActive(active);
    return *hud;
}

void UiGamePlay::Start()
{
    _lastClick = GetHost().GetTime().unscaledTime;
    _mgData = Fetch<Managers::ManagerData>();
    _mgAudio = Fetch<Engine::Manager::ManagerAudio>();
    _mgEvent = Fetch<ManagerEvent>();
    // UiBagBase reads this flag when the hot bar is disabled, to decide whether the player shows
    // the held item.
    if (_mgData) _mgData->playing = true;
    if (_mgEvent)
    {
        _mgEvent->AddListener(MyEventID::UpdateHeath, ManagerEvent::Listener::Make(this, &_heathKey, [this] { UpdateHeath(); }));
        _mgEvent->AddListener(MyEventID::UpdateHungry, ManagerEvent::Listener::Make(this, &_hungryKey, [this] { UpdateHungry(); }));
        _mgEvent->AddListener(MyEventID::UpdateCoin, ManagerEvent::Listener::Make(this, &_coinKey, [this] { UpdateCoin(); }));
        _mgEvent->AddListener(MyEventID::TakenDamage, ManagerEvent::Listener::Make(this, &_damageKey, [this] { OnTakenDamage(); }));
    }
    // Drawn at once, without waiting for an event; with no player yet, the heart and food rows are
    // empty until Update redraws them.
    UpdateHeath();
    UpdateHungry();
    UpdateCoin();
}

void UiGamePlay::OnDestroy()
{
    if (_mgEvent && ServiceLocator::ServiceAvailable<ManagerEvent>())
    {
        _mgEvent->RemoveListener(MyEventID::UpdateHeath, ManagerEvent::Listener::Make(this, &_heathKey, [] {}));
        _mgEvent->RemoveListener(MyEventID::UpdateHungry, ManagerEvent::Listener::Make(this, &_hungryKey, [] {}));
        _mgEvent->RemoveListener(MyEventID::UpdateCoin, ManagerEvent::Listener::Make(this, &_coinKey, [] {}));
        _mgEvent->RemoveListener(MyEventID::TakenDamage, ManagerEvent::Listener::Make(this, &_damageKey, [] {}));
    }
    if (auto* pool = Fetch<Engine::Manager::ManagerPoolSimple>()) pool->ClearAllPool();
}

void UiGamePlay::Update()
{
    // The input controller is taken once the world is ready, and the rows are drawn then.
    if (input == nullptr && _session && _session->GetGameWorld() && _session->GetGameWorld()->IsInitialised())
    {
        // Being set ends this branch for good, so the rows are redrawn only once here. Until then
        // the touch handlers fall back on _controls, the same controller.
        input = _controls;
        UpdateHeath();
        UpdateHungry();
        UpdateCoin();
    }
    if (_warning && _flash)
    {
        const auto state = _warning->GetCurrentAnimatorStateInfo(0);
        const bool flashing = state.valid && state.name == "Warning" && state.normalizedTime < 1.0f;
        // The opacity falls evenly from 0.45 to 0: halfway through the flash it is 0.45 * 0.5 =
        // 0.225.
        _flash->color.a = flashing ? 0.45f * (1.0f - state.normalizedTime) : 0.0f;
        _flash->SetEnabled(flashing);
    }
    if (_dayTime && _mgData && _session && _session->GetGameWorld())
        _dayTime->text = ClockText(_mgData->day, _session->GetGameWorld()->GetWorld().Clock().TimeOfDay());
}

// Writes both figures or neither: a missing session, player, health or hunger returns false and
// leaves the arguments as they were.
bool UiGamePlay::PlayerFigures(float& health, float& hunger) const
{
    auto* player = _session ? _session->GetGamePlayer() : nullptr;
    if (player == nullptr) return false;
    auto& controller = player->PlayerController();
    if (controller.health == nullptr || controller.hunger == nullptr) return false;
    health = controller.health->GetCurrentHealth();
    hunger = controller.hunger->GetCurrentHunger();
    return true;
}

// One icon stands for two points. In a row of 10, 20 points light 10 icons, 13 points give 6.5 and
// so 6, and 7 points give 3.5 and so 4.
int UiGamePlay::IconsFor(float points, int rowLength)
{
    if (!std::isfinite(points) || points <= 0) return 0;
    // The default rounding mode takes halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    const long n = std::lrint(std::min(points, 1e6f) * 0.5f);
    // The cap at 1e6 above keeps lrint within long, and this one keeps the count within the row:
    // 30 points in a row of 10 still light 10.
    return static_cast<int>(std::min<long>(n, rowLength));
}

// Splits fractional hours into hours and minutes: 13.5 gives 13 and 0.5 * 60 = 30, shown as 13:30.
// NaN, infinite and negative times show as 00:00.
std::string UiGamePlay::ClockText(int day, float hours)
{
    if (!std::isfinite(hours) || hours < 0) hours = 0;
    int h = static_cast<int>(hours);
    int m = static_cast<int>(std::lround((hours - static_cast<float>(h)) * 60.0f));
    // 7.999 h is 08:00, not 07:60.
    if (m >= 60)
    {
        m -= 60;
        // Past the last hour the clock wraps: 23.999 gives 59.94 minutes, rounded to 60, and so
        // 00:00.
        h = (h + 1) % 24;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Day: %d\nTime:%02d:%02d", day, h, m);
    return text;
}

void UiGamePlay::UpdateHeath()
{
    float health = 0, hunger = 0;
    const bool known = PlayerFigures(health, hunger);
    const int shown = known ? IconsFor(health, static_cast<int>(_heath.size())) : 0;
    // The first icons up to shown are on and the rest off, so a drop in health switches them off
    // from the end of the row.
    for (int i = 0; i < static_cast<int>(_heath.size()); ++i) _heath[static_cast<std::size_t>(i)]->GetGameObject().SetActive(i < shown);
}

void UiGamePlay::UpdateHungry()
{
    float health = 0, hunger = 0;
    const bool known = PlayerFigures(health, hunger);
    const int shown = known ? IconsFor(hunger, static_cast<int>(_hungry.size())) : 0;
    for (int i = 0; i < static_cast<int>(_hungry.size()); ++i) _hungry[static_cast<std::size_t>(i)]->GetGameObject().SetActive(i < shown);
}

void UiGamePlay::UpdateCoin()
{
    if (_txtCoin && _mgData) _txtCoin->text = std::to_string(_mgData->coin);
}

void UiGamePlay::OnTakenDamage()
{
    // Only starts the state machine; Update turns its progress into the fading image.
    if (_warning) _warning->SetTrigger("warning");
}

void UiGamePlay::OnBtnBagPressed() { PopupBag::GetInstance()->Show(PopupBag::Bag::BagAndCraft4, nullptr); }
void UiGamePlay::OnBtnSettingsPressed() { Open("PopupSettings"); }
void UiGamePlay::OnBtnQuickCraftPressed() { Open("PopupQuickCraft"); }
void UiGamePlay::OnBtnShopPressed() { Open("PopupShop"); }

void UiGamePlay::EnableDebugMode()
{
    // Counts taps for the life of the HUD; taps 5, 10, 15 and so on switch the clock label on or
    // off.
    ++_debugMode;
    if (_debugMode % 5 == 0 && _dayTime)
    {
        auto& label = _dayTime->GetGameObject();
        label.SetActive(!label.ActiveSelf());
    }
}

// Two taps less than DoubleTapSeconds apart toggle crouching: the virtual button stays pressed
// until the next double tap releases it. A single tap only records its time.
void UiGamePlay::OnBtnCenter(Stage::Image* tapped)
{
    const double now = GetHost().GetTime().unscaledTime;
    if (now - _lastClick < DoubleTapSeconds)
    {
        Voxel::InputController* controls = input ? input : _controls;
        if (_crouch)
        {
            if (controls) controls->Release(Voxel::Buttons::Crouch);
            if (tapped) tapped->color = _disableColor;
        }
        else
        {
            if (controls) controls->Press(Voxel::Buttons::Crouch);
            if (tapped) tapped->color = _enableColor;
        }
        _crouch = !_crouch;
    }
    // Recorded for every tap, so each is timed against the one right before it.
    _lastClick = now;
}

void UiGamePlay::OnBtnControlEnter(Stage::GameObject& button)
{
    if (auto* image = button.GetComponent<Stage::Image>()) image->color = _enableColor;
    Voxel::InputController* controls = input ? input : _controls;
    for (const auto& pad : PadTags)
    {
        if (!button.CompareTag(pad.tag)) continue;
        if (controls == nullptr) return;
        if (pad.button != nullptr)
        {
            // No jump while the view is being dragged; the tint still shows the press.
            if (!controls->IsDragging() && !_jumpHeld)
            {
                // Remembers that Press was really sent, so the exit handler does not release a
                // jump held back during a drag.
                _jumpHeld = true;
                controls->Press(pad.button);
            }
        }
        else
        {
            // Both axes are written on each press, so going from ButtonUpLeft to ButtonUp resets
            // horizontal from -1 to 0.
            controls->SetAxis(Voxel::Axes::Vertical, pad.vertical, PadSource);
            controls->SetAxis(Voxel::Axes::Horizontal, pad.horizontal, PadSource);
        }
        if (std::string_view(pad.tag) == "ButtonUp")
        {
            if (_btnUpLeft) _btnUpLeft->SetActive(true);
            if (_btnUpRight) _btnUpRight->SetActive(true);
        }
        return;
    }
}

void UiGamePlay::OnBtnControlExit(Stage::GameObject& button)
{
    if (auto* image = button.GetComponent<Stage::Image>()) image->color = _disableColor;
    Voxel::InputController* controls = input ? input : _controls;
    for (const auto& pad : PadTags)
    {
        if (!button.CompareTag(pad.tag)) continue;
        if (controls == nullptr) return;
        if (pad.button != nullptr)
        {
            if (_jumpHeld) controls->Release(pad.button);
            _jumpHeld = false;
        }
        else
        {
            // Zeroed under the same PadSource that set them, whichever pad was left.
            controls->SetAxis(Voxel::Axes::Vertical, 0, PadSource);
            controls->SetAxis(Voxel::Axes::Horizontal, 0, PadSource);
        }
        return;
    }
}

} // namespace Voxmire::UI
