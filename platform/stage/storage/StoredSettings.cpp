/*
 * Holds the process's one store in a function-local static, created on first use and again after a
 * reset.
 */
#include "platform/stage/storage/StoredSettings.h"

#include "platform/stage/storage/DataDir.h"
#include "platform/stage/storage/SqliteStoredSettings.h"

namespace Stage
{
namespace
{
std::unique_ptr<IStoredSettings>& Current()
{
    static std::unique_ptr<IStoredSettings> current;
    return current;
}
} // namespace

IStoredSettings& StoredSettings::Shared()
{
    auto& current = Current();
    if (!current) current = std::make_unique<SqliteStoredSettings>(DataDir::Path() / "settings.db");
    return *current;
}

// Destroys the previous store, so references from earlier Shared() calls dangle; installing null
// acts like Reset().
void StoredSettings::Install(std::unique_ptr<IStoredSettings> settings) { Current() = std::move(settings); }

void StoredSettings::Reset() { Current().reset(); }

} // namespace Stage
