// What every SQLite file of the game needs around it: telling a file that is
// itself unusable from a failure that is not the file's fault, moving such a
// file aside (never deleting it), leaving a copy of a file before it is
// overwritten, and opening a file for reading without write access to its
// folder. The stored settings and the world save both use these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Stage
{

class SqliteFile
{
public:
    // True for the result codes that mean the file itself cannot be used as a database
    // (not a database, damaged pages, a folder, no permission, a foreign layout). Busy,
    // out of memory, a full disk and I/O errors are not the file's fault.
    static bool IsUnusable(int code);

    // Renames path to "<path>.<label>-<UTC time>" ("-2", "-3"... when that exists), together
    // with its -wal, -shm and -journal files, which belong to it. The moved file is byte for
    // byte as it was. Returns the new path; empty (with error set) when it could not be moved.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view label,
                                           std::string& error);

    // Copies path (and its -wal file) to "<path>.<label>-<UTC time>" the same way; the file
    // itself stays where it is. Returns the copy's path; empty (with error set) on failure.
    static std::filesystem::path CopyAside(const std::filesystem::path& path, std::string_view label,
                                           std::string& error);

    // A "file:" URI that opens path read-only as an immutable file: no lock, no journal and
    // no shared-memory file, so it needs no write access to the folder. Only sound while
    // nothing else writes the file and no -wal or hot -journal file lies beside it.
    static std::string ImmutableUri(const std::filesystem::path& path);

    // True when a -wal or -journal file lies beside path (a write that must be finished or
    // rolled back before the file reads whole).
    static bool HasJournal(const std::filesystem::path& path);

    static std::string Quoted(const std::filesystem::path& path)
    {
        // Appended rather than "\"" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal put
        // before a temporary string.
        std::string quoted = "\"";
        quoted += path.string();
        quoted += '"';
        return quoted;
    }
};

} // namespace Stage
