// Any bytes where the settings database should be: opening never crashes,
// reads give values or defaults, and the store stays usable. The seeds are
// settings databases the game wrote (tests/fuzz/seeds/fuzz_stored_settings),
// so that mutations start inside SQLite's format rather than at its header.
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/SqliteStoredSettings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        // In memory where the system has it: every input commits, and a commit waits for the disk.
        std::string tmpl = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/voxmire-fuzz-settings-XXXXXX");
        return fs::path(mkdtemp(tmpl.data()));
    }();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path db = dir / "settings.db";
    {
        std::ofstream out(db, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        Stage::SqliteStoredSettings settings(db);
        (void)settings.GetInt("Coin", 1000);
        (void)settings.GetFloat("Time", 8);
        (void)settings.GetString("GlobalId", "");
        // Keys the game writes (the seeds are settings databases the game made).
        (void)settings.GetInt("Day", 0);
        (void)settings.GetFloat("homeX", 0);
        (void)settings.GetString("TotalDataItems", "");
        (void)settings.GetString("Inventorybag8", "");
        settings.SetInt("Coin", 5);
        settings.Flush();
        if (settings.GetInt("Coin", 0) != 5) __builtin_trap();
    }
    Stage::Log::Clear();
    return 0;
}
