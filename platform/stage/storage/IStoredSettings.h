// The stored settings: a per-user key-value store of ints, floats and strings.
// Writes are kept in memory and reads see them at once; Flush() commits every
// pending write in one transaction, so a crash leaves the old or the new
// values, never a mix. A value keeps the kind it was written with: reading it
// as another kind gives the caller's default and one warning naming the key.
//
// A batch folds flushes together: while one is open (BeginBatch/EndBatch nest
// by counting), Flush() only notes that a flush was asked for, and the
// outermost EndBatch() commits them as one transaction. A save that flushes
// after every part it writes wraps itself in a batch.
//
// Used from the main thread only.
#pragma once

#include "platform/stage/storage/StoredValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace Stage
{

class IStoredSettings
{
public:
    virtual ~IStoredSettings() = default;

    virtual int GetInt(std::string_view key, int def = 0) = 0;
    virtual float GetFloat(std::string_view key, float def = 0) = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = "") = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    // A NaN is refused with a warning (it cannot be stored faithfully); the old value stays.
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // The value a key holds, of whichever kind (none when absent): for copying keys as they are.
    virtual std::optional<StoredValue> GetValue(std::string_view key) = 0;
    // Writes a value of whichever kind; an unreadable value cannot be written (a warning, no change).
    virtual void SetValue(std::string_view key, const StoredValue& value) = 0;

    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Commits the pending writes in one transaction (deferred while a batch is open).
    // A failed commit is logged and its writes stay pending for the next flush.
    virtual void Flush() = 0;

    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;

    // True while some write has not been committed (a failed flush keeps its writes pending).
    virtual bool HasPendingWrites() const = 0;
    // False when nothing written can outlive this run (no database could be had).
    virtual bool IsDurable() const = 0;
};

// Holds a batch open for its lifetime.
class SettingsBatch
{
public:
    explicit SettingsBatch(IStoredSettings& settings) : _settings(settings) { _settings.BeginBatch(); }
    ~SettingsBatch() { _settings.EndBatch(); }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

private:
    IStoredSettings& _settings;
};

} // namespace Stage
