// The automatic player (`voxmire sim --bot`): it starts a new game in the
// runner, plays it by itself through the runner's commands on the manual
// clock as fast as the machine steps it, for a number of days (dawns passed),
// and returns a summary of what it did: see docs/bot.md.
#pragma once

#include "platform/stage/storage/Json.h"

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace Voxmire::Bot
{

struct BotOptions
{
    int days = 1;
    std::uint64_t seed = 42;
    std::filesystem::path dataDir;
    // When the program's main began (for the first playable frame's time since then).
    std::chrono::steady_clock::time_point mainStarted = std::chrono::steady_clock::now();
};

// Plays the game and returns the summary (docs/bot.md lists its fields).
Stage::Json Play(const BotOptions& options);

} // namespace Voxmire::Bot
