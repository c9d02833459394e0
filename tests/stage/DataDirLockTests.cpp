// One copy of the game per data folder: a folder locked by someone else is
// refused with a message for the player; the same process may ask again.
// (That the system lets the lock go when its holder is killed is shown with
// the runner in tests/app.)
#include "platform/stage/storage/DataDirLock.h"
#include "tests/stage/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace
{
using namespace Stage;

// Another holder of the folder's lock (a lock of its own open file, as another process has).
class OtherHolder
{
public:
    explicit OtherHolder(const std::filesystem::path& dir) : _fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        _held = _fd >= 0 && ::flock(_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherHolder()
    {
        if (_fd >= 0) ::close(_fd);
    }
    bool Held() const { return _held; }

private:
    int _fd;
    bool _held = false;
};

TEST(DataDirLock, AFolderInUseElsewhereIsRefusedWithAMessageAndFreeAgainOnceLetGo)
{
    StageTests::TempDir dir;
    DataDirLock::Release();
    std::string why;
    {
        OtherHolder other(dir.Path());
        ASSERT_TRUE(other.Held());
        EXPECT_FALSE(DataDirLock::Acquire(dir.Path(), why));
        EXPECT_NE(why.find("is in use by another copy of Voxmire"), std::string::npos) << why;
        EXPECT_NE(why.find(dir.Path().string()), std::string::npos) << why;
        EXPECT_THROW(DataDirLock::AcquireOrThrow(dir.Path()), DataDirInUse);
        EXPECT_TRUE(DataDirLock::Held().empty());
    }
    EXPECT_TRUE(DataDirLock::Acquire(dir.Path(), why)) << why;
    EXPECT_EQ(DataDirLock::Held(), std::filesystem::weakly_canonical(dir.Path()));
    // This process holds it now: asking again is no conflict, another holder is refused.
    EXPECT_TRUE(DataDirLock::Acquire(dir.Path(), why));
    EXPECT_FALSE(OtherHolder(dir.Path()).Held());
    DataDirLock::Release();
    EXPECT_TRUE(OtherHolder(dir.Path()).Held());
}

TEST(DataDirLock, LockingAnotherFolderLetsTheFirstGoAndAMissingFolderIsRefused)
{
    StageTests::TempDir first, second;
    std::string why;
    ASSERT_TRUE(DataDirLock::Acquire(first.Path(), why)) << why;
    ASSERT_TRUE(DataDirLock::Acquire(second.Path(), why)) << why;
    EXPECT_TRUE(OtherHolder(first.Path()).Held());
    EXPECT_FALSE(OtherHolder(second.Path()).Held());
    EXPECT_FALSE(DataDirLock::Acquire(first.Path() / "missing", why));
    EXPECT_NE(why.find("cannot be opened"), std::string::npos) << why;
    EXPECT_FALSE(OtherHolder(second.Path()).Held()) << "a failed attempt keeps the folder held";
    DataDirLock::Release();
}

} // namespace
