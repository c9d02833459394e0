/*
 * Checks three engine helpers on the shared game fixture: entity life and death, pooled copies of
 * a prefab, and task continuations. The entity test builds objects in the active scene and reads
 * state back through a sibling component. The pool test spawns from a registered template and
 * compares pointers and counts. The task test completes its sources by hand, so continuations are
 * checked with no frames advanced.
 */
#include "GameTestFixture.h"

#include "game/Engine/Components/EntityComponent.h"
#include "game/Engine/Components/KillTrigger.h"
#include "game/Engine/Manager/ManagerPoolSimple.h"
#include "game/Engine/Utils/TaskExtensions.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/Templates.h"

using namespace Engine;

namespace
{
struct CountingTrigger : Components::KillTrigger
{
    int fired = 0;
    void Trigger() override { ++fired; }
};
struct Part : Components::EntityComponent
{
};
} // namespace

using EntityTest = GameTest;

TEST_F(EntityTest, KillAndResurrect)
{
    auto* obj = host->Scenes().ActiveScene().CreateObject("mob");
    auto* entity = obj->AddComponent<Entities::Entity>();
    auto* trigger = obj->AddComponent<CountingTrigger>();
    auto* part = obj->AddComponent<Part>();
    EXPECT_TRUE(part->IsAlive());
    // Resurrecting a living entity is refused, just as a second kill is below; the refused kill
    // leaves the trigger count at 1.
    EXPECT_FALSE(entity->Resurrect());
    EXPECT_TRUE(part->Kill(true));
    EXPECT_FALSE(part->IsAlive()); // follows at once
    EXPECT_FALSE(entity->Kill(true));
    EXPECT_EQ(trigger->fired, 1);
    EXPECT_TRUE(entity->Resurrect());
    EXPECT_TRUE(part->IsAlive());

    auto* bare = host->Scenes().ActiveScene().CreateObject("block")->AddComponent<Entities::Entity>();
    EXPECT_TRUE(bare->Kill(true)); // no kill trigger: killed, nothing fired
    auto* orphan = host->Scenes().ActiveScene().CreateObject("x")->AddComponent<Part>();
    EXPECT_EQ(orphan->Entity(), nullptr);
    // Entity() has to run first: the flag is set even though that lookup found nothing.
    EXPECT_TRUE(orphan->cached);
}

TEST_F(EntityTest, PoolReusesTheLowestFreeCopy)
{
    Manager::ManagerPoolSimple pool;
    Stage::Templates::Register("Test/Button", [](Stage::GameObject& o) { o.tag = "button"; });
    auto* prefab = Stage::Templates::Instantiate("Test/Button");
    auto* a = pool.Spawn(prefab);
    auto* b = pool.Spawn(prefab);
    auto* c = pool.Spawn(prefab);
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_EQ(b->tag, "button");
    pool.Recycle(b);
    pool.Recycle(b); // twice: free once
    // b is the one copy handed back, so it comes out again and the count stays at 3.
    EXPECT_EQ(pool.Spawn(prefab), b);
    EXPECT_EQ(pool.CopyCount(prefab), 3u);
    pool.Recycle(a);
    // Clearing drops the free copy and the two still handed out, so the next spawn brings the
    // count to 1, not 4.
    pool.ClearAllPool();
    auto* fresh = pool.Spawn(prefab);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(pool.CopyCount(prefab), 1u);
    Stage::Templates::Clear();
}

TEST_F(EntityTest, TaskExtensionsChainAndForget)
{
    Stage::TaskCompletionSource<int> source;
    int seen = 0;
    auto chained = Utils::TaskExtensions::Then<int>(source.GetTask(), std::function<void(int)>([&](int v) { seen = v; }));
    auto mapped = Utils::TaskExtensions::Then<int, std::string>(source.GetTask(),
                                                              std::function<std::string(int)>([](int v) { return std::to_string(v * 2); }));
    // Both continuations hang on this one source: 21 reaches seen unchanged and mapped as 21 * 2,
    // the text "42".
    source.SetResult(21);
    EXPECT_EQ(seen, 21);
    EXPECT_EQ(mapped.Result(), "42");
    EXPECT_TRUE(chained.IsCompletedSuccessfully());

    Stage::TaskCompletionSource<void> failing;
    bool ran = false;
    // A failed task skips the lambda and hands its exception on to the returned task.
    auto after = Utils::TaskExtensions::Then(failing.GetTask(), [&] { ran = true; });
    failing.SetException(std::make_exception_ptr(std::runtime_error("lost")));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(after.IsFaulted());
    // The capture has to exist before Forget runs, which logs the fault; the successful task adds
    // no line.
    Stage::LogCapture log;
    Utils::TaskExtensions::Forget(after);
    Utils::TaskExtensions::Forget(chained);
    EXPECT_EQ(log.Count(Stage::LogLevel::Exception, "lost"), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}
