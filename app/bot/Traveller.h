// The travelling soak: a player who is carried far across the world
// (teleports within ±100,000 of the origin) and walks for an in-game hour at
// every stop, straight ahead, jumping and digging past what is in the way.
// The summary shows the chunks loaded and the resident memory at each stop, so
// that a world which keeps what it left behind shows up as growth.
#pragma once

#include "app/bot/Bot.h"

namespace Voxmire::Bot
{

// Plays `stops` stops of the travel and returns its summary (docs/bot.md).
Stage::Json Travel(const BotOptions& options, int stops);

} // namespace Voxmire::Bot
