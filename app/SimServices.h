// The runner's commands of the game's services: staging the native ad
// networks (a profile of the desktop's native half) and the store, answering
// the store's purchase dialogue, buying a coin pack and watching an ad the way
// the shop and the popups will (until those screens exist), activating a
// booster, and the analytics events recorded since the last call.
#pragma once

#include "platform/stage/Json.h"

#include <optional>
#include <string>

namespace Voxmire
{
class GameApp;

// The result of a services command, or none when cmd is not one of them. A bad field gets
// {"ok": false, "error": …}.
std::optional<Stage::Json> DispatchServices(GameApp& game, const std::string& cmd, const Stage::Json& command);

} // namespace Voxmire
