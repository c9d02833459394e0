// What the bag operations need of the player object: its hot-bar selection,
// a way to throw a stack in front of the camera, where it stands, and the
// pick-up sound. The player controller implements it and registers itself in
// the service registry (as IPlayer) for its own lifetime.
#pragma once

#include "game/World/InventoryItem.h"

#include <glm/vec3.hpp>

namespace World
{

class IPlayer
{
public:
    virtual ~IPlayer() = default;

    // The selected hot-bar slot, or -1 when none is.
    virtual int GetSelectedItemIndex() const = 0;
    virtual void SetSelectedItemIndex(int index) = 0;
    // Shows the current selection again (hands and hot-bar marker).
    virtual void ShowSelectedItem() = 0;
    // Throws the stack in front of the camera; false when the player controller is not there to throw it.
    virtual bool ThrowItem(const InventoryItem& item) = 0;
    // The position of the player's feet.
    virtual glm::vec3 GetPosition() const = 0;
    // The world's pick-up sound, through the audio manager.
    virtual void PlayPickupSound() = 0;
};

} // namespace World
