// The process-wide stored settings. Shared() opens <data folder>/settings.db
// the first time it is asked for; Install() puts another store in its place
// (tests, the headless runner), Reset() closes it so the next Shared() opens
// the data folder's database again. Closing commits nothing: pending writes
// that were never flushed are dropped. Main thread only.
#pragma once

#include "platform/stage/storage/IStoredSettings.h"

#include <memory>

namespace Stage
{

class StoredSettings
{
public:
    static IStoredSettings& Shared();
    static void Install(std::unique_ptr<IStoredSettings> settings);
    static void Reset();
};

} // namespace Stage
