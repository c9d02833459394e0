/*
 * Finds text resources below one content root and reads or writes whole files. The root is
 * discovered on first use and then kept behind a mutex; LoadText goes through Find, which builds
 * on that root, and then ReadFile. WriteFileAtomic stands apart and takes any path.
 */
#include "platform/stage/storage/Resources.h"

#include "platform/stage/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace Stage
{
namespace fs = std::filesystem;

namespace
{
std::mutex g_rootMutex;
fs::path g_root;

// A folder counts as content only if it has a Data subfolder, so an unrelated "content" folder is
// passed over.
bool IsContentDir(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p / "Data", ec);
}

fs::path DiscoverRoot()
{
    if (const char* env = std::getenv("VOXMIRE_CONTENT"); env != nullptr && *env != 0) return fs::path(env);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
    {
        // Tried relative to the executable's folder: for /opt/game/bin/app the first candidate is
        // /opt/game/content.
        for (const auto& rel : {"../content", "../../content", "../../../content", "content"})
        {
            const fs::path candidate = exe.parent_path() / rel;
            if (IsContentDir(candidate)) return fs::weakly_canonical(candidate, ec);
        }
    }
#ifdef VOXMIRE_CONTENT_DIR
    return fs::path(VOXMIRE_CONTENT_DIR);
#else
    return fs::path("content");
#endif
}
} // namespace

fs::path Resources::ContentRoot()
{
    std::lock_guard lock(g_rootMutex);
    // An empty root means not yet known, so setting an empty one makes the next call discover
    // again.
    if (g_root.empty()) g_root = DiscoverRoot();
    return g_root;
}

void Resources::SetContentRoot(fs::path root)
{
    std::lock_guard lock(g_rootMutex);
    g_root = std::move(root);
}

std::optional<fs::path> Resources::Find(std::string_view path)
{
    const fs::path rel(path);
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    // Compared part by part: "a/../b" is refused though it stays inside, while a name such as
    // "a..b" passes.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    const fs::path base = ContentRoot() / rel;
    std::error_code ec;
    for (const char* ext : {"", ".json", ".txt"})
    {
        fs::path candidate = base;
        // Appends to the name and keeps any dot in it: "Data/v1.2" becomes "Data/v1.2.json".
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path)
{
    auto found = Find(path);
    if (!found)
    {
        Log::Warning("resource not found: " + std::string(path));
        return std::nullopt;
    }
    return ReadFile(*found);
}

std::optional<std::string> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteFileAtomic(const fs::path& path, std::string_view text)
{
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    // The temporary lies beside the target because rename replaces a file in one step only within
    // a filesystem.
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < text.size())
    {
        // write() may take only part: if 6 of 10 bytes go, the next round asks for 4 from offset
        // 6.
        const auto n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
        {
            ::close(fd);
            // Leaving before the rename keeps the target as it was.
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace Stage
