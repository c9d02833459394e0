/*
 * Looks up one meta row of a SQLite save over a read-only connection and parses it strictly; a
 * failure at any step ends as an empty optional.
 */
#include "platform/voxel/WorldSaveInfo.h"

#include <charconv>
#include <filesystem>
#include <sqlite3.h>

namespace Voxel
{

std::optional<std::uint64_t> ReadSavedSeed(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        // A failed open usually still yields a handle, which has to be closed as well.
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<std::uint64_t> seed;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'seed';", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::uint64_t value = 0;
        if (text != nullptr)
        {
            const std::string s(text);
            auto [ptr, err] = std::from_chars(s.data(), s.data() + s.size(), value);
            // The whole text must be a number that fits: "42" gives 42, "42x" leaves seed empty.
            if (err == std::errc() && ptr == s.data() + s.size()) seed = value;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return seed;
}

} // namespace Voxel
