/*
 * Helps a caller deal with an SQLite file it could not open or is about to replace. IsUnusable
 * sorts the result code, MoveAside and CopyAside keep the old file under a free time-stamped name,
 * and HasJournal tells whether ImmutableUri may be used. No state is kept between calls.
 */
#include "platform/stage/storage/SqliteFile.h"

#include <ctime>
#include <sqlite3.h>
#include <system_error>

namespace Stage
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* SideSuffixes[] = {"-wal", "-shm", "-journal"};

bool Exists(const fs::path& path)
{
    std::error_code error;
    // Looks at the link itself, so a dangling symlink also counts as present and its name is not
    // reused.
    return fs::exists(fs::symlink_status(path, error));
}

// "<path>.<label>-<UTC time>", with a number added until nothing of that name exists.
fs::path FreeName(const fs::path& path, std::string_view label)
{
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path.string() + "." + std::string(label) + "-" + stamp;
    fs::path target = base;
    // The first name has no number; when it is taken, "-2" follows, then "-3".
    for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}
} // namespace

bool SqliteFile::IsUnusable(int code)
{
    // Extended codes carry the primary code in the low byte: SQLITE_CANTOPEN_ISDIR is 526, and 526
    // & 0xff is 14, SQLITE_CANTOPEN.
    switch (code & 0xff)
    {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_FORMAT: // also: tables of another layout
        return true;
    default:
        return false;
    }
}

fs::path SqliteFile::MoveAside(const fs::path& path, std::string_view label, std::string& error)
{
    if (!Exists(path))
    {
        error = "there is no file to move";
        return {};
    }
    const fs::path target = FreeName(path, label);
    std::error_code code;
    fs::rename(path, target, code);
    if (code)
    {
        error = code.message();
        return {};
    }
    // The journal files belong to the moved file; left here they would be played into a new one.
    for (const char* suffix : SideSuffixes)
    {
        const fs::path side = path.string() + suffix;
        if (!Exists(side)) continue;
        // SQLite finds a side file by the database name plus suffix, so the suffix goes after the
        // whole new name.
        fs::rename(side, target.string() + suffix, code);
        if (code)
        {
            error = Quoted(side) + " cannot be moved with it: " + code.message();
            // The database itself has already moved, so the new path is returned with error set; a
            // caller must look at both.
            return target;
        }
    }
    return target;
}

fs::path SqliteFile::CopyAside(const fs::path& path, std::string_view label, std::string& error)
{
    const fs::path target = FreeName(path, label);
    std::error_code code;
    fs::copy_file(path, target, fs::copy_options::none, code);
    if (code)
    {
        error = code.message();
        return {};
    }
    // Recent commits may exist only in the -wal file. The -shm file is left out because SQLite
    // rebuilds it from the -wal.
    const fs::path wal = path.string() + "-wal";
    if (Exists(wal))
    {
        fs::copy_file(wal, target.string() + "-wal", fs::copy_options::none, code);
        if (code) error = Quoted(wal) + " cannot be copied with it: " + code.message();
    }
    return target;
}

std::string SqliteFile::ImmutableUri(const fs::path& path)
{
    // Characters that mean something in a URI are written as %XX.
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    std::error_code code;
    fs::path absolute = fs::absolute(path, code);
    if (code) absolute = path;
    for (const char c : absolute.string())
    {
        // char may be signed, and a byte above 0x7F would then give a negative index into hex.
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain)
        {
            uri += c;
        }
        else
        {
            // Two digits, high half first: a space (0x20) becomes "%20", and a "?" becomes "%3F"
            // instead of starting the query part.
            uri += '%';
            uri += hex[u >> 4];
            uri += hex[u & 0xf];
        }
    }
    return uri + "?immutable=1";
}

bool SqliteFile::HasJournal(const fs::path& path)
{
    // A lone -shm does not count, since it holds only an index into the -wal and no data of its
    // own.
    return Exists(path.string() + "-wal") || Exists(path.string() + "-journal");
}

} // namespace Stage
