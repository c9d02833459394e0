// The worn armour absorbing a blow before it reaches the player's health:
// the equipment bag's pieces in slot order (helmet, chest plate, leggings,
// boots), empty slots skipped, each taking the blow point for point from its
// durability; a piece worn out is removed. Neither the removal nor the wear
// raises an event.
#pragma once

namespace Engine::Manager
{
class Inventory;
}

namespace World
{

// Returns the damage left for health (never negative).
float AbsorbByArmor(Engine::Manager::Inventory& equipment, float damage);

} // namespace World
