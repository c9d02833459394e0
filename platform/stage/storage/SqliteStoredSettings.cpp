/*
 * Keeps settings as key, kind and value rows of one SQLite table, loading them at opening and
 * writing changes back in batches. The constructor tries the file for writing, and for error codes
 * that count as unusable goes on to reading it, then to moving it aside and starting afresh. Each
 * failed try is closed and its loaded rows dropped before the next. TryOpen() passes rows through
 * ReadValue() into the base class's cache and prepares the two statements that Commit() reuses. A
 * null _db marks a store that lives in memory only.
 */
#include "platform/stage/storage/SqliteStoredSettings.h"

#include "platform/stage/core/Log.h"
#include "platform/stage/storage/SqliteFile.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <sqlite3.h>
#include <system_error>

namespace Stage
{
namespace
{
namespace fs = std::filesystem;
using Stage::SqliteFile;

std::string Quoted(const fs::path& path) { return SqliteFile::Quoted(path); }

bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) { ++i; continue; }
        // The lead byte gives the sequence length, its own payload bits and the smallest code
        // point that needs that length. C3 A9 starts with code 3, and the loop below makes it (3
        // << 6) | 0x29 = 0xE9.
        if ((lead & 0xe0) == 0xc0) { length = 2; code = lead & 0x1f; least = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { length = 3; code = lead & 0x0f; least = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { length = 4; code = lead & 0x07; least = 0x10000; }
        else return false;
        // A sequence cut off by the end of the text fails here, which also keeps the loop below
        // inside the view.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), surrogates (ED A0 80 decodes to
        // 0xD800) and anything above the last Unicode code point.
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

const char* ColumnTypeName(int type)
{
    switch (type)
    {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
    }
}

// Columns 1 and 2 of a row: its kind and its value, checked.
StoredValue ReadValue(sqlite3_stmt* row)
{
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    // The view points into SQLite's memory and holds only until the statement steps on, so results
    // copy it into strings.
    const std::string_view kind = kindText != nullptr ? kindText : "";
    // Asked before column 2 is read, because SQLite leaves the type undefined once a value has
    // been converted.
    const int type = sqlite3_column_type(row, 2);
    auto unreadable = [&](std::string_view what) {
        return UnreadableValue{std::string(kind) + " row holds " + std::string(what)};
    };

    if (kind == "int")
    {
        if (type != SQLITE_INTEGER) return unreadable(ColumnTypeName(type));
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        // SQLite integers have 64 bits: 2147483648 is reported as unreadable instead of being
        // narrowed to another number.
        if (value < INT_MIN || value > INT_MAX) return unreadable("an integer out of range");
        return static_cast<int>(value);
    }
    if (kind == "float")
    {
        // An integer is accepted too, so a stored 3 reads as 3.0f.
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return unreadable(ColumnTypeName(type));
        const double value = sqlite3_column_double(row, 2);
        // Converting a finite double beyond float's range is undefined, so 1e39 is refused, while
        // an infinity passes through as an infinity.
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return unreadable("a real out of range");
        return static_cast<float>(value);
    }
    if (kind == "string")
    {
        if (type != SQLITE_TEXT) return unreadable(ColumnTypeName(type));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        // The length comes from SQLite, not from a terminator, so text with embedded zero bytes
        // keeps its full length.
        const std::string_view value(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
        if (!IsUtf8(value)) return unreadable("text that is not UTF-8");
        return std::string(value);
    }
    return UnreadableValue{"unknown kind \"" + std::string(kind) + "\""};
}

int CountCommit(void* counter)
{
    ++*static_cast<int*>(counter);
    return 0; // let the commit go ahead
}

} // namespace

SqliteStoredSettings::SqliteStoredSettings(fs::path path) : _path(std::move(path))
{
    OpenFailure failure;
    if (TryOpen(failure, false)) return;
    // A failed try may leave a handle, statements or some loaded rows behind. They must go before
    // the next try, and _db must be null if no other try follows.
    Close();
    ClearCache();

    if (SqliteFile::IsUnusable(failure.code))
    {
        // A whole file that cannot be written here (a read-only folder or file) is still read.
        OpenFailure readFailure;
        // Uses its own failure record, so that the messages and the test below still go by the
        // error of the writable try.
        if (TryOpen(readFailure, true))
        {
            _readOnly = true;
            Log::Error("Stored settings at " + Quoted(_path) + " cannot be written here (" + failure.message +
                       "); they are read, and changes are kept in memory for this run only");
            return;
        }
        Close();
        ClearCache();
    }
    if (SqliteFile::IsUnusable(failure.code) && MoveAside())
    {
        Log::Error("Stored settings at " + Quoted(_path) + " are unusable (" + failure.message + "); moved to " +
                   Quoted(_movedAsideTo) + ", starting with empty settings");
        // Overwrites failure, so if the fresh file fails as well, the last message gives that
        // newer reason.
        if (TryOpen(failure, false)) return;
        Close();
        ClearCache();
    }
    Log::Error("Stored settings at " + Quoted(_path) + " cannot be opened (" + failure.message +
               "); settings are kept in memory for this run only");
}

SqliteStoredSettings::~SqliteStoredSettings() { Close(); }

// Returns false with failure filled in and leaves the clean-up to the constructor. The order
// matters: lock, check, compile against an existing table, and only then write and load.
bool SqliteStoredSettings::TryOpen(OpenFailure& failure, bool readOnly)
{
    auto fail = [&](int code, std::string message) {
        failure = {code, std::move(message)};
        return false;
    };
    auto failFromDb = [&] { return fail(sqlite3_extended_errcode(_db), sqlite3_errmsg(_db)); };
    // Our statements do not compile against a table someone else laid out.
    auto failLayout = [&] {
        const int code = sqlite3_extended_errcode(_db);
        // The low byte of an extended code is its primary code. A plain SQLITE_ERROR, as for a
        // missing column, becomes SQLITE_FORMAT; others, such as an I/O error, keep their own
        // code.
        return (code & 0xff) == SQLITE_ERROR ? fail(SQLITE_FORMAT, std::string("settings table: ") + sqlite3_errmsg(_db))
                                             : failFromDb();
    };

    // Read-only: as an immutable file, which needs neither a lock nor a journal beside it
    // (the data folder is locked); not when a write must first be finished or rolled back.
    if (readOnly && SqliteFile::HasJournal(_path))
        return fail(SQLITE_CANTOPEN, "an unfinished write lies beside it and cannot be finished here");
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use this
    // object at once.
    const int rc = readOnly ? sqlite3_open_v2(SqliteFile::ImmutableUri(_path).c_str(), &_db,
                                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                            : sqlite3_open_v2(_path.c_str(), &_db,
                                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands out a handle even when opening fails, and the handle carries the
    // detailed message; without one only the result code is left.
    if (rc != SQLITE_OK) return _db != nullptr ? failFromDb() : fail(rc, sqlite3_errstr(rc));
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);

    // Exclusive locking before the first access: WAL then needs no shared-memory file,
    // and a second process cannot write the same settings behind this one's cache.
    if (!readOnly && sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failFromDb();
    // Keeps the first non-null value of column one; later rows leave it as it is.
    auto firstColumn = [](void* out, int, char** values, char**) {
        if (values[0] != nullptr && static_cast<std::string*>(out)->empty()) *static_cast<std::string*>(out) = values[0];
        return 0;
    };

    // Checked before anything is written, so that a file moved aside is exactly as it was found.
    std::string check;
    if (sqlite3_exec(_db, "PRAGMA quick_check", firstColumn, &check, nullptr) != SQLITE_OK) return failFromDb();
    if (check != "ok")
    {
        // Drops a heading line so that the message names the first actual problem. Without a
        // newline, npos + 1 is 0 and nothing is erased.
        if (check.rfind("*** in database", 0) == 0) check.erase(0, check.find('\n') + 1);
        return fail(SQLITE_CORRUPT, "integrity check: " + check.substr(0, check.find('\n')));
    }
    std::string tables;
    if (sqlite3_exec(_db, "SELECT count(*) FROM sqlite_schema WHERE name = 'settings'", firstColumn, &tables,
                     nullptr) != SQLITE_OK)
        return failFromDb();
    // Compiling the statements proves that an existing table has the three columns and a unique
    // key, before the journal switch below can alter the file.
    if (tables != "0" && !PrepareStatements()) return failLayout();
    if (readOnly && tables == "0") return true; // nothing stored yet, and nothing can be

    std::string journal;
    if (!readOnly)
    {
        if (sqlite3_exec(_db, "PRAGMA journal_mode=WAL", firstColumn, &journal, nullptr) != SQLITE_OK)
            return failFromDb();
        if (journal != "wal")
            Log::Warning("Stored settings at " + Quoted(_path) + " use the " + journal +
                         " journal: WAL is not available");
        if (sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return failFromDb();
        // The value column has no declared type, so SQLite keeps each value in the storage class
        // it was bound with, which ReadValue() checks.
        if (sqlite3_exec(_db,
                         "CREATE TABLE IF NOT EXISTS settings("
                         "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            return failFromDb();
        // In a new file the statements compile only once the table exists. Statements prepared
        // above are kept, as preparing again would leak them.
        if (_upsert == nullptr && !PrepareStatements()) return failLayout();
    }

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM settings", -1, &select, nullptr) != SQLITE_OK)
        return failLayout();
    int step = SQLITE_ROW;
    int ignored = 0;
    while ((step = sqlite3_step(select)) == SQLITE_ROW)
    {
        // A key that is not text cannot be asked for; it is left alone.
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT)
        {
            ++ignored;
            continue;
        }
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        LoadStored(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(select, 0))), ReadValue(select));
    }
    sqlite3_finalize(select);
    // Any other end of the loop is a read error, and it fails the whole opening instead of leaving
    // a partial set of settings.
    if (step != SQLITE_DONE) return failFromDb();
    if (ignored > 0)
        Log::Warning("Stored settings at " + Quoted(_path) + ": " + std::to_string(ignored) +
                     " row(s) without a text key ignored");

    // Set last, so commits made while opening are not counted. The hook keeps the address of
    // _commits, which stays valid because the object cannot be copied.
    sqlite3_commit_hook(_db, CountCommit, &_commits);
    return true;
}

bool SqliteStoredSettings::PrepareStatements()
{
    // If the second statement fails, the first stays set until Close() finalizes it.
    return sqlite3_prepare_v3(_db,
                              "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(_db, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &_delete,
                              nullptr) == SQLITE_OK;
}

void SqliteStoredSettings::Close()
{
    // Statements go first, because sqlite3_close refuses a connection that still has some.
    // Finalizing null does nothing, and the reset pointers let the destructor call this again
    // after the constructor did.
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = nullptr;
    _delete = nullptr;
    if (_db != nullptr) sqlite3_close(_db);
    _db = nullptr;
}

bool SqliteStoredSettings::Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SqliteStoredSettings::Commit(const SettingsChanges& changes)
{
    if (_db == nullptr) return true; // memory only for this run; said so when opening
    if (_readOnly)
    {
        Log::Error("Stored settings: flush to " + Quoted(_path) +
                   " failed (the file cannot be written here); the changes stay pending");
        return false;
    }

    // Takes the write lock at once, so a lock conflict shows before any row is touched.
    bool ok = Exec("BEGIN IMMEDIATE");
    // Runs before the writes, so a batch with deleteAll and one new key leaves just that key.
    if (ok && changes.deleteAll) ok = Exec("DELETE FROM settings");
    for (std::size_t i = 0; ok && i < changes.writes.size(); ++i)
    {
        const auto& [key, value] = changes.writes[i];
        sqlite3_stmt* statement = value != nullptr ? _upsert : _delete;
        // SQLITE_STATIC binds without copying: the key and value in changes must stay put until
        // the bindings are cleared below.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value != nullptr)
        {
            sqlite3_bind_text(statement, 2, StoredKindName(*value), -1, SQLITE_STATIC);
            if (const int* number = std::get_if<int>(value))
                sqlite3_bind_int(statement, 3, *number);
            else if (const float* real = std::get_if<float>(value))
                sqlite3_bind_double(statement, 3, static_cast<double>(*real));
            else if (const std::string* text = std::get_if<std::string>(value))
                sqlite3_bind_text(statement, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
            else
                ok = false; // an unreadable value is only ever loaded, never written
        }
        // Neither statement returns rows, so SQLITE_DONE means success, also when the key to
        // delete does not exist.
        if (ok) ok = sqlite3_step(statement) == SQLITE_DONE;
        // Done after a failed step too, since a statement must be reset before it can be bound
        // again.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    if (ok) ok = Exec("COMMIT");
    if (ok) return true;

    // The message is read before the rollback, which would replace it.
    Log::Error("Stored settings: flush to " + Quoted(_path) + " failed (" + sqlite3_errmsg(_db) +
               "); the changes stay pending");
    // Autocommit is off only while a transaction is open; BEGIN may have failed, or SQLite may
    // already have rolled back by itself.
    if (sqlite3_get_autocommit(_db) == 0) Exec("ROLLBACK");
    return false;
}

bool SqliteStoredSettings::MoveAside()
{
    std::error_code missing;
    // Looks at the link itself, so a dangling symbolic link still counts as something to move.
    if (!fs::exists(fs::symlink_status(_path, missing))) return false;
    std::string error;
    _movedAsideTo = SqliteFile::MoveAside(_path, "broken", error);
    if (_movedAsideTo.empty())
    {
        Log::Error("Stored settings at " + Quoted(_path) + " cannot be moved aside: " + error);
        return false;
    }
    // A path returned together with an error still counts as failure, so the constructor does not
    // open a new database.
    if (!error.empty())
    {
        Log::Error("Stored settings: " + error);
        return false;
    }
    return true;
}

} // namespace Stage
