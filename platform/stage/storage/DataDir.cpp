/*
 * Picks the per-user data folder and creates it on demand. Resolve tries the override,
 * XDG_DATA_HOME, the home folder and last the current folder, without creating anything; Path
 * takes that answer and makes the folder. The override is the only state kept, behind a mutex, so
 * without one the environment is read again on each call.
 */
#include "platform/stage/storage/DataDir.h"

#include "platform/stage/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Stage
{
namespace
{
namespace fs = std::filesystem;

struct DataDirState
{
    std::mutex mutex;
    fs::path override;
};

DataDirState& State()
{
    static DataDirState state;
    return state;
}

// An environment variable that names an absolute folder (relative ones are ignored, as XDG asks).
fs::path AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

fs::path HomeDir()
{
    if (fs::path home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user with no entry gives 0 but leaves found null, so both are checked. pw_dir points into
    // buffer; the returned path copies it before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && fs::path(found->pw_dir).is_absolute())
        return found->pw_dir;
    return {};
}
} // namespace

void DataDir::SetOverride(const fs::path& dir)
{
    std::error_code error;
    fs::path absolute = dir.empty() ? fs::path() : fs::absolute(dir, error);
    if (error) absolute = dir;
    std::lock_guard lock(State().mutex);
    // An empty dir stays empty here, which Resolve takes as no override. Normalising is textual:
    // "/a/b/../c" becomes "/a/c".
    State().override = absolute.lexically_normal();
}

fs::path DataDir::Resolve()
{
    {
        std::lock_guard lock(State().mutex);
        if (!State().override.empty()) return State().override;
    }
    if (fs::path xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / "voxmire";
    if (fs::path home = HomeDir(); !home.empty()) return home / ".local" / "share" / "voxmire";
    std::error_code error;
    fs::path here = fs::current_path(error);
    Log::Warning("Data folder: no home folder known, using " + (here / "voxmire-data").string());
    return here / "voxmire-data";
}

fs::path DataDir::Path()
{
    fs::path dir = Resolve();
    std::error_code error;
    if (fs::is_directory(dir, error)) return dir;
    // create_directories also returns false when the folder appeared in the meantime, so a second
    // look decides whether this failed.
    if (!fs::create_directories(dir, error) && !fs::is_directory(dir))
    {
        Log::Error("Data folder \"" + dir.string() + "\" cannot be created: " +
                   (error ? error.message() : std::string("not a folder")));
        return dir;
    }
    // A folder found at the start returned above, so its mode is left as it was.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
    return dir;
}

} // namespace Stage
