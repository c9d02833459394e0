// The SQLite store's own promises: what it leaves in the file, how it treats
// rows and files it cannot use, and that a failed commit loses nothing.
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/SqliteStoredSettings.h"
#include "tests/stage/TempDir.h"
#include "tests/stage/Unwritable.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace
{
using namespace Stage;
namespace fs = std::filesystem;

// Runs SQL on the file with a connection of its own (the store must be closed).
void RawExec(const fs::path& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it; error stays null on success. The
    // connection is closed before the final ASSERT, because a failing ASSERT returns from the
    // function.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Returns one string per result row, with the columns joined by "|" and SQL NULL written as
// "NULL", as in "Coin|int|1". It uses EXPECT because the fatal ASSERT macros only work in
// functions that return void.
std::vector<std::string> RawRows(const fs::path& path, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // sqlite3_exec takes a plain C function pointer, so the lambda captures nothing and receives
    // the vector through the void pointer. Returning 0 continues the query; another value would
    // abort it.
    auto collect = [](void* out, int columns, char** values, char**) {
        std::string row;
        for (int i = 0; i < columns; ++i) row += std::string(i ? "|" : "") + (values[i] ? values[i] : "NULL");
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), collect, &rows, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    return rows;
}

// Reads the file in binary mode, so the result can be compared byte for byte. A file that cannot
// be opened gives an empty string.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are in the file when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(SqliteStoredSettings, ValuesAreStoredWithTheirKind)
{
    StageTests::TempDir dir;
    {
        // The inner scope closes the store before RawRows opens its own connection.
        SqliteStoredSettings settings(dir / "settings.db");
        settings.SetInt("Coin", 5);
        settings.SetFloat("audioVolume", 0.5f);
        settings.SetString("GlobalId", "7");
        settings.Flush();
    }
    // SQLite's default text order compares bytes, so capital letters sort first and audioVolume
    // comes last. The value 0.5 is exact in binary, so widening the float to a double leaves its
    // text short.
    EXPECT_EQ(RawRows(dir / "settings.db", "SELECT key, kind, typeof(value), value FROM settings ORDER BY key"),
              (std::vector<std::string>{"Coin|int|integer|5", "GlobalId|string|text|7", "audioVolume|float|real|0.5"}));
}

TEST(SqliteStoredSettings, UnreadableRowsReadAsTheDefaultWithAWarningAndAreKept)
{
    StageTests::TempDir dir;
    const fs::path path = dir / "settings.db";
    SqliteStoredSettings(path).Flush(); // creates the table
    // Each row fails in its own way: text or a fraction under int, 1000000000000 beyond the int
    // range, 1e300 beyond the float range, a NULL, a blob, bytes that are not valid UTF-8, an
    // unknown kind, and a key that is a blob. VolWhole is the exception and must stay readable.
    RawExec(path, "INSERT INTO settings(key, kind, value) VALUES "
                  "('CoinText', 'int', 'abc'), ('CoinReal', 'int', 1.5), ('CoinHuge', 'int', 1000000000000),"
                  "('VolText', 'float', 'loud'), ('VolNull', 'float', NULL), ('VolHuge', 'float', 1e300),"
                  "('BagBlob', 'string', x'ff00'), ('BagLatin1', 'string', CAST(x'4772fc65' AS TEXT)),"
                  "('Mystery', 'bool', 1), ('VolWhole', 'float', 3), (x'01', 'int', 1)");
    // quote() writes text, blobs and NULL as distinct SQL literals, so a change of type shows up
    // as well as a change of value. The two keys the test writes later are left out of the
    // comparison.
    const std::string untouched = "SELECT quote(key), kind, quote(value) FROM settings "
                                  "WHERE key NOT IN ('Coin', 'CoinText') ORDER BY 1";
    const auto badRows = RawRows(path, untouched);

    // Only the row keyed by a blob is reported on opening. The other bad rows have usable keys and
    // are reported when they are read.
    LogCapture openLog;
    auto settings = std::make_unique<SqliteStoredSettings>(path);
    EXPECT_EQ(openLog.Count(LogLevel::Warning, "1 row(s) without a text key ignored"), 1u);

    using Read = std::function<bool(const std::string&)>;
    // The readers pass defaults that no row holds, so getting the default back means the stored
    // value was not used.
    const Read asInt = [&](const std::string& key) { return settings->GetInt(key, -9) == -9; };
    const Read asFloat = [&](const std::string& key) { return settings->GetFloat(key, -9.5f) == -9.5f; };
    const Read asString = [&](const std::string& key) { return settings->GetString(key, "dflt") == "dflt"; };
    const std::pair<const char*, Read> cases[] = {
        {"CoinText", asInt},   {"CoinReal", asInt}, {"CoinHuge", asInt},    {"VolText", asFloat},
        {"VolNull", asFloat},  {"VolHuge", asFloat}, {"BagBlob", asString}, {"BagLatin1", asString},
        {"Mystery", asInt},
    };
    for (const auto& [key, readsDefault] : cases)
    {
        // A fresh capture for each key makes the count exact: the read logs one warning, and
        // HasKey adds none although it still finds the key.
        LogCapture log;
        EXPECT_TRUE(readsDefault(key)) << key;
        EXPECT_TRUE(settings->HasKey(key)) << key;
        ASSERT_EQ(log.Lines().size(), 1u) << key;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Count("Stored setting \"" + std::string(key) + "\" is unreadable ("), 1u) << log.Lines()[0].text;
    }
    EXPECT_EQ(settings->GetFloat("VolWhole"), 3.0f); // a whole number is a readable float

    // Writing other keys leaves the bad rows as they were; writing a bad key mends it.
    settings->SetInt("Coin", 1);
    settings->SetInt("CoinText", 2);
    settings->Flush();
    EXPECT_EQ(settings->GetInt("CoinText"), 2);
    // The store must be closed before the raw connection looks at the file.
    settings.reset();
    // Eleven rows were inserted and the query leaves out CoinText, so ten remain. Without this
    // check, two empty results would also compare equal.
    EXPECT_EQ(badRows.size(), 10u);
    EXPECT_EQ(RawRows(path, untouched), badRows);
    EXPECT_EQ(RawRows(path, "SELECT key, kind, value FROM settings WHERE key IN ('Coin', 'CoinText') ORDER BY 1"),
              (std::vector<std::string>{"Coin|int|1", "CoinText|int|2"}));
}

// Each case leaves something at the path that is not a usable settings database.
struct UnusableFile
{
    const char* name;
    // Called with a path in a fresh folder, where nothing exists yet.
    std::function<void(const fs::path&)> make;
};

// Writes 2000 values of 200 bytes, about 400,000 bytes in all, so the database spans many pages
// and the damage done by the cases below reaches stored rows.
void MakeDatabaseWithRows(const fs::path& path)
{
    SqliteStoredSettings settings(path);
    for (int i = 0; i < 2000; ++i) settings.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    settings.Flush();
}

// The cases run from bytes that were never a database to a valid one whose settings table has
// other columns, and a folder standing at the path.
const UnusableFile unusableFiles[] = {
    {"garbage", [](const fs::path& p) { WriteBytes(p, std::string(8192, 'g')); }},
    {"damaged header",
     [](const fs::path& p) {
         MakeDatabaseWithRows(p);
         std::string bytes = ReadBytes(p);
         // An SQLite file starts with a 100-byte header. Clearing it leaves the rows in place but
         // removes what identifies the file as a database.
         bytes.replace(0, 100, std::string(100, '\0'));
         WriteBytes(p, bytes);
     }},
    {"truncated",
     [](const fs::path& p) {
         MakeDatabaseWithRows(p);
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"damaged pages",
     [](const fs::path& p) {
         MakeDatabaseWithRows(p);
         std::string bytes = ReadBytes(p);
         // Starts at byte 12288 and overwrites the first 64 bytes of each 4096-byte block. The
         // first three blocks stay intact, so the file header still looks right and the damage
         // lies deeper in.
         for (std::size_t i = 4096 * 3; i < bytes.size(); i += 4096) bytes.replace(i, 64, std::string(64, '\x5a'));
         WriteBytes(p, bytes);
     }},
    {"foreign layout", [](const fs::path& p) { RawExec(p, "CREATE TABLE settings(name TEXT, data BLOB)"); }},
    {"a folder",
     [](const fs::path& p) {
         fs::create_directory(p);
         WriteBytes(p / "inside", "kept");
     }},
};

TEST(SqliteStoredSettings, AnUnusableFileIsMovedAsideKeptAndReplacedByAnEmptyDatabase)
{
    for (const auto& unusable : unusableFiles)
    {
        SCOPED_TRACE(unusable.name);
        StageTests::TempDir dir;
        const fs::path path = dir / "settings.db";
        unusable.make(path);
        // Both facts are recorded before the store opens, since afterwards the path holds the
        // replacement database.
        const bool wasFolder = fs::is_directory(path);
        const std::string original = wasFolder ? "" : ReadBytes(path);

        // The capture has to exist before the constructor runs, because the move is logged there.
        LogCapture log;
        {
            SqliteStoredSettings settings(path);
            EXPECT_TRUE(settings.IsPersistent());
            ASSERT_FALSE(settings.MovedAsideTo().empty());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
            EXPECT_EQ(log.Count("Stored settings at \"" + path.string() + "\" are unusable ("), 1u)
                << log.Lines()[0].text;
            EXPECT_EQ(log.Count("moved to \"" + settings.MovedAsideTo().string() + "\""), 1u);
            EXPECT_EQ(settings.MovedAsideTo().parent_path(), dir.Path());
            // The moved item must be the original itself. For files, comparing inside EXPECT_TRUE
            // keeps a mismatch from printing the whole binary content.
            if (wasFolder)
                EXPECT_EQ(ReadBytes(settings.MovedAsideTo() / "inside"), "kept");
            else
                EXPECT_TRUE(ReadBytes(settings.MovedAsideTo()) == original) << "the file moved aside was changed";

            // Several cases had stored key1, so its absence shows that the replacement starts
            // empty and takes over no rows from the damaged file.
            EXPECT_FALSE(settings.HasKey("key1"));
            settings.SetInt("Coin", 3);
            settings.Flush();
        }
        // The replacement must open like an ordinary database: the value is there, nothing is
        // moved a second time and nothing is logged.
        LogCapture reopenLog;
        SqliteStoredSettings reopened(path);
        EXPECT_EQ(reopened.GetInt("Coin"), 3);
        EXPECT_TRUE(reopened.MovedAsideTo().empty());
        EXPECT_TRUE(reopenLog.Lines().empty());
    }
}

TEST(SqliteStoredSettings, ASecondUnusableFileDoesNotOverwriteTheFirstOneMovedAside)
{
    StageTests::TempDir dir;
    const fs::path path = dir / "settings.db";
    WriteBytes(path, std::string(4096, '1'));
    // The temporary store ends with this statement, so its new database is closed before the next
    // line removes it to make room for a second unusable file.
    const fs::path first = SqliteStoredSettings(path).MovedAsideTo();
    fs::remove(path);
    WriteBytes(path, std::string(4096, '2'));
    const fs::path second = SqliteStoredSettings(path).MovedAsideTo();
    ASSERT_NE(first, second);
    // The different fill characters show which file is which; reusing the first name would have
    // left only the '2' bytes.
    EXPECT_TRUE(ReadBytes(first) == std::string(4096, '1'));
    EXPECT_TRUE(ReadBytes(second) == std::string(4096, '2'));
}

TEST(SqliteStoredSettings, WithoutAnyDatabaseTheSettingsLiveInMemoryForTheRun)
{
    StageTests::TempDir dir;
    // A regular file takes the place of the parent folder, so no database can be opened or created
    // beneath it.
    WriteBytes(dir / "blocker", "a file where a folder should be");
    const fs::path path = dir / "blocker" / "settings.db";

    LogCapture log;
    SqliteStoredSettings settings(path);
    EXPECT_FALSE(settings.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error, "kept in memory for this run only"), 1u);
    settings.SetInt("Coin", 4);
    // In memory a flush still succeeds and clears the pending changes, although nothing outlives
    // the run. Callers that need to know must ask IsPersistent.
    settings.Flush();
    EXPECT_EQ(settings.GetInt("Coin"), 4);
    EXPECT_FALSE(settings.HasPendingWrites());
    EXPECT_EQ(ReadBytes(dir / "blocker"), "a file where a folder should be");
}

TEST(SqliteStoredSettings, AWholeFileThatCannotBeWrittenIsReadAndItsFlushesFail)
{
    StageTests::TempDir dir;
    const fs::path path = dir / "settings.db";
    {
        SqliteStoredSettings settings(path);
        settings.SetInt("Day", 6);
        settings.SetString("Inventorybag8", "{}");
        settings.Flush();
    }
    const std::string before = ReadBytes(path);
    // The folder is locked only after the first store has closed and the file's bytes have been
    // read. Where the lock has no effect the test is skipped, since the flush below would then
    // succeed.
    StageTests::Unwritable readOnly(dir.Path());
    if (!readOnly.Works()) GTEST_SKIP() << "this process can write into any folder";

    LogCapture log;
    SqliteStoredSettings settings(path);
    // The three answers differ on purpose: the settings come from a real file, that file cannot be
    // written, and so new changes are not durable. A readable file is also left in place, not
    // moved aside.
    EXPECT_TRUE(settings.IsPersistent());
    EXPECT_TRUE(settings.IsReadOnly());
    EXPECT_FALSE(settings.IsDurable());
    EXPECT_TRUE(settings.MovedAsideTo().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be written here"), 1u);
    EXPECT_EQ(settings.GetInt("Day"), 6);
    EXPECT_EQ(settings.GetString("Inventorybag8"), "{}");

    settings.SetInt("Day", 7);
    settings.Flush();
    // After the failed flush the store and the file disagree: reads give the pending 7, while the
    // file still holds 6 and is unchanged byte for byte.
    EXPECT_TRUE(settings.HasPendingWrites());
    EXPECT_EQ(log.Count(LogLevel::Error, "the changes stay pending"), 1u);
    EXPECT_EQ(settings.GetInt("Day"), 7);
    EXPECT_TRUE(ReadBytes(path) == before);
}

TEST(SqliteStoredSettings, AFailedCommitWritesNothingAndKeepsTheChangesPending)
{
    StageTests::TempDir dir;
    const fs::path path = dir / "settings.db";
    SqliteStoredSettings(path).Flush();
    // The trigger is saved in the database, so it also fires on the store's own connection. It
    // aborts the insert of one key only, which makes a commit fail although its other row is
    // acceptable.
    RawExec(path, "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'refused' "
                  "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    {
        SqliteStoredSettings settings(path);
        settings.SetInt("Coin", 1);
        settings.SetInt("refused", 2);
        LogCapture log;
        settings.Flush();
        EXPECT_EQ(log.Count(LogLevel::Error, "the changes stay pending"), 1u);
        EXPECT_TRUE(settings.HasPendingWrites());
        EXPECT_EQ(settings.GetInt("Coin"), 1);

        // Deleting the key drops the insert that the trigger refuses, so the retry carries only
        // Coin and goes through.
        settings.DeleteKey("refused");
        settings.Flush();
        EXPECT_FALSE(settings.HasPendingWrites());
    }
    EXPECT_EQ(RawRows(path, "SELECT key, value FROM settings"), std::vector<std::string>{"Coin|1"});
}

TEST(SqliteStoredSettings, TheFileNeedsNoJournalNextToItOnceClosed)
{
    StageTests::TempDir dir;
    {
        // The scope closes the store before the folder is listed. When the last connection to a
        // database in WAL mode closes, SQLite folds the log into the main file and removes the
        // extra files.
        SqliteStoredSettings settings(dir / "settings.db");
        settings.SetInt("Coin", 1);
        settings.Flush();
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"settings.db"});
    // WAL mode is recorded in the database file, so a separate connection reports it too.
    EXPECT_EQ(RawRows(dir / "settings.db", "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

} // namespace
