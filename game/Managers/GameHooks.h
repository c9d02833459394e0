// What the player data reads from objects of the game scene while they exist.
// The voxel world and the player controller register these in the service
// registry for their own lifetime, so the data manager never holds a scene object.
#pragma once

#include <glm/vec3.hpp>

namespace Managers
{

class IWorldTimeSource
{
public:
    virtual ~IWorldTimeSource() = default;
    virtual float CurrentTimeOfDay() const = 0;
};

class IPlayerHomeSource
{
public:
    virtual ~IPlayerHomeSource() = default;
    virtual glm::vec3 CurrentHomePoint() const = 0;
};

} // namespace Managers
