// Any bytes where the settings database should be: opening never crashes,
// reads give values or defaults, and the store stays usable.
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/SqliteStoredSettings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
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
        char tmpl[] = "/tmp/voxmire-fuzz-settings-XXXXXX";
        return fs::path(mkdtemp(tmpl));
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
        settings.SetInt("Coin", 5);
        settings.Flush();
        if (settings.GetInt("Coin", 0) != 5) __builtin_trap();
    }
    Stage::Log::Clear();
    return 0;
}
