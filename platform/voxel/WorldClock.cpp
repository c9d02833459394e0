/*
 * Wraps the hour of day at 24 and calls onMorning as advancing time passes 5.
 */
#include "platform/voxel/WorldClock.h"

#include <cmath>

namespace Voxel
{

void WorldClock::SetTimeOfDay(float hours)
{
    if (!std::isfinite(hours)) return;
    hours = std::fmod(hours, 24.0f);
    // fmod keeps the sign, so -1 becomes 23.
    _time = hours < 0.0f ? hours + 24.0f : hours;
}

void WorldClock::Advance(float gameSeconds)
{
    const float advance = gameSeconds * _speed;
    if (!(advance > 0.0f)) return;
    // Called before _time moves, so the handler still finds the old hour.
    if (_time <= 5.0f && _time + advance > 5.0f && onMorning) onMorning();
    _time += advance;
    while (_time >= 24.0f) _time -= 24.0f;
}

} // namespace Voxel
