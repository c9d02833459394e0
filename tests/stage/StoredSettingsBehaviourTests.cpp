// What every stored-settings backend promises, run against the in-memory one
// and the SQLite one alike. "Restart" ends the process without a flush and
// starts again: only what was committed is still there.
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/MemoryStoredSettings.h"
#include "platform/stage/storage/SqliteStoredSettings.h"
#include "tests/stage/TempDir.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace
{
using namespace Stage;

// Runs one set of tests against two storage backends through their common CachedStoredSettings
// interface. Each backend struct hands out the settings, counts commits and simulates a restart,
// and the typed fixture creates a fresh one for each test. A typical test writes, flushes or
// leaves out the flush, calls Restart and reads what survived. Restart may destroy the old store,
// so the test must go on with the reference it returns.
struct MemoryBackend
{
    MemoryStoredSettings store;
    CachedStoredSettings& Settings() { return store; }
    int Commits() const { return store.CommitCount(); }
    CachedStoredSettings& Restart()
    {
        // The object itself survives here; dropping the pending changes leaves just what earlier
        // flushes committed.
        store.DiscardPending();
        return store;
    }
};

struct SqliteBackend
{
    // Declared before the store because members are built in order and destroyed in reverse: the
    // folder exists when the database opens and outlives it.
    StageTests::TempDir dir;
    std::unique_ptr<SqliteStoredSettings> store = std::make_unique<SqliteStoredSettings>(dir / "settings.db");
    CachedStoredSettings& Settings() { return *store; }
    int Commits() const { return store->CommitCount(); }
    // Invalidates references from Settings() or an earlier Restart. The old store is closed first,
    // since assigning directly would open the new one on the same file while the old one was still
    // alive. Tests that compare Commits() do so before any restart.
    CachedStoredSettings& Restart()
    {
        store.reset();
        store = std::make_unique<SqliteStoredSettings>(dir / "settings.db");
        return *store;
    }
};

template <typename Backend>
class StoredSettingsBehaviour : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so no settings carry over from one to
    // the next. The tests reach this member through this-> because the base class depends on the
    // template parameter.
    Backend backend;
};

// A key of one letter and a number ("i0", "f3"). Built by appending: GCC 12 at -O3 warns falsely
// (-Wrestrict) on "i" + std::to_string(i).
std::string Key(char kind, std::size_t i)
{
    std::string key(1, kind);
    key += std::to_string(i);
    return key;
}

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Each TYPED_TEST below is compiled and run once for each type in the list.
TYPED_TEST_SUITE(StoredSettingsBehaviour, Backends);

TYPED_TEST(StoredSettingsBehaviour, EveryKindRoundTripsExactlyThroughAFlush)
{
    // The explicit length keeps the zero byte and the b after it; without it the string would end
    // at "a".
    const std::string embeddedNul("a\0b", 3);
    const std::string big(1 << 20, 'x');
    auto& settings = this->backend.Settings();
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    // Covers the edges of the type: a value with no exact binary form, negative zero, the largest
    // and smallest magnitudes including a denormal, and infinity.
    const float floats[] = {0.1f, -0.0f, FLT_MAX, -FLT_MIN, FLT_TRUE_MIN, std::numeric_limits<float>::infinity()};
    const std::string strings[] = {"", "plain", "Grüße, 世界 🌍", embeddedNul, big, "{\"json\":[1,2]}"};
    for (std::size_t i = 0; i < std::size(ints); ++i) settings.SetInt(Key('i', i), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) settings.SetFloat(Key('f', i), floats[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) settings.SetString(Key('s', i), strings[i]);
    settings.Flush();

    auto& reopened = this->backend.Restart();
    // Opened after the restart, so it shows that reading all these values back logs nothing.
    LogCapture log;
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(reopened.GetInt(Key('i', i), 7), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i)
    {
        const float read = reopened.GetFloat(Key('f', i), 7);
        EXPECT_EQ(read, floats[i]) << i;
        // Negative zero compares equal to zero, so the sign has to be checked separately.
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
    }
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(reopened.GetString(Key('s', i), "?"), strings[i]) << i;
    EXPECT_TRUE(log.Lines().empty());
}

TYPED_TEST(StoredSettingsBehaviour, MissingKeysReadAsTheCallersDefaultSilently)
{
    auto& settings = this->backend.Settings();
    // A missing key is an ordinary case and must stay silent, unlike a key of the wrong kind,
    // which logs a warning.
    LogCapture log;
    EXPECT_EQ(settings.GetInt("Coin"), 0);
    EXPECT_EQ(settings.GetInt("Coin", 50), 50);
    EXPECT_EQ(settings.GetFloat("audioVolume"), 0.0f);
    EXPECT_EQ(settings.GetFloat("audioVolume", 0.75f), 0.75f);
    EXPECT_EQ(settings.GetString("Inventory0"), "");
    EXPECT_EQ(settings.GetString("Inventory0", "none"), "none");
    EXPECT_FALSE(settings.HasKey("Coin"));
    EXPECT_TRUE(log.Lines().empty());
}

TYPED_TEST(StoredSettingsBehaviour, ReadingAnotherKindGivesTheDefaultAndOneWarningNamingTheKey)
{
    auto& settings = this->backend.Settings();
    settings.SetInt("Coin", 12);
    settings.SetFloat("musicVolume", 0.5f);
    settings.SetString("TotalDataItems", "hotbar;");
    settings.Flush();
    auto& reopened = this->backend.Restart();

    struct Case
    {
        const char* key;
        const char* asKind;
        const char* stored; // with its article, as the line says it
    };
    // Each of the three kinds is read as both of the others, which gives six cases.
    const Case cases[] = {
        {"Coin", "float", "an int"},           {"Coin", "string", "an int"},
        {"musicVolume", "int", "a float"},     {"musicVolume", "string", "a float"},
        {"TotalDataItems", "int", "a string"}, {"TotalDataItems", "float", "a string"},
    };
    for (const auto& c : cases)
    {
        // A fresh capture for each case shows that every wrong read warns again, not just the
        // first one for a key.
        LogCapture log;
        const std::string kind = c.asKind;
        if (kind == "int")
            EXPECT_EQ(reopened.GetInt(c.key, -3), -3) << c.key;
        else if (kind == "float")
            EXPECT_EQ(reopened.GetFloat(c.key, -3.5f), -3.5f) << c.key;
        else
            EXPECT_EQ(reopened.GetString(c.key, "dflt"), "dflt") << c.key;
        ASSERT_EQ(log.Lines().size(), 1u) << c.key << " as " << kind;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        // Compares the whole line, for example: Stored setting "Coin" holds an int, not a float;
        // the default is used. The article depends on the kind, "an" for int and "a" for the
        // others.
        EXPECT_EQ(log.Lines()[0].text,
                  "Stored setting \"" + std::string(c.key) + "\" holds " + c.stored + ", not " +
                      (kind == "int" ? "an " : "a ") + kind + "; the default is used");
    }
    // The value itself is untouched.
    EXPECT_EQ(reopened.GetInt("Coin"), 12);
    EXPECT_EQ(reopened.GetString("TotalDataItems"), "hotbar;");
}

TYPED_TEST(StoredSettingsBehaviour, WritesReadBackAtOnceButOnlyAFlushMakesThemLast)
{
    auto& settings = this->backend.Settings();
    settings.SetInt("Day", 3);
    settings.Flush();
    settings.SetInt("Day", 4);
    settings.SetString("homeX", "pending");
    // Deleting a key and setting it again before a flush must leave the last write in force, so
    // Day reads as 5.
    settings.DeleteKey("Day");
    settings.SetInt("Day", 5);
    EXPECT_EQ(settings.GetInt("Day"), 5);
    EXPECT_EQ(settings.GetString("homeX"), "pending");
    EXPECT_TRUE(settings.HasPendingWrites());

    auto& restarted = this->backend.Restart();
    // The restart drops 4, the deletion and 5 together and returns to the flushed 3.
    EXPECT_EQ(restarted.GetInt("Day"), 3);
    EXPECT_FALSE(restarted.HasKey("homeX"));
    EXPECT_FALSE(restarted.HasPendingWrites());
}

TYPED_TEST(StoredSettingsBehaviour, DeletionsLastOnlyOnceFlushed)
{
    auto& settings = this->backend.Settings();
    settings.SetInt("a", 1);
    settings.SetInt("b", 2);
    settings.SetInt("c", 3);
    settings.Flush();

    settings.DeleteKey("a");
    EXPECT_FALSE(settings.HasKey("a"));
    // The deletion was never flushed, so the key comes back with its old value.
    auto& unflushed = this->backend.Restart();
    EXPECT_EQ(unflushed.GetInt("a"), 1);

    unflushed.DeleteKey("a");
    unflushed.Flush();
    auto& afterDelete = this->backend.Restart();
    EXPECT_FALSE(afterDelete.HasKey("a"));
    EXPECT_EQ(afterDelete.GetInt("b"), 2);

    // Order matters within one flush: the clear has to apply to the old rows and not to the c
    // written after it. Afterwards b is gone and c holds 30.
    afterDelete.DeleteAll();
    afterDelete.SetInt("c", 30); // written after the clear: kept
    EXPECT_FALSE(afterDelete.HasKey("b"));
    afterDelete.Flush();
    auto& afterClear = this->backend.Restart();
    EXPECT_FALSE(afterClear.HasKey("b"));
    EXPECT_EQ(afterClear.GetInt("c"), 30);
}

TYPED_TEST(StoredSettingsBehaviour, AFlushIsOneTransactionAndNothingToWriteIsNone)
{
    auto& settings = this->backend.Settings();
    // Commits are counted relative to this point, so the test does not depend on what opening the
    // store may have committed.
    const int before = this->backend.Commits();
    settings.Flush();
    EXPECT_EQ(this->backend.Commits(), before);

    for (int i = 0; i < 1000; ++i) settings.SetInt("key" + std::to_string(i), i);
    settings.Flush();
    EXPECT_EQ(this->backend.Commits(), before + 1);

    // Writing an equal value creates no change, so the flush that follows has nothing to commit.
    settings.SetInt("key5", 5); // the value it already has
    settings.Flush();
    EXPECT_EQ(this->backend.Commits(), before + 1);
}

TYPED_TEST(StoredSettingsBehaviour, FlushesInsideNestedBatchesBecomeOneTransactionAtTheOutermostEnd)
{
    auto& settings = this->backend.Settings();
    const int before = this->backend.Commits();
    {
        // The batch lasts as long as this object: while it is open, Flush only records that a
        // commit is wanted.
        SettingsBatch save(settings);
        settings.SetString("Inventory0", "[1]");
        settings.Flush();
        {
            SettingsBatch inner(settings);
            settings.SetString("Inventory1", "[2]");
            settings.Flush();
        }
        // The inner batch has ended, but the depth only went from 2 to 1, so its flush is still
        // held back.
        EXPECT_EQ(this->backend.Commits(), before);
        settings.SetInt("Coin", 9);
        settings.Flush();
        EXPECT_EQ(this->backend.Commits(), before);
        EXPECT_EQ(settings.BatchDepth(), 1);
    }
    // Three flushes were requested, one of them in the inner batch, and leaving the outer scope
    // turns them into a single commit.
    EXPECT_EQ(this->backend.Commits(), before + 1);
    EXPECT_FALSE(settings.HasPendingWrites());

    auto& restarted = this->backend.Restart();
    EXPECT_EQ(restarted.GetString("Inventory0"), "[1]");
    EXPECT_EQ(restarted.GetString("Inventory1"), "[2]");
    EXPECT_EQ(restarted.GetInt("Coin"), 9);
}

TYPED_TEST(StoredSettingsBehaviour, ABatchThatNeverEndsCommitsNothing)
{
    auto& settings = this->backend.Settings();
    // The batch is opened by hand and left open, so the flush stays deferred and the restart loses
    // the value, as if the process had died in the middle of a save.
    settings.BeginBatch();
    settings.SetInt("Coin", 9);
    settings.Flush();
    auto& restarted = this->backend.Restart();
    EXPECT_FALSE(restarted.HasKey("Coin"));
}

TYPED_TEST(StoredSettingsBehaviour, ABatchWithoutAFlushLeavesItsWritesPending)
{
    auto& settings = this->backend.Settings();
    const int before = this->backend.Commits();
    {
        SettingsBatch batch(settings);
        settings.SetInt("Coin", 9);
    }
    // The end of a batch commits only if a flush was asked for inside it. Here none was, so the
    // write waits for a later Flush.
    EXPECT_EQ(this->backend.Commits(), before);
    EXPECT_TRUE(settings.HasPendingWrites());
}

TYPED_TEST(StoredSettingsBehaviour, AnUnmatchedEndBatchIsLoggedAndDoesNotUnbalanceLaterBatches)
{
    auto& settings = this->backend.Settings();
    LogCapture log;
    settings.EndBatch();
    EXPECT_EQ(log.Count(LogLevel::Warning, "EndBatch without BeginBatch"), 1u);
    // The depth must stay at 0. If it fell to -1, the next BeginBatch would bring it back to 0 and
    // the flush inside that batch would commit at once.
    EXPECT_EQ(settings.BatchDepth(), 0);
    const int before = this->backend.Commits();
    settings.BeginBatch();
    settings.SetInt("Coin", 1);
    settings.Flush();
    EXPECT_EQ(this->backend.Commits(), before);
    settings.EndBatch();
    EXPECT_EQ(this->backend.Commits(), before + 1);
}

TYPED_TEST(StoredSettingsBehaviour, ANaNIsRefusedAndTheOldValueStays)
{
    auto& settings = this->backend.Settings();
    settings.SetFloat("audioVolume", 0.25f);
    LogCapture log;
    // The refused write must neither replace the earlier value nor remove it, and the warning
    // names the key.
    settings.SetFloat("audioVolume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"audioVolume\""), 1u);
    EXPECT_EQ(settings.GetFloat("audioVolume"), 0.25f);
}

TYPED_TEST(StoredSettingsBehaviour, AKeyCanChangeKind)
{
    auto& settings = this->backend.Settings();
    settings.SetInt("homeX", 4);
    settings.Flush();
    // The new value replaces the old one together with its kind; otherwise the float read after
    // the restart would give the default.
    settings.SetFloat("homeX", 4.5f);
    settings.Flush();
    auto& restarted = this->backend.Restart();
    EXPECT_EQ(restarted.GetFloat("homeX"), 4.5f);
}

TYPED_TEST(StoredSettingsBehaviour, AValueIsCopiedAsItIsWhateverItsKind)
{
    auto& settings = this->backend.Settings();
    settings.SetInt("Coin", -7);
    settings.SetFloat("Time", std::numeric_limits<float>::infinity());
    settings.SetString("Inventorybag8", "{\"slot\":8}");
    for (const char* key : {"Coin", "Time", "Inventorybag8"})
    {
        // GetValue returns the value along with its kind, so a caller can copy a setting without
        // knowing what it holds. For a missing key it returns an empty optional.
        const auto value = settings.GetValue(key);
        ASSERT_TRUE(value.has_value()) << key;
        settings.SetValue(std::string("Previous:") + key, *value);
    }
    EXPECT_FALSE(settings.GetValue("Nothing").has_value());
    {
        LogCapture log;
        // An unreadable value can come out of a read but cannot be written back. SetValue refuses
        // it with a warning, and it refuses NaN just as SetFloat does.
        settings.SetValue("Bad", UnreadableValue{"int row holds text"});
        EXPECT_EQ(log.Count(LogLevel::Warning, "an unreadable value cannot be stored"), 1u);
        settings.SetValue("Nan", std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(log.Count(LogLevel::Warning, "NaN cannot be stored"), 1u);
    }
    EXPECT_FALSE(settings.HasKey("Bad"));
    EXPECT_FALSE(settings.HasKey("Nan"));
    settings.Flush();
    // The refused writes leave nothing behind that would keep the store pending after the flush.
    EXPECT_FALSE(settings.HasPendingWrites());
    auto& restarted = this->backend.Restart();
    EXPECT_EQ(restarted.GetValue("Previous:Coin"), StoredValue(-7));
    EXPECT_EQ(restarted.GetValue("Previous:Time"), StoredValue(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(restarted.GetValue("Previous:Inventorybag8"), StoredValue(std::string("{\"slot\":8}")));
    // The in-memory backend has to answer true here as well, so the result alone does not prove
    // that a file exists.
    EXPECT_TRUE(restarted.IsDurable());
}

} // namespace
