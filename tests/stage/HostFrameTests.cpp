// The frame order, fixed steps, time scale and the frame cap.
#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Stage;

namespace
{
// Collects the callbacks of components and host systems as text, so that tests can compare the
// order in which a Host runs them. Recorder and OrderSystem append to this one list while Step or
// Advance drives the frames. The list is shared by the whole process, so a test that reads it
// clears it first. Other tests watch the host's clocks, object lifetimes through weak references,
// and the progress of a scene load.
std::vector<std::string> g_trace;

// Entries have the form id.Callback, with FixedUpdate and LateUpdate shortened to Fixed and Late;
// the tests count and filter by these exact strings.
class Recorder : public Component
{
public:
    explicit Recorder(std::string id) : _id(std::move(id)) {}
    void Awake() override { g_trace.push_back(_id + ".Awake"); }
    void OnEnable() override { g_trace.push_back(_id + ".OnEnable"); }
    void Start() override { g_trace.push_back(_id + ".Start"); }
    void FixedUpdate() override { g_trace.push_back(_id + ".Fixed"); }
    void Update() override { g_trace.push_back(_id + ".Update"); }
    void LateUpdate() override { g_trace.push_back(_id + ".Late"); }
    void OnDisable() override { g_trace.push_back(_id + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(_id + ".OnDestroy"); }

private:
    std::string _id;
};

// Its entries carry no id, which sets host stages apart from component callbacks in the same list.
class OrderSystem : public IHostSystem
{
public:
    void OnInput() override { g_trace.push_back("input"); }
    void OnPhysicsStep(double) override { g_trace.push_back("physics"); }
    void OnQueue() override { g_trace.push_back("queue"); }
    void OnAnimate(double) override { g_trace.push_back("animate"); }
    void OnDraw() override { g_trace.push_back("draw"); }
    void OnFrameEnd() override { g_trace.push_back("end"); }
};
} // namespace

TEST(HostFrame, RunsTheStepsInOrder)
{
    g_trace.clear();
    Host host;
    OrderSystem system;
    host.AddSystem(&system);
    auto* obj = host.Scenes().ActiveScene().CreateObject("a");
    // Awake and OnEnable run right here, before any frame, and so come first in the list; Start
    // waits for the first step.
    obj->AddComponent<Recorder>("a");
    // Posted work does not run at once: it waits for the frame and comes after Update and before
    // the queue stage.
    host.Post([] { g_trace.push_back("posted"); });
    // Exactly one fixed step long, so Fixed and physics each appear once.
    host.Step(0.02);
    const std::vector<std::string> expected{"a.Awake", "a.OnEnable", "input",  "a.Start", "a.Fixed",
                                            "physics", "a.Update",   "posted", "queue",   "animate",
                                            "a.Late",  "draw",       "end"};
    EXPECT_EQ(g_trace, expected);
}

TEST(HostFrame, FixedStepsFollowAccumulatedGameTime)
{
    g_trace.clear();
    Host host;
    auto* obj = host.Scenes().ActiveScene().CreateObject("a");
    obj->AddComponent<Recorder>("a");
    host.Step(0.05); // 2 steps, 0.01 left over
    host.Step(0.01); // one more
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "a.Fixed"), 3);
    EXPECT_NEAR(host.GetTime().time, 0.06, 1e-9);

    g_trace.clear();
    // With a scale of 0 game time stands still, so there are no fixed steps however long the frame
    // is.
    host.SetTimeScale(0);
    host.Step(1.0);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "a.Fixed"), 0);
    EXPECT_NEAR(host.GetTime().time, 0.06, 1e-9);
    // The unscaled clock takes the full second, 0.06 + 1.0, and is not held to the limit that
    // applies to deltaTime.
    EXPECT_NEAR(host.GetTime().unscaledTime, 1.06, 1e-9);
}

TEST(HostFrame, AStallIsCappedAtAThirdOfASecond)
{
    g_trace.clear();
    Host host;
    auto* obj = host.Scenes().ActiveScene().CreateObject("a");
    obj->AddComponent<Recorder>("a");
    host.Step(10.0);
    EXPECT_NEAR(host.GetTime().deltaTime, 1.0 / 3.0, 1e-9);
    // A third of a second holds 16 whole steps of 0.02 (0.32 s); the rest is too short for
    // another.
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "a.Fixed"), 16);
}

TEST(HostFrame, UpdatesRunInCreationOrderAndSkipInactive)
{
    g_trace.clear();
    Host host;
    auto& scene = host.Scenes().ActiveScene();
    scene.CreateObject("a")->AddComponent<Recorder>("a");
    auto* b = scene.CreateObject("b");
    b->AddComponent<Recorder>("b");
    scene.CreateObject("c")->AddComponent<Recorder>("c");
    b->SetActive(false);
    // Setting up and deactivating b have already left entries, so the list is emptied again to
    // hold just the frame.
    g_trace.clear();
    host.Step(0.01);
    std::vector<std::string> updates;
    for (auto& t : g_trace)
        if (t.find(".Update") != std::string::npos) updates.push_back(t);
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "c.Update"}));
}

TEST(HostFrame, AdvanceStepsFramesAtTheGivenRate)
{
    Host host;
    host.Advance(1.0, 60);
    EXPECT_EQ(host.GetTime().frameCount, 60u);
    EXPECT_NEAR(host.GetTime().unscaledTime, 1.0, 1e-9);
    // Half a second at 30 frames per second is 15 more frames, 60 + 15 = 75.
    host.Advance(0.5, 30);
    EXPECT_EQ(host.GetTime().frameCount, 75u);
}

TEST(Lifecycle, ActivationDestructionAndHierarchy)
{
    g_trace.clear();
    Host host;
    auto& scene = host.Scenes().ActiveScene();
    auto* parent = scene.CreateObject("p");
    // Must come before the child gets its component, or Awake would run straight away.
    parent->SetActive(false);
    auto* child = scene.CreateObject("c", &parent->GetTransform());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_trace.empty()); // inactive parent: no Awake yet
    parent->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));

    g_trace.clear();
    // Turns false once the object is gone, so it can still be asked after the raw child pointer
    // has become invalid.
    WeakRef<GameObject> ref(child);
    // Destroying the parent takes the child with it, which is why the scene ends up with no
    // objects.
    GameObject::Destroy(parent);
    EXPECT_TRUE(ref); // deferred to the end of the frame
    host.Step(0.01);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_trace.back(), "c.OnDestroy");
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime)
{
    Host host;
    auto* obj = host.Scenes().ActiveScene().CreateObject("x");
    WeakRef<GameObject> ref(obj);
    // The delay is in game time: the object is still there after 0.4 s and gone by 0.6 s.
    GameObject::Destroy(obj, 0.5);
    host.Advance(0.4);
    EXPECT_TRUE(ref);
    host.Advance(0.2);
    EXPECT_FALSE(ref);
}

TEST(Scenes, LoadingReplacesTheSceneAndKeepsPersistentObjects)
{
    g_trace.clear();
    Host host;
    int built = 0;
    host.Scenes().RegisterBuilder("Home", [&](Scene& s) {
        ++built;
        // The recorder makes the destruction of the old scene visible in the trace.
        s.CreateObject("homeThing")->AddComponent<Recorder>("h");
    }, 3);
    // The 3 matches the number of frames the load takes below, one progress entry for each.
    host.Scenes().RegisterBuilder("SampleScene", [&](Scene& s) { s.CreateObject("world"); }, 3);
    // This load is finished on return, so the keeper below is created in Home.
    ASSERT_TRUE(host.Scenes().LoadScene("Home"));
    auto* keeper = host.Scenes().ActiveScene().CreateObject("keeper");
    // Without this the keeper would go with Home when the next scene replaces it, as homeThing
    // does.
    host.Scenes().DontDestroyOnLoad(keeper);
    WeakRef<GameObject> keeperRef(keeper);

    auto op = host.Scenes().LoadSceneAsync("SampleScene");
    std::vector<float> progress;
    int completed = 0;
    // Added before the first step, so the completion cannot be missed; it must fire exactly once.
    op->completed.Add(Delegate<void()>::Unique([&] { ++completed; }));
    while (!op->IsDone())
    {
        host.Step(1.0 / 60);
        // Read after each step, so the last entry is the finished value of 1 and the first is
        // still below 0.9.
        progress.push_back(op->Progress());
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(host.Scenes().ActiveScene().Name(), "SampleScene");
    EXPECT_NE(host.Scenes().ActiveScene().Find("world"), nullptr);
    EXPECT_EQ(host.Scenes().Find("homeThing"), nullptr);
    EXPECT_TRUE(keeperRef);
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "h.OnDestroy"), g_trace.end());
    // A name without a registered builder is refused with false.
    EXPECT_FALSE(host.Scenes().LoadScene("Nowhere"));
}
