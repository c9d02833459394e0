// Widget layout: anchors, pivots and the canvas scale that follows the shorter side.
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace Stage;

namespace
{
// Checks the screen rectangle that a widget gets from its anchors, pivot, position and size. Each
// row of the table goes through Lay, which builds a canvas with one child and returns the child's
// rectangle; a second test covers a widget inside another and a scaled parent. Layout values are
// in canvas units and results in pixels, as x, y, width and height from the bottom left corner.
struct Case
{
    const char* what;
    float screenW, screenH;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
};

// Adds its objects to the host's active scene and leaves them there, so each call is given a new
// host.
Rect Lay(Host& host, const Case& c)
{
    auto& scene = host.Scenes().ActiveScene();
    auto* root = scene.CreateObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
    canvas->SetScreenSize(c.screenW, c.screenH);
    auto* child = scene.CreateObject("W", &root->GetTransform());
    auto* rt = child->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    // Added to the span between the anchors: with both at one point it is the size itself, while
    // across a 1280 wide screen -40 leaves 1240.
    rt->sizeDelta = c.size;
    return rt->ScreenRect();
}
} // namespace

TEST(RectTransform, LaysOutByAnchorsPivotAndShorterSide)
{
    // One unit is the shorter side divided by 720 in pixels. At 2560 by 1440 that is 2, so
    // position 10 becomes 20 and size 100 becomes 200; at 720 by 1440 it stays 1.
    const Case cases[] = {
        {"centred on the reference screen", 1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
         {590, 335, 100, 50}},
        {"bottom centre, pivot at its bottom", 1280, 720, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {200, 40},
         {540, 10, 200, 40}},
        {"top right corner, pivot top right", 1280, 720, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100},
         {1160, 600, 100, 100}},
        {"twice the shorter side doubles units", 2560, 1440, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100},
         {20, 20, 200, 200}},
        {"portrait: the width is the shorter side", 720, 1440, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100},
         {0, 1340, 100, 100}},
        {"stretched with size delta as margins", 1280, 720, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20},
         {20, 10, 1240, 700}},
    };
    for (const auto& c : cases)
    {
        Host host;
        EXPECT_EQ(Lay(host, c), c.expected) << c.what;
    }
}

TEST(RectTransform, NestedRectsAndScaleAboutThePivot)
{
    Host host;
    auto& scene = host.Scenes().ActiveScene();
    auto* root = scene.CreateObject("Canvas");
    root->AddComponent<Canvas>()->SetScreenSize(1280, 720);
    auto* panel = scene.CreateObject("Panel", &root->GetTransform());
    panel->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* inner = scene.CreateObject("Inner", &panel->GetTransform());
    auto* rt = inner->AddComponent<RectTransform>();
    // Margins go left, bottom, right, top, so the width loses 10 + 30 and the height 20 + 40.
    rt->Stretch(10, 20, 30, 40);
    EXPECT_EQ(rt->ScreenRect(), (Rect{440 + 10, 260 + 20, 400 - 40, 200 - 60}));

    // The panel's pivot is its centre at (640, 360), which stays put as the size doubles: 640 -
    // 400 = 240 and 360 - 200 = 160.
    panel->GetTransform().localScale = {2, 2, 1};
    EXPECT_EQ(panel->GetComponent<RectTransform>()->ScreenRect(), (Rect{240, 160, 800, 400}));
}
