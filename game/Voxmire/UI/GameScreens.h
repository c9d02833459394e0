// The game's turning points wired to their screens: a counted day (the world's
// clock passing 05:00) shows the day-survived popup, then the day count
// rises and the new day's start goes to analytics; the player's popups (the
// continue popup after its death) open by class name through the table of
// popup kinds (World::IPopups, registered here).
#pragma once

namespace Voxmire::UI
{

// Sets the day counter's popup and analytics steps and registers the popups for the player (each game
// start does it again, in its fresh registry).
void InstallGameScreens();

} // namespace Voxmire::UI
