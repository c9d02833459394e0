// Pointer dispatch: the top-most target, enter and exit, clicks, drags, and
// pressing widgets by name through the same path.
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/stage/ui/EventTrigger.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/ui/Slider.h"
#include "platform/stage/ui/Text.h"

#include <gtest/gtest.h>

using namespace Stage;

namespace
{
// Sends pointer positions, or widget names, to an EventSystem and checks which widgets react. The
// fixture sets up a 1280 by 720 screen with one canvas, and each test puts widgets on it, later
// ones lying over earlier ones. Pointer calls carry an id, and the event system remembers per
// pointer what is pressed, hovered or dragged, so a press and its release must use the same id.
// Outcomes are read from click counters, a trace of enter and exit events, or the values a slider
// reports.
class Ui : public ::testing::Test
{
protected:
    Host host;
    EventSystem events{host};
    GameObject* canvas = nullptr;

    void SetUp() override
    {
        canvas = host.Scenes().ActiveScene().CreateObject("Hud");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        events.SetScreenSize(1280, 720);
    }

    // Sits under the canvas unless a parent is given, and pos counts from that parent's origin
    // corner. At {100, 200} with size {100, 100} it covers x from 100 to 200 and y from 200 to
    // 300.
    GameObject* Widget(const char* name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr)
    {
        auto* o = host.Scenes().ActiveScene().CreateObject(name, &(parent ? parent : canvas)->GetTransform());
        o->AddComponent<RectTransform>()->Place({0, 0}, pos, size, {0, 0});
        o->AddComponent<Image>();
        return o;
    }

    Button* MakeButton(const char* name, glm::vec2 pos, int& clicks)
    {
        auto* b = Widget(name, pos, {100, 100})->AddComponent<Button>();
        // The counter is captured by reference, so it must live for as long as the button can be
        // clicked.
        b->onClick.Add(Delegate<void()>::Unique([&clicks] { ++clicks; }));
        return b;
    }
};
} // namespace

TEST_F(Ui, TheTopMostWidgetTakesTheClickAndCoveredOnesCannotBeClickedByName)
{
    int under = 0, over = 0;
    MakeButton("Under", {0, 0}, under);
    MakeButton("Over", {60, 0}, over); // later in the tree: drawn on top

    // Under spans x from 0 to 100 and Over from 60 to 160, so 75 lies in both and only the upper
    // one may react.
    events.PointerDown(7, {75, 50});
    events.PointerUp(7, {75, 50});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    EXPECT_TRUE(events.Click("Hud/Under"));
    EXPECT_EQ(under, 1); // its centre (50, 50) is still uncovered

    // Covers the whole screen and comes last, so it blocks the centre of Under. A click by name
    // must then fail with the reason, not reach through.
    auto* cover = Widget("Dim", {0, 0}, {1280, 720});
    std::string why;
    EXPECT_FALSE(events.Click("Under", &why));
    EXPECT_NE(why.find("covered by 'Dim'"), std::string::npos) << why;
    EXPECT_EQ(under, 1);

    // The cover goes first, so the refusal below can only come from Under being inactive.
    cover->SetActive(false);
    canvas->GetTransform().Find("Under")->GetGameObject().SetActive(false);
    EXPECT_FALSE(events.Click("Under", &why));
    EXPECT_NE(why.find("not active"), std::string::npos) << why;
    EXPECT_FALSE(events.Click("Missing", &why));
}

TEST_F(Ui, AClickNeedsPressAndReleaseOnTheSameButtonAndAnInteractableOne)
{
    int a = 0, b = 0;
    MakeButton("A", {0, 0}, a);
    auto* bb = MakeButton("B", {200, 0}, b);
    const int mouse = PointerEventData::MousePointer;

    events.PointerDown(mouse, {50, 50});
    events.PointerUp(mouse, {250, 50});
    EXPECT_EQ(a + b, 0);

    events.PointerDown(mouse, {50, 50});
    // Leaving the pressed button does not cancel the press; what counts is where the release
    // happens.
    events.PointerMove(mouse, {250, 50});
    events.PointerUp(mouse, {50, 50}); // back over A before release
    EXPECT_EQ(a, 1);

    bb->SetInteractable(false);
    EXPECT_TRUE(events.Click("B")); // it is reached, but refuses
    EXPECT_EQ(b, 0);

    events.PointerDown(mouse, {50, 50}, 1); // right button
    events.PointerUp(mouse, {50, 50}, 1);
    EXPECT_EQ(a, 1);
}

TEST_F(Ui, EnterAndExitFollowThePointerAcrossParentsAndChildren)
{
    auto* pad = Widget("Pad", {0, 0}, {300, 300});
    auto* up = Widget("ButtonUp", {100, 200}, {100, 100}, pad);
    std::vector<std::string> trace;
    for (GameObject* o : {pad, up})
    {
        auto* t = o->AddComponent<EventTrigger>();
        // Each lambda keeps its own copy of the name, since this local ends with the loop pass
        // while the trigger lives on.
        const std::string n = o->name;
        t->onPointerEnter.Add(Delegate<void(PointerEventData&)>::Unique([&trace, n](PointerEventData&) {
            trace.push_back("enter " + n);
        }));
        t->onPointerExit.Add(Delegate<void(PointerEventData&)>::Unique([&trace, n](PointerEventData&) {
            trace.push_back("exit " + n);
        }));
    }
    // The points lie on Pad alone, on ButtonUp, on Pad again and outside both. Moving onto the
    // child is no exit from Pad, so Pad is entered and left just once.
    events.PointerMove(0, {10, 10});
    events.PointerMove(0, {150, 250});
    events.PointerMove(0, {20, 20});
    events.PointerMove(0, {900, 500});
    EXPECT_EQ(trace, (std::vector<std::string>{"enter Pad", "enter ButtonUp", "exit ButtonUp", "exit Pad"}));

    trace.clear();
    // Pressing by name arrives from outside, so child and parent are both entered, the child
    // first; releasing leaves both in the same order without another move.
    ASSERT_TRUE(events.Press("Hud/Pad/ButtonUp"));
    events.Release("Hud/Pad/ButtonUp");
    EXPECT_EQ(trace, (std::vector<std::string>{"enter ButtonUp", "enter Pad", "exit ButtonUp", "exit Pad"}));
    EXPECT_FALSE(events.IsPointerOverUi(0));
}

TEST_F(Ui, DraggingASliderSetsItsValueAndItsFill)
{
    auto* o = Widget("Volume", {100, 100}, {400, 40});
    auto* fill = Widget("Fill", {0, 0}, {0, 0}, o)->GetComponent<RectTransform>();
    auto* slider = o->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> seen;
    slider->onValueChanged.Add(Delegate<void(float)>::Unique([&seen](float v) { seen.push_back(v); }));

    // (200 - 100) / 400 of 10 is 2.5, reported as 3. The moves give 7.5, reported as 8, then
    // 7.525, which is still 8, and finally the maximum of 10.
    events.PointerDown(0, {100 + 100, 120}); // a quarter along
    // A press already sets the value, but it only becomes a drag once the pointer moves.
    EXPECT_FALSE(events.IsDragging(0));
    events.PointerMove(0, {100 + 300, 120});
    EXPECT_TRUE(events.IsDragging(0));
    events.PointerMove(0, {100 + 301, 120}); // same whole value: no second change
    events.PointerMove(0, {900, 120});       // past the end: clamped
    events.PointerUp(0, {900, 120});
    EXPECT_EQ(seen, (std::vector<float>{3, 8, 10})); // 2.5 rounds up
    // The fill's right anchor follows the value's share of the range, here 10 / 10.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    // The value is still clamped, to 0, but listeners are not told, so seen keeps its three
    // entries.
    slider->SetValueWithoutNotify(-5);
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_EQ(seen.size(), 3u);
}
