// The game's turning points wired to their screens: a counted day (the world's
// clock passing 05:00) shows the day-survived popup, then the day count
// rises and the new day's start goes to analytics.
#pragma once

namespace Voxmire::UI
{

// Sets the day counter's popup and analytics steps (each game start sets them again).
void InstallGameScreens();

} // namespace Voxmire::UI
