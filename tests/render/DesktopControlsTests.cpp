// The desktop keys and mouse press the voxel world's virtual buttons and
// axes, and with the mouse free the pointer works the widgets instead.
#include "platform/render/DesktopControls.h"
#include "platform/render/IDesktopWindow.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/voxel/InputController.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Render;
namespace Buttons = Voxel::Buttons;

namespace
{
// Hand-made SDL events go through DesktopControls::Handle, and the effects are read from the input
// controller, the event system, the callbacks or this window. The window only remembers its mouse
// mode and counts fullscreen toggles, with a fixed size of 1280 x 720. Desk wires these parts
// together and builds the events. Button and axis state is read after a host step, while clicks,
// callbacks and the mouse mode are checked directly after the event.
struct FakeWindow : IDesktopWindow
{
    bool relative = false;
    int fullscreenToggles = 0;
    int Width() const override { return 1280; }
    int Height() const override { return 720; }
    float PixelScale() const override { return 1.0f; }
    bool RelativeMouse() const override { return relative; }
    void SetRelativeMouse(bool on) override { relative = on; }
    void ToggleFullscreen() override { ++fullscreenToggles; }
};

// Members are built in the order they are declared: input and events need the host, and controls
// needs the window, events and input. Moving controls up would hand it objects that do not exist
// yet.
struct Desk : ::testing::Test
{
    Stage::Host host;
    Voxel::InputController input{host};
    Stage::EventSystem events{host};
    FakeWindow window;
    DesktopControls controls{window, events, input};

    // Only the type and the scancode are set. The event's repeat flag stays 0, so a second press
    // without a release can be recognised only by remembering that the key is down.
    void Key(SDL_Scancode sc, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        controls.Handle(e);
    }
    void Tap(SDL_Scancode sc)
    {
        Key(sc, true);
        Key(sc, false);
    }
    // The default point is the middle of the window, which the widgets in these tests do not
    // cover. The device id stays 0, so the event counts as a real mouse and not as one made from a
    // touch.
    void Mouse(Uint8 button, bool down, int x = 640, int y = 360)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        controls.Handle(e);
    }
    void Frame() { host.Step(1.0 / 60); }
};
} // namespace

TEST_F(Desk, KeysMoveAlongTheAxesAndHoldTheButtons)
{
    const struct
    {
        SDL_Scancode key;
        const char* axis;
        float value;
    } moves[] = {{SDL_SCANCODE_W, Voxel::Axes::Vertical, 1},   {SDL_SCANCODE_UP, Voxel::Axes::Vertical, 1},
                 {SDL_SCANCODE_S, Voxel::Axes::Vertical, -1},  {SDL_SCANCODE_DOWN, Voxel::Axes::Vertical, -1},
                 {SDL_SCANCODE_A, Voxel::Axes::Horizontal, -1}, {SDL_SCANCODE_LEFT, Voxel::Axes::Horizontal, -1},
                 {SDL_SCANCODE_D, Voxel::Axes::Horizontal, 1}, {SDL_SCANCODE_RIGHT, Voxel::Axes::Horizontal, 1}};
    for (const auto& m : moves)
    {
        // Each key is released and the axis seen at 0 before the next one, because two keys share
        // each direction: a W left held would hide an Up that does nothing.
        Key(m.key, true);
        Frame();
        EXPECT_FLOAT_EQ(input.GetAxis(m.axis), m.value) << SDL_GetScancodeName(m.key);
        Key(m.key, false);
        Frame();
        EXPECT_FLOAT_EQ(input.GetAxis(m.axis), 0) << SDL_GetScancodeName(m.key);
    }
    const struct
    {
        SDL_Scancode key;
        const char* button;
    } holds[] = {{SDL_SCANCODE_SPACE, Buttons::Jump}, {SDL_SCANCODE_LSHIFT, Buttons::Run}, {SDL_SCANCODE_LCTRL, Buttons::Crouch}};
    for (const auto& h : holds)
    {
        Key(h.key, true);
        Key(h.key, true); // a key's repeat is no second holder
        Frame();
        EXPECT_TRUE(input.GetButtonDown(h.button)) << h.button;
        // One release must be enough after two presses. If each press counted as a holder, 2 - 1
        // would leave the button held.
        Key(h.key, false);
        Frame();
        EXPECT_FALSE(input.GetButton(h.button)) << h.button;
    }
    // Ctrl crouches; it is not the left-control modifier that stops hits.
    Key(SDL_SCANCODE_LCTRL, true);
    Frame();
    EXPECT_FALSE(input.GetButton(Buttons::LeftControl));
}

TEST_F(Desk, TheOneShotKeysReachTheirActions)
{
    // One list for all callbacks checks their order and their arguments together.
    std::vector<std::string> seen;
    controls.onSelectSlot = [&](int slot) { seen.push_back("slot " + std::to_string(slot)); };
    controls.onScroll = [&](int steps) { seen.push_back("scroll " + std::to_string(steps)); };
    controls.onBag = [&] { seen.push_back("bag"); };
    controls.onView = [&] { seen.push_back("view"); };
    controls.onSettings = [&] { seen.push_back("settings"); };
    controls.onKeyNine = [&] { seen.push_back("nine"); };
    // Starts captured, so that the release by Esc can be seen at the end.
    window.relative = true;
    Tap(SDL_SCANCODE_1);
    Tap(SDL_SCANCODE_8);
    Tap(SDL_SCANCODE_9); // no ninth slot: the backpack's first slot
    Tap(SDL_SCANCODE_E);
    Tap(SDL_SCANCODE_F5);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Negative y is the wheel turned towards the user. The sign is flipped on the way, so the
    // callback gets +1.
    wheel.wheel.y = -1;
    controls.Handle(wheel);
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_F11);
    // Slots count from 0, so key 1 gives slot 0 and key 8 gives slot 7. F11 leaves no entry
    // because it goes straight to the window.
    EXPECT_EQ(seen, (std::vector<std::string>{"slot 0", "slot 7", "nine", "bag", "view", "scroll 1", "settings"}));
    EXPECT_FALSE(window.relative); // Esc frees the mouse
    EXPECT_EQ(window.fullscreenToggles, 1);
}

TEST_F(Desk, ACapturedMouseLooksHitsAndUsesAFreeOneWorksTheWidgets)
{
    auto& scene = host.Scenes().ActiveScene();
    auto* canvas = scene.CreateObject("Hud");
    canvas->AddComponent<Stage::Canvas>();
    auto* o = scene.CreateObject("ButtonBag", &canvas->GetTransform());
    o->AddComponent<Stage::RectTransform>()->Place({0, 0}, {0, 0}, {100, 100}, {0, 0});
    o->AddComponent<Stage::Image>();
    int clicks = 0;
    o->AddComponent<Stage::Button>()->onClick.Add(Stage::Delegate<void()>::Unique([&] { ++clicks; }));
    // Must match the fake window, since hits are worked out from this size. Mouse y counts down
    // from the top and the layout up from the bottom: 720 - 670 = 50, inside the button's 100.
    events.SetScreenSize(1280, 720);

    Mouse(SDL_BUTTON_LEFT, true, 50, 670); // 50 px above the bottom: on the button
    Mouse(SDL_BUTTON_LEFT, false, 50, 670);
    EXPECT_EQ(clicks, 1);
    // A press that a widget takes must neither capture the mouse nor hit in the world, even after
    // the next frame.
    EXPECT_FALSE(window.relative);
    Frame();
    EXPECT_FALSE(input.GetButton(Buttons::Hit));

    Mouse(SDL_BUTTON_LEFT, true); // on the world: the mouse is taken for looking
    Mouse(SDL_BUTTON_LEFT, false);
    EXPECT_TRUE(window.relative);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // Looking uses the relative movement; the absolute position stays 0 and plays no part.
    motion.motion.xrel = 10;
    motion.motion.yrel = -4;
    controls.Handle(motion);
    // The mouse is captured by now, so the left button hits and the right one uses. Both stay down
    // on purpose, for the release further below.
    Mouse(SDL_BUTTON_LEFT, true);
    Mouse(SDL_BUTTON_RIGHT, true);
    Frame();
    EXPECT_FLOAT_EQ(input.LookDelta().x, 10 * controls.mouseDegreesPerPixel);
    // The vertical movement keeps its sign here: 4 pixels up gives a negative delta.
    EXPECT_FLOAT_EQ(input.LookDelta().y, -4 * controls.mouseDegreesPerPixel);
    EXPECT_TRUE(input.GetButton(Buttons::Hit));
    EXPECT_TRUE(input.GetButton(Buttons::Use));

    // No button-up events come before this call, so Release itself has to let go of everything
    // held. Otherwise the player would go on hitting after the window lost focus.
    controls.Release(); // focus lost
    Frame();
    EXPECT_FALSE(input.GetButton(Buttons::Hit));
    EXPECT_FALSE(input.GetButton(Buttons::Use));
    EXPECT_FALSE(window.relative);
    // Still the one click from the start: the presses on the world never reached the button.
    EXPECT_EQ(clicks, 1);
}

TEST_F(Desk, FingersWorkTheWidgetsEachAsItsOwnPointer)
{
    auto& scene = host.Scenes().ActiveScene();
    auto* canvas = scene.CreateObject("Hud");
    canvas->AddComponent<Stage::Canvas>();
    auto* o = scene.CreateObject("ButtonJump", &canvas->GetTransform());
    // The size is a tenth of the screen each way, which suits finger positions given as fractions.
    o->AddComponent<Stage::RectTransform>()->Place({0, 0}, {0, 0}, {128, 72}, {0, 0});
    o->AddComponent<Stage::Image>();
    int clicks = 0;
    o->AddComponent<Stage::Button>()->onClick.Add(Stage::Delegate<void()>::Unique([&] { ++clicks; }));
    events.SetScreenSize(1280, 720);

    // SDL gives finger positions from 0 to 1 and not in pixels. For example (0.05, 0.95) becomes x
    // 64 and y 684, which is 36 above the bottom and inside the 128 x 72 button.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        controls.Handle(e);
    };
    finger(SDL_FINGERDOWN, 3, 0.05f, 0.95f); // bottom left: on the button
    // The finger's id serves as the pointer id, which is what keeps two fingers apart.
    EXPECT_TRUE(events.IsPointerOverUi(3));
    finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f); // a second finger elsewhere
    finger(SDL_FINGERUP, 4, 0.5f, 0.5f);
    // Finger 3 is still down on the button. Lifting finger 4 elsewhere must not complete that
    // press, as it would if both shared one pointer.
    EXPECT_EQ(clicks, 0);
    finger(SDL_FINGERUP, 3, 0.05f, 0.95f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events.IsPointerOverUi(3)); // a lifted finger hovers nothing

    SDL_Event mirrored{}; // the mouse event SDL makes of a touch is not a second click
    mirrored.type = SDL_MOUSEBUTTONDOWN;
    // This id is the only thing that marks the event as made from a touch. The position stays (0,
    // 0), off the button, so an event taken for a real click would capture the mouse; the last
    // check of the test rules that out.
    mirrored.button.which = SDL_TOUCH_MOUSEID;
    mirrored.button.button = SDL_BUTTON_LEFT;
    controls.Handle(mirrored);
    mirrored.type = SDL_MOUSEBUTTONUP;
    controls.Handle(mirrored);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(window.relative);
}
