// The part every stored-settings backend shares: the current values in
// memory, the set of keys changed since the last commit, typed reads with
// defaults and the batch counting. A backend loads what it has stored and
// implements Commit(), which must write the changes in one transaction.
#pragma once

#include "platform/stage/storage/IStoredSettings.h"
#include "platform/stage/storage/StoredValue.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Stage
{

// What one commit writes: optionally everything deleted first, then each
// changed key with its new value (nullptr: the key is deleted).
struct SettingsChanges
{
    bool deleteAll = false;
    std::vector<std::pair<std::string_view, const StoredValue*>> writes;
};

class CachedStoredSettings : public IStoredSettings
{
public:
    int GetInt(std::string_view key, int def = 0) final;
    float GetFloat(std::string_view key, float def = 0) final;
    std::string GetString(std::string_view key, std::string_view def = "") final;

    void SetInt(std::string_view key, int value) final;
    void SetFloat(std::string_view key, float value) final;
    void SetString(std::string_view key, std::string_view value) final;

    std::optional<StoredValue> GetValue(std::string_view key) final;
    void SetValue(std::string_view key, const StoredValue& value) final;

    bool HasKey(std::string_view key) final;
    void DeleteKey(std::string_view key) final;
    void DeleteAll() final;

    void Flush() final;
    void BeginBatch() final;
    void EndBatch() final;

    // True when some write has not been committed yet.
    bool HasPendingWrites() const final { return _deleteAll || !_dirty.empty(); }
    bool IsDurable() const override { return true; }
    int BatchDepth() const { return _batchDepth; }

protected:
    // Writes the changes in one transaction; false (after logging why) keeps them pending.
    virtual bool Commit(const SettingsChanges& changes) = 0;

    // Backends fill the cache with what they have stored (not pending).
    void LoadStored(std::string key, StoredValue value);
    // Forgets every value and every pending write.
    void ClearCache();

private:
    template <typename T>
    T Read(std::string_view key, T def, const char* kind);
    void Write(std::string_view key, StoredValue value);

    std::map<std::string, StoredValue, std::less<>> _values;
    std::set<std::string, std::less<>> _dirty;
    bool _deleteAll = false;
    int _batchDepth = 0;
    bool _flushDeferred = false;
};

} // namespace Stage
