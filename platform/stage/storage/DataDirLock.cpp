/*
 * Keeps one locked folder per process as an open descriptor plus its canonical path, both behind
 * one mutex. Acquire opens and locks the wanted folder first and only then replaces the held one;
 * Release closes the descriptor, which ends the lock.
 */
#include "platform/stage/storage/DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace Stage
{
namespace
{
namespace fs = std::filesystem;

struct Held
{
    std::mutex mutex;
    int fd = -1;
    fs::path dir;
};

Held& State()
{
    static Held held;
    return held;
}

fs::path Canonical(const fs::path& dir)
{
    std::error_code error;
    fs::path path = fs::weakly_canonical(dir, error);
    return error ? dir.lexically_normal() : path;
}
} // namespace

bool DataDirLock::Acquire(const fs::path& dir, std::string& why)
{
    // Links and ".." are resolved so that two spellings of one folder compare equal below.
    const fs::path wanted = Canonical(dir);
    auto& held = State();
    std::lock_guard lock(held.mutex);
    // flock belongs to the open file, so a second open of the held folder would conflict with our
    // own lock.
    if (held.fd >= 0 && held.dir == wanted) return true;

    const int fd = ::open(wanted.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        why = "The data folder \"" + wanted.string() + "\" cannot be opened: " + std::strerror(errno);
        return false;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc != 0)
    {
        // Saved at once, because close() may change errno.
        const int error = errno;
        ::close(fd);
        why = error == EWOULDBLOCK
                  ? "The data folder \"" + wanted.string() +
                        "\" is in use by another copy of Voxmire; close it first, or choose another folder with --data-dir"
                  : "The data folder \"" + wanted.string() + "\" cannot be locked: " + std::strerror(error);
        return false;
    }
    // The old lock goes only now, so a failed switch leaves the previous folder held.
    if (held.fd >= 0) ::close(held.fd);
    held.fd = fd;
    held.dir = wanted;
    return true;
}

void DataDirLock::AcquireOrThrow(const fs::path& dir)
{
    std::string why;
    if (!Acquire(dir, why)) throw DataDirInUse(why);
}

void DataDirLock::Release()
{
    auto& held = State();
    std::lock_guard lock(held.mutex);
    if (held.fd >= 0) ::close(held.fd);
    held.fd = -1;
    held.dir.clear();
}

fs::path DataDirLock::Held()
{
    auto& held = State();
    std::lock_guard lock(held.mutex);
    return held.dir;
}

} // namespace Stage
