// The world's time of day in hours [0, 24). It is day from 05:00 to before
// 18:00. Each frame the game advances it by its game time; the day-passed
// hook runs before an advance that carries the clock past 05:00.
#pragma once

#include <functional>

namespace Voxel
{

class WorldClock
{
public:
    float TimeOfDay() const { return _time; }
    // A jump: counts no day.
    void SetTimeOfDay(float hours);
    float DayCycleSpeed() const { return _speed; }
    void SetDayCycleSpeed(float hoursPerSecond) { _speed = hoursPerSecond; }
    bool IsDay() const { return _time >= 5.0f && _time < 18.0f; }

    // Advances by gameSeconds * DayCycleSpeed hours, wrapping at 24.
    void Advance(float gameSeconds);

    // Called before an advance that takes the clock from at most 05:00 to past it.
    std::function<void()> onMorning;

private:
    float _time = 8.0f;
    float _speed = 0.02f;
};

} // namespace Voxel
