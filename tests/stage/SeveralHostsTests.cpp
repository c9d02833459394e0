// Two hosts alive at once (a test's own beside another, a game started while
// an earlier one still runs): what an object does runs on the host of its own
// scene, and what has no object runs on the host it is given, never on
// whichever host was made last.
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"
#include "platform/stage/scene/Tween.h"

#include <gtest/gtest.h>

using namespace Stage;

TEST(SeveralHosts, ATransformsTweensRunOnTheHostOfItsObject)
{
    Host first;
    Host second;
    auto* o = first.Scenes().ActiveScene().CreateObject("o");
    Tweens::Move(o->GetTransform(), {0, 2, 0}, 0.5f);
    EXPECT_EQ(first.Tweens().Count(), 1u);
    EXPECT_EQ(second.Tweens().Count(), 0u);
    first.Advance(0.6);
    EXPECT_NEAR(o->GetTransform().Position().y, 2.0f, 1e-3f);

    Tweens::Move(o->GetTransform(), {0, 5, 0}, 1.0f);
    Tweens::Kill(o->GetTransform());
    first.Advance(1.1);
    EXPECT_NEAR(o->GetTransform().Position().y, 2.0f, 1e-3f); // killed where it stood
}

TEST(SeveralHosts, AValueTweenAndASequenceRunOnTheHostTheyAreGiven)
{
    Host first;
    Host second;
    float seen = 0;
    Tweens::Value(first, 0.0f, 1.0f, 0.5f, [&](float v) { seen = v; });
    int called = 0;
    Tweens::NewSequence(first)->AppendCallback([&] { ++called; });
    second.Advance(1.0);
    EXPECT_EQ(seen, 0.0f);
    EXPECT_EQ(called, 0);
    first.Advance(1.0);
    EXPECT_FLOAT_EQ(seen, 1.0f);
    EXPECT_EQ(called, 1);
}

TEST(SeveralHosts, ATemplateIsBuiltInTheSceneItIsGivenAndACopyOnItsOriginalsHost)
{
    Templates::Register("Test/SeveralHosts", [](GameObject& o) { o.tag = "built"; });
    Host first;
    Host second;
    GameObject* made = Templates::Instantiate("Test/SeveralHosts", first.Scenes().ActiveScene());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->GetScene(), &first.Scenes().ActiveScene());
    EXPECT_EQ(made->tag, "built");

    // Under a parent the object goes to the parent's scene.
    auto* parent = first.Scenes().ActiveScene().CreateObject("parent");
    GameObject* child =
        Templates::Instantiate("Test/SeveralHosts", second.Scenes().ActiveScene(), &parent->GetTransform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(&child->GetHost(), &first);
    EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());

    made->name = "original";
    GameObject* copy = Templates::Instantiate(*made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->GetHost(), &first);
    EXPECT_EQ(copy->name, "original");
    EXPECT_EQ(second.Scenes().ActiveScene().Find("original"), nullptr);
    EXPECT_EQ(second.Scenes().ActiveScene().Find("SeveralHosts"), nullptr);
}
