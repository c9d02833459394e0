// Stored settings kept in memory, for tests and runs that must leave nothing
// behind. It keeps the same pending/committed split as the database: what
// was flushed is Committed(), what was not is lost by DiscardPending(), the
// way a crash would lose it.
#pragma once

#include "platform/stage/storage/CachedStoredSettings.h"

#include <map>
#include <string>

namespace Stage
{

class MemoryStoredSettings final : public CachedStoredSettings
{
public:
    // Transactions committed so far.
    int CommitCount() const { return _commits; }
    const std::map<std::string, StoredValue, std::less<>>& Committed() const { return _committed; }
    // Drops every pending write: the values read are the committed ones again.
    void DiscardPending();

protected:
    bool Commit(const SettingsChanges& changes) override;

private:
    std::map<std::string, StoredValue, std::less<>> _committed;
    int _commits = 0;
};

} // namespace Stage
