// Where the user's data folder is, and the process-wide stored settings in it.
#include "platform/stage/storage/DataDir.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/MemoryStoredSettings.h"
#include "platform/stage/storage/SqliteStoredSettings.h"
#include "platform/stage/storage/StoredSettings.h"
#include "tests/stage/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <fstream>

namespace
{
using namespace Stage;
namespace fs = std::filesystem;

// Sets (or with nullopt unsets) an environment variable for the test's lifetime.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name)
    {
        // The old value is copied before the change, since setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is unset again, not set to an empty string, as the two can
    // mean different things to the code that reads it.
    ~ScopedEnv()
    {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

// The override and the shared settings store are process-wide, so each test has to leave them
// cleared for the next.
class DataDirTest : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the store is let go while dir still
    // exists. An empty path removes the override.
    void TearDown() override
    {
        DataDir::SetOverride({});
        StoredSettings::Reset();
    }
    StageTests::TempDir dir;
};

TEST_F(DataDirTest, TheFolderComesFromTheOverrideThenXdgThenHome)
{
    // For xdg and home, nullopt unsets the variable while an empty string sets it to nothing; the
    // table covers both.
    struct Case
    {
        const char* name;
        std::optional<std::string> overrideDir;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const std::string root = dir.Path().string();
    // Expected folders differ from case to case (home, home2, home3) because the loop requires
    // each to be missing before Path creates it.
    const Case cases[] = {
        {"override wins", root + "/chosen", root + "/xdg", root + "/home", root + "/chosen"},
        {"XDG data home", std::nullopt, root + "/xdg", root + "/home", root + "/xdg/voxmire"},
        {"home without XDG", std::nullopt, std::nullopt, root + "/home", root + "/home/.local/share/voxmire"},
        {"empty XDG ignored", std::nullopt, "", root + "/home2", root + "/home2/.local/share/voxmire"},
        {"relative XDG ignored", std::nullopt, "relative/xdg", root + "/home3", root + "/home3/.local/share/voxmire"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // A case without an override passes an empty path, which also clears the one left by the
        // case before.
        DataDir::SetOverride(c.overrideDir ? fs::path(*c.overrideDir) : fs::path());
        EXPECT_EQ(DataDir::Resolve(), fs::path(c.expected));
        EXPECT_FALSE(fs::exists(c.expected)) << "Resolve must not create the folder";
        // Resolve only works out the location; Path returns the same one and creates it, so the
        // order of these checks matters.
        EXPECT_EQ(DataDir::Path(), fs::path(c.expected));
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(DataDirTest, ARelativeOverrideIsTakenFromTheCurrentFolderWhenSet)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    DataDir::SetOverride("data");
    // The working folder is put back before resolving, so the result can only match if the
    // relative path was made absolute when it was set.
    fs::current_path(before);
    EXPECT_EQ(DataDir::Resolve(), dir / "data");
}

TEST_F(DataDirTest, ACreatedFolderIsTheUsersOnly)
{
    DataDir::SetOverride(dir / "a" / "b");
    ASSERT_TRUE(fs::is_directory(DataDir::Path()));
    // The mask leaves only the read, write and execute bits, which must be 0700: everything for
    // the owner, nothing for group and others.
    EXPECT_EQ(fs::status(dir / "a" / "b").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(DataDirTest, AFolderThatCannotBeMadeIsLoggedAndTheSettingsStillWork)
{
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    std::ofstream(dir / "file") << "x";
    DataDir::SetOverride(dir / "file" / "voxmire");
    // Capturing has to start before the first Shared call, because that is where both errors are
    // logged.
    LogCapture log;
    IStoredSettings& settings = StoredSettings::Shared();
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be created"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "kept in memory for this run only"), 1u);
    settings.SetInt("Coin", 2);
    settings.Flush();
    EXPECT_EQ(settings.GetInt("Coin"), 2);
}

TEST_F(DataDirTest, SharedOpensSettingsDbInTheDataFolderOnFirstUse)
{
    DataDir::SetOverride(dir / "data");
    EXPECT_FALSE(fs::exists(dir / "data"));
    IStoredSettings& settings = StoredSettings::Shared();
    EXPECT_EQ(&settings, &StoredSettings::Shared());
    settings.SetString("GlobalId", "41");
    settings.Flush();
    // Drops the shared store first, so the value below is read back from the file by a separate
    // store.
    StoredSettings::Reset();

    SqliteStoredSettings reopened(dir / "data" / "settings.db");
    EXPECT_EQ(reopened.GetString("GlobalId"), "41");
}

TEST_F(DataDirTest, AnInstalledStoreReplacesTheSharedOneUntilReset)
{
    DataDir::SetOverride(dir / "data");
    auto memory = std::make_unique<MemoryStoredSettings>();
    // Ownership moves to StoredSettings on Install; this plain pointer is only good until Reset.
    MemoryStoredSettings* installed = memory.get();
    StoredSettings::Install(std::move(memory));
    EXPECT_EQ(&StoredSettings::Shared(), installed);
    StoredSettings::Shared().SetInt("Coin", 1);
    StoredSettings::Shared().Flush();
    EXPECT_EQ(installed->CommitCount(), 1);
    // While an installed store is in use, neither the folder nor the database is created.
    EXPECT_FALSE(fs::exists(dir / "data"));

    StoredSettings::Reset();
    // After Reset the next Shared call opens the default store in the data folder, which has never
    // seen Coin.
    EXPECT_FALSE(StoredSettings::Shared().HasKey("Coin"));
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.db"));
}

} // namespace
