// The steps of a new game, a continued game and the state snapshot that
// belong to parts of the game beyond the foundation (bags, the voxel world).
// Each part fills its step here as it lands, so the game's sequence reads in
// one place.
#pragma once

#include "platform/stage/storage/Json.h"

#include <cstdint>

namespace Stage
{
class Host;
}

namespace Managers
{

// The seed of the world a new game generates.
inline std::uint64_t worldSeed = 0;

// Saves every bag when the bag manager is registered (the first save step on pause and quit).
void SaveBagsIfRegistered();
// The bag manager's preparation for a new game, when it is registered.
void PrepareBagsForNewGame();
// Steps the host until the voxel world reports it is initialised (nothing while there is no world).
void WaitForWorld(Stage::Host& host);
// Adds the bags, the player, the world, the creatures and the popups to a state snapshot.
void AddToState(Stage::Json& state);

} // namespace Managers
