/*
 * Serves settings from an in-memory map and collects changes until Flush passes them to Commit in
 * one go. A setter updates _values and notes the key in _dirty; a dirty key with no value stands
 * for a deletion. Reads never convert between kinds, and a mismatch logs a warning and gives the
 * default. Batches can be nested and hold back a flush until the outermost one ends.
 */
#include "platform/stage/storage/CachedStoredSettings.h"

#include "platform/stage/core/Log.h"

#include <cmath>

namespace Stage
{

const char* StoredKindName(const StoredValue& value)
{
    // The case numbers must follow the order of the alternatives in StoredValue.
    switch (value.index())
    {
    case 0: return "int";
    case 1: return "float";
    case 2: return "string";
    default: return "unreadable";
    }
}

namespace
{
std::string WithArticle(std::string_view kind)
{
    return (kind.front() == 'i' || kind.front() == 'u' ? "an " : "a ") + std::string(kind);
}
} // namespace

// The stored kind must match exactly: an int read as a float gives the default. A missing key
// gives the default without a warning.
template <typename T>
T CachedStoredSettings::Read(std::string_view key, T def, const char* kind)
{
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    if (const T* value = std::get_if<T>(&it->second)) return *value;

    std::string line = "Stored setting \"" + std::string(key) + "\" ";
    if (const auto* bad = std::get_if<UnreadableValue>(&it->second))
        line += "is unreadable (" + bad->reason + ")";
    else
        line += "holds " + WithArticle(StoredKindName(it->second)) + ", not " + WithArticle(kind);
    Log::Warning(line + "; the default is used");
    return def;
}

int CachedStoredSettings::GetInt(std::string_view key, int def) { return Read<int>(key, def, "int"); }

float CachedStoredSettings::GetFloat(std::string_view key, float def) { return Read<float>(key, def, "float"); }

std::string CachedStoredSettings::GetString(std::string_view key, std::string_view def)
{
    return Read<std::string>(key, std::string(def), "string");
}

// The comparison includes the kind, so replacing int 1 with float 1.0 counts as a change.
void CachedStoredSettings::Write(std::string_view key, StoredValue value)
{
    auto it = _values.find(key);
    if (it == _values.end())
        it = _values.emplace(std::string(key), std::move(value)).first;
    else if (it->second == value)
        return; // unchanged: nothing to commit
    else
        it->second = std::move(value);
    _dirty.emplace(key);
}

void CachedStoredSettings::SetInt(std::string_view key, int value) { Write(key, value); }

void CachedStoredSettings::SetFloat(std::string_view key, float value)
{
    // NaN is unequal even to itself, so Write would take every repeat of it for a change.
    if (std::isnan(value))
    {
        Log::Warning("Stored setting \"" + std::string(key) + "\" not set: NaN cannot be stored");
        return;
    }
    Write(key, value);
}

void CachedStoredSettings::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

std::optional<StoredValue> CachedStoredSettings::GetValue(std::string_view key)
{
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void CachedStoredSettings::SetValue(std::string_view key, const StoredValue& value)
{
    if (std::holds_alternative<UnreadableValue>(value))
    {
        Log::Warning("Stored setting \"" + std::string(key) + "\" not set: an unreadable value cannot be stored");
        return;
    }
    if (const float* real = std::get_if<float>(&value))
        SetFloat(key, *real); // refuses NaN as SetFloat does
    else
        Write(key, value);
}

bool CachedStoredSettings::HasKey(std::string_view key) { return _values.find(key) != _values.end(); }

void CachedStoredSettings::DeleteKey(std::string_view key)
{
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    // Dirty without an entry in _values is what Flush reports as a deletion.
    _dirty.emplace(key);
}

void CachedStoredSettings::DeleteAll()
{
    _values.clear();
    // Earlier single changes are covered by the wipe; keys written from now on are collected
    // afresh and go out along with the flag.
    _dirty.clear();
    _deleteAll = true;
}

void CachedStoredSettings::Flush()
{
    if (_batchDepth > 0)
    {
        // Only remembered here; EndBatch does the flush.
        _flushDeferred = true;
        return;
    }
    if (!HasPendingWrites()) return;

    SettingsChanges changes;
    changes.deleteAll = _deleteAll;
    changes.writes.reserve(_dirty.size());
    for (const auto& key : _dirty)
    {
        auto it = _values.find(key);
        // Null means delete. The other pointers lead into _values, so the map must not change
        // while Commit uses them.
        changes.writes.emplace_back(key, it == _values.end() ? nullptr : &it->second);
    }
    // A failed commit leaves the dirty keys and the flag in place, so the next Flush tries them
    // again.
    if (!Commit(changes)) return;
    _dirty.clear();
    _deleteAll = false;
}

void CachedStoredSettings::BeginBatch() { ++_batchDepth; }

void CachedStoredSettings::EndBatch()
{
    if (_batchDepth == 0)
    {
        Log::Warning("Stored settings: EndBatch without BeginBatch ignored");
        return;
    }
    // Only the outermost EndBatch flushes, and only if Flush was called during the batch.
    if (--_batchDepth > 0 || !_flushDeferred) return;
    _flushDeferred = false;
    Flush();
}

void CachedStoredSettings::LoadStored(std::string key, StoredValue value)
{
    // Does not mark the key dirty, so a loaded value is not written back.
    _values.insert_or_assign(std::move(key), std::move(value));
}

// Forgets pending changes as well as values; an open batch stays open.
void CachedStoredSettings::ClearCache()
{
    _values.clear();
    _dirty.clear();
    _deleteAll = false;
}

} // namespace Stage
