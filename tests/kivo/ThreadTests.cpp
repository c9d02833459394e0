// Main-thread dispatch: what runs at once, what waits for the next frame, the
// re-entrant drain, failures inside it, and a flood from many native threads.
#include "KivoFixture.h"

#include "kivo/Runtime/Kivo/Internal/MainThreadDispatcher.h"
#include "kivo/Runtime/Kivo/Internal/MessageBridge.h"
#include "kivo/Runtime/Kivo/Thread.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace KivoTests;

namespace
{
class ThreadTest : public KivoFixture
{
protected:
    Kivo::Internal::MainThreadDispatcher& Dispatcher() { return *Kivo::Thread::Dispatcher(); }
};
} // namespace

TEST_F(ThreadTest, OnTheMainThreadAnActionRunsBeforeTheCallReturns)
{
    bool ran = false;
    EXPECT_TRUE(Kivo::Thread::RunOnLibraryThread([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_NE(Kivo::Thread::MainThreadId(), -1);
    EXPECT_EQ(Kivo::Thread::GetCurrentThreadId(), Kivo::Thread::MainThreadId());
}

TEST_F(ThreadTest, FromAnotherThreadActionsRunInTheNextFrameInOrder)
{
    std::vector<std::string> ran;
    std::vector<bool> returned;
    std::thread native([&] {
        returned.push_back(Kivo::Thread::RunOnLibraryThread([&] { ran.push_back("a"); }));
        returned.push_back(Kivo::Thread::RunOnLibraryThread([&] { ran.push_back("b"); }));
    });
    native.join();
    EXPECT_EQ(returned, (std::vector<bool>{false, false}));
    EXPECT_TRUE(ran.empty());
    host->Step(1.0 / 60.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ThreadTest, AnActionDispatchedDuringTheDrainRunsInTheSameFrame)
{
    std::vector<std::string> ran;
    Dispatcher().Dispatch([&] {
        ran.push_back("outer");
        Dispatcher().Dispatch([&] { ran.push_back("inner"); });
    });
    Dispatcher().Dispatch([&] { ran.push_back("next"); });
    host->Step(1.0 / 60.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "next", "inner"}));
    EXPECT_EQ(Dispatcher().Pending(), 0u);
}

TEST_F(ThreadTest, AFailingActionIsLoggedAndTheDrainGoesOn)
{
    Stage::LogCapture log;
    bool after = false;
    Dispatcher().Dispatch([] { throw std::runtime_error("broken action"); });
    Dispatcher().Dispatch([&] { after = true; });
    host->Step(1.0 / 60.0);
    EXPECT_TRUE(after);
    EXPECT_EQ(log.Count(Stage::LogLevel::Exception, "broken action"), 1u);
    // The monitor was released: another thread can still dispatch.
    bool later = false;
    std::thread native([&] { Kivo::Thread::RunOnLibraryThread([&] { later = true; }); });
    native.join();
    host->Step(1.0 / 60.0);
    EXPECT_TRUE(later);
}

TEST_F(ThreadTest, AMessageStillOnItsWayAfterAnOrderlyStopIsDroppedWithADebugLine)
{
    Kivo::PluginManager::Shutdown();
    Stage::LogCapture log;
    bool ran = false;
    std::thread late([&] { EXPECT_FALSE(Kivo::Thread::RunOnLibraryThread([&] { ran = true; })); });
    late.join();
    host->Step(1.0 / 60.0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Count(Stage::LogLevel::Debug, "came after the library stopped; dropped"), 1u);
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "came after the library stopped"), 0u);
    // Started again, a later stop is orderly again and the fixture's own stop finds a library.
    Kivo::PluginManager::InitializePlugins(*host, *native);
    bool again = false;
    std::thread next([&] { Kivo::Thread::RunOnLibraryThread([&] { again = true; }); });
    next.join();
    host->Step(1.0 / 60.0);
    EXPECT_TRUE(again);
}

namespace
{
Stage::Routine CountFrames(int& frames)
{
    for (;;)
    {
        ++frames;
        co_await Stage::NextFrame{};
    }
}
} // namespace

TEST_F(ThreadTest, ARoutineDispatchedRunsOnTheDispatchersObject)
{
    int frames = 0;
    auto handle = Dispatcher().Dispatch(CountFrames(frames));
    EXPECT_EQ(frames, 1);
    Frames(3.0 / 60.0);
    EXPECT_EQ(frames, 4);
    Dispatcher().StopCoroutine(handle);
    Frames(3.0 / 60.0);
    EXPECT_EQ(frames, 4);
}

TEST_F(ThreadTest, TheNativeHelpersQueuesAreEmpty)
{
    EXPECT_THROW(Kivo::Thread::kivo_runOnMainThreadCallback(), std::out_of_range);
    EXPECT_NO_THROW(Kivo::Thread::kivo_runOnMainThreadDelayedCallback(7));
    EXPECT_FALSE(static_cast<bool>(Kivo::Thread::PopDelayedRunnable(7)));
}

// Eight native threads report at once; every message reaches its handler on
// the main thread, each thread's messages in the order it sent them, none lost.
TEST_F(ThreadTest, ATorrentOfNativeMessagesFromEightThreadsArrivesWholeAndInOrder)
{
    constexpr int Threads = 8;
    constexpr int PerThread = 12500;
    std::vector<int> next(Threads, 0);
    int handled = 0;
    int outOfOrder = 0;
    int offMainThread = 0;
    Kivo::PluginManager::Bridge().RegisterHandler(
        [&](const std::string& message) {
            if (!host->IsMainThread()) ++offMainThread;
            const auto colon = message.find(':');
            const int thread = std::stoi(message.substr(0, colon));
            const int seq = std::stoi(message.substr(colon + 1));
            if (seq != next[thread]) ++outOfOrder;
            next[thread] = seq + 1;
            ++handled;
        },
        "Test_flood");

    std::atomic<int> finished{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < Threads; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i)
                native->SendFromNative("Test_flood", std::to_string(t) + ":" + std::to_string(i));
            finished.fetch_add(1);
        });
    // Frames run while the threads send, so drains and sends contend for the queue.
    while (finished.load() < Threads) host->Step(1.0 / 60.0);
    for (auto& s : senders) s.join();
    host->Step(1.0 / 60.0);

    EXPECT_EQ(handled, Threads * PerThread);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMainThread, 0);
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(next[t], PerThread);
}

// Four native threads hand actions over while each action, running in the
// drain that holds the queue's monitor, asks Thread for the dispatcher and
// hands it a further action. A native thread never holds Thread's lock while
// it waits for the monitor, so neither side waits for the other: every action
// runs, and each further action in the same drain as the one that queued it.
TEST_F(ThreadTest, NativeThreadsAndActionsThatDispatchFromTheDrainDoNotDeadlock)
{
    constexpr int Threads = 4;
    constexpr int PerThread = 5000;
    int outer = 0;
    int inner = 0;
    int innerLate = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < Threads; ++t)
        senders.emplace_back([&] {
            for (int i = 0; i < PerThread; ++i)
                Kivo::Thread::RunOnLibraryThread([&] {
                    ++outer;
                    const auto frame = host->GetTime().frameCount;
                    Kivo::Thread::Dispatcher()->Dispatch([&, frame] {
                        ++inner;
                        if (host->GetTime().frameCount != frame) ++innerLate;
                    });
                });
            finished.fetch_add(1);
        });
    while (finished.load() < Threads) host->Step(1.0 / 60.0);
    for (auto& s : senders) s.join();
    host->Step(1.0 / 60.0);
    EXPECT_EQ(outer, Threads * PerThread);
    EXPECT_EQ(inner, Threads * PerThread);
    EXPECT_EQ(innerLate, 0);
}
