// What the managers reach of objects of the game scene while they exist: the
// player data reads the world's time and the player's home, the start-up
// object and a purchase write the world's save. The voxel world and the player
// controller register these in the service registry for their own lifetime, so
// no manager holds a scene object.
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

class IWorldSave
{
public:
    virtual ~IWorldSave() = default;
    // Writes the world's save; false when it could not be written.
    virtual bool Save() = 0;
};

class IPlayerHomeSource
{
public:
    virtual ~IPlayerHomeSource() = default;
    virtual glm::vec3 CurrentHomePoint() const = 0;
};

} // namespace Managers
