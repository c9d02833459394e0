// Crash safety of the stored settings: a child process flushes a changing set
// of values in a loop and is killed with SIGKILL at a random moment, many
// times over. Every reopen must succeed, find a complete set (never a mix of
// two flushes), and keep at least every flush the child reported as done.
// VOXMIRE_KILL_LOOPS sets how many kills (default 40), VOXMIRE_KILL_SEED the seed.
#include "platform/stage/core/Log.h"
#include "platform/stage/core/Random.h"
#include "platform/stage/storage/SqliteStoredSettings.h"
#include "tests/stage/TempDir.h"
#include "tests/stage/crash_child/SettingsCrashSet.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
using namespace Stage;

int FromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    char* end = nullptr;
    const long parsed = std::strtol(value, &end, 10);
    return *end == '\0' && parsed > 0 && parsed < 1000000 ? static_cast<int>(parsed) : fallback;
}

// Reads one reported generation; false at end of stream (the child is gone).
bool ReadReport(int fd, int& generation)
{
    char* bytes = reinterpret_cast<char*>(&generation);
    std::size_t done = 0;
    while (done < sizeof generation)
    {
        const ssize_t got = read(fd, bytes + done, sizeof generation - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

struct Child
{
    pid_t pid = -1;
    int reports = -1;
};

Child Spawn(const std::string& dbPath)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string program = VOXMIRE_SETTINGS_CRASH_CHILD;
    std::string db = dbPath;
    char* argv[] = {program.data(), db.data(), nullptr};
    Child child;
    if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv, environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    child.reports = fds[0];
    return child;
}

TEST(StoredSettingsCrash, EveryReopenAfterAKillFindsACompleteSet)
{
    const int loops = FromEnvironment("VOXMIRE_KILL_LOOPS", 40);
    const int seed = FromEnvironment("VOXMIRE_KILL_SEED", 20240601);
    SCOPED_TRACE("VOXMIRE_KILL_SEED=" + std::to_string(seed));
    StageTests::TempDir dir;
    const std::string path = (dir / "settings.db").string();
    Random random(static_cast<std::uint64_t>(seed));

    int reported = 0;
    for (int loop = 0; loop < loops; ++loop)
    {
        SCOPED_TRACE("kill " + std::to_string(loop));
        Child child = Spawn(path);
        ASSERT_GT(child.pid, 0);

        // Let it report a few flushes, then give it a random head start into the next one.
        const int flushes = random.Range(1, 6);
        bool alive = true;
        for (int i = 0; i < flushes && alive; ++i) alive = ReadReport(child.reports, reported);
        for (int spin = random.Range(0, 400); spin > 0; --spin) sched_yield();
        kill(child.pid, SIGKILL);
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {}
        close(child.reports);
        ASSERT_TRUE(alive) << "the child ended on its own, exit code "
                           << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture log;
        SqliteStoredSettings settings(path);
        ASSERT_TRUE(settings.IsPersistent());
        ASSERT_TRUE(settings.MovedAsideTo().empty());
        const std::optional<int> found = StageTests::ReadCrashSet(settings);
        ASSERT_TRUE(found.has_value()) << "a mix of two flushes";
        EXPECT_GE(*found, reported) << "a flush the child reported as done was lost";
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    }
}

} // namespace
