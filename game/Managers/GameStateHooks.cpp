#include "game/Managers/GameStateHooks.h"

#include "platform/stage/Host.h"

namespace Managers
{

void SaveBagsIfRegistered() {}

void PrepareBagsForNewGame() {}

void WaitForWorld(Stage::Host& /*host*/) {}

void AddToState(Stage::Json& /*state*/) {}

} // namespace Managers
