// settings_crash_child DB: writes the crash set with a new generation and
// flushes, again and again until it is killed, reporting each generation it
// has flushed as four bytes on standard output. Exits with a code of its own
// when what it found on opening was not a complete set.
#include "platform/stage/storage/SqliteStoredSettings.h"
#include "tests/stage/crash_child/SettingsCrashSet.h"

#include <cerrno>
#include <unistd.h>

namespace
{
bool Report(int generation)
{
    const char* bytes = reinterpret_cast<const char*>(&generation);
    std::size_t done = 0;
    while (done < sizeof generation)
    {
        const ssize_t wrote = write(STDOUT_FILENO, bytes + done, sizeof generation - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    Stage::SqliteStoredSettings settings(argv[1]);
    if (!settings.IsPersistent() || !settings.MovedAsideTo().empty()) return 3;
    const std::optional<int> found = StageTests::ReadCrashSet(settings);
    if (!found) return 4;
    for (int generation = *found + 1;; ++generation)
    {
        StageTests::WriteCrashSet(settings, generation);
        settings.Flush();
        if (settings.HasPendingWrites()) return 5;
        if (!Report(generation)) return 6;
    }
}
