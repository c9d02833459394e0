// One copy of the game per data folder. The lock is an exclusive flock() on
// the folder itself: the system releases it when the process ends, however it
// ends, so a crash never leaves a lock behind that would block the relaunch,
// and it needs no file in the folder (a read-only folder can still be locked).
// The lock is held for the rest of the process, or until another folder is
// locked in its place.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Stage
{

// Raised when the data folder is in use by another process.
struct DataDirInUse : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class DataDirLock
{
public:
    // Locks dir for this process (again locking the folder already held does nothing).
    // False, with a message for the player in why, when another process holds it or the
    // folder cannot be opened.
    static bool Acquire(const std::filesystem::path& dir, std::string& why);
    // Acquire, raising DataDirInUse with the message when it fails.
    static void AcquireOrThrow(const std::filesystem::path& dir);
    // Lets the held folder go (tests).
    static void Release();
    // The folder this process holds; empty when none.
    static std::filesystem::path Held();
};

} // namespace Stage
