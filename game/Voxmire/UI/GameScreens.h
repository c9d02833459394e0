// The game's turning points wired to their screens: a counted day (the world's
// clock passing 05:00) shows the day-survived popup, then the day count
// rises and the new day's start goes to analytics; the services' message box
// (the "no ad available" message) is the game's confirm popup.
#pragma once

namespace Voxmire::UI
{

// Sets the day counter's popup and analytics steps and registers the message box (each game start does
// it again, in its fresh registry).
void InstallGameScreens();

} // namespace Voxmire::UI
