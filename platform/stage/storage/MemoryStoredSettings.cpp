/*
 * Stands in for a database with a second map: Commit applies changes to it, and DiscardPending
 * refills the emptied cache from it.
 */
#include "platform/stage/storage/MemoryStoredSettings.h"

namespace Stage
{

bool MemoryStoredSettings::Commit(const SettingsChanges& changes)
{
    // Clearing comes first, so keys set after a DeleteAll survive the commit.
    if (changes.deleteAll) _committed.clear();
    for (const auto& [key, value] : changes.writes)
    {
        if (value == nullptr)
        {
            auto it = _committed.find(key);
            if (it != _committed.end()) _committed.erase(it);
        }
        else
        {
            _committed.insert_or_assign(std::string(key), *value);
        }
    }
    ++_commits;
    return true;
}

void MemoryStoredSettings::DiscardPending()
{
    ClearCache();
    for (const auto& [key, value] : _committed) LoadStored(key, value);
}

} // namespace Stage
