// The save steps of the start-up object that reach managers of other parts
// of the game (the bags), kept in one place so the save order reads in one file.
#pragma once

namespace Managers
{

// Saves every bag when the bag manager is registered; nothing otherwise.
void SaveBagsIfRegistered();

} // namespace Managers
