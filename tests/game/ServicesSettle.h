// Lets the services library's operations in flight end before a test's game
// goes: the ad networks' answers still on their way (the desktop's native half
// answers from workers) arrive and are handed on. The library's operations
// waiting for an answer that never comes would otherwise stay waiting for
// ever, and their memory with them.
#pragma once

#include "game/Voxmire/GameApp.h"
#include "platform/phone/NativeHost.h"

namespace GameTests
{

inline void LetServicesSettle(Voxmire::GameApp& game)
{
    auto native = std::dynamic_pointer_cast<Phone::NativeHost>(game.NativeHalf());
    if (!native) return;
    for (int i = 0; i < 600 && native->PendingReplies() > 0; ++i) game.Advance(0.1);
    game.Advance(0.1);
}

} // namespace GameTests
