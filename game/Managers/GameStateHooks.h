// The steps of a new game, a continued game and the state snapshot that
// belong to parts of the game beyond the foundation (bags, the voxel world).
// Each part fills its step here as it lands, so the game's sequence reads in
// one place.
#pragma once

#include "platform/stage/storage/Json.h"

namespace Stage
{
class Host;
}

namespace World
{
class GameSession;
}

namespace Managers
{

// Saves every bag when the bag manager is registered (the first save step on pause and quit).
void SaveBagsIfRegistered();
// The bag manager's preparation for a new game, when it is registered.
void PrepareBagsForNewGame();
// Steps the host until the session's voxel world reports it is initialised (nothing while there is no world).
void WaitForWorld(Stage::Host& host, const World::GameSession& session);
// Adds the bags, the session's player and world, the creatures and the popups to a state snapshot.
void AddToState(Stage::Json& state, const World::GameSession& session);

} // namespace Managers
