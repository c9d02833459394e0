// The set of values the crash-safety test writes over and over: every key
// holds the same generation number, in each of the three kinds, so a reader
// can tell a complete set from a mix of two flushes.
#pragma once

#include "platform/stage/storage/IStoredSettings.h"

#include <optional>
#include <string>

namespace StageTests
{

constexpr int CrashSetKeys = 50;

inline std::string CrashSetKey(int i) { return "key_" + std::to_string(i); }

// Padded so that one set spans several database pages.
inline std::string CrashSetText(int generation) { return "generation " + std::to_string(generation) + std::string(180, '.'); }

inline void WriteCrashSet(Stage::IStoredSettings& settings, int generation)
{
    for (int i = 0; i < CrashSetKeys; ++i)
    {
        const std::string key = CrashSetKey(i);
        switch (i % 3)
        {
        case 0: settings.SetInt(key, generation); break;
        case 1: settings.SetFloat(key, static_cast<float>(generation)); break;
        default: settings.SetString(key, CrashSetText(generation)); break;
        }
    }
}

// The generation every key holds (0 when none was ever written), or nothing for a mix.
inline std::optional<int> ReadCrashSet(Stage::IStoredSettings& settings)
{
    if (!settings.HasKey(CrashSetKey(0)))
    {
        for (int i = 1; i < CrashSetKeys; ++i)
            if (settings.HasKey(CrashSetKey(i))) return std::nullopt;
        return 0;
    }
    const int generation = settings.GetInt(CrashSetKey(0), -1);
    for (int i = 1; i < CrashSetKeys; ++i)
    {
        const std::string key = CrashSetKey(i);
        const bool same = i % 3 == 0   ? settings.GetInt(key, -1) == generation
                          : i % 3 == 1 ? settings.GetFloat(key, -1) == static_cast<float>(generation)
                                       : settings.GetString(key) == CrashSetText(generation);
        if (!same) return std::nullopt;
    }
    return generation;
}

} // namespace StageTests
