// Stored settings in one SQLite database file (WAL journal, synchronous=FULL,
// exclusive locking; docs/settings.md says why). Every stored row is read
// into memory when the file is opened; Flush() writes the changed rows in one
// transaction. A file that is not a usable settings database is logged, moved
// aside next to itself (never deleted) and replaced by an empty one; a whole
// file that cannot be written where it is (a read-only folder) is read, and
// its flushes fail; when no database can be had at all, the settings live in
// memory for this run.
#pragma once

#include "platform/stage/storage/CachedStoredSettings.h"

#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Stage
{

class SqliteStoredSettings final : public CachedStoredSettings
{
public:
    explicit SqliteStoredSettings(std::filesystem::path path);
    ~SqliteStoredSettings() override;
    SqliteStoredSettings(const SqliteStoredSettings&) = delete;
    SqliteStoredSettings& operator=(const SqliteStoredSettings&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // False when no database could be opened and nothing will outlive this run.
    bool IsPersistent() const { return _db != nullptr; }
    // True when the file could only be read (a read-only folder or file): flushes fail and
    // their changes stay pending.
    bool IsReadOnly() const { return _readOnly; }
    bool IsDurable() const override { return IsPersistent() && !_readOnly; }
    // Where an unusable file found at Path() was moved; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return _movedAsideTo; }
    // Transactions this connection has committed (counted by SQLite's commit hook).
    int CommitCount() const { return _commits; }

protected:
    bool Commit(const SettingsChanges& changes) override;

private:
    struct OpenFailure
    {
        int code = 0;
        std::string message;
    };

    bool TryOpen(OpenFailure& failure, bool readOnly);
    bool PrepareStatements();
    void Close();
    bool Exec(const char* sql);
    bool MoveAside();

    std::filesystem::path _path;
    std::filesystem::path _movedAsideTo;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    int _commits = 0;
    bool _readOnly = false;
};

} // namespace Stage
