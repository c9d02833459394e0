// The base of every living or destructible game object: it owns the single
// "alive" flag of its scene object. Death does not destroy the object; the
// kind decides what happens next.
#pragma once

#include "platform/stage/scene/Component.h"

namespace Voxel
{
class World;
}

namespace Engine::Entities
{

class Entity : public Stage::Component
{
public:
    Voxel::World* env = nullptr;

    bool IsAlive() const { return _isAlive; }

    void Start() override;
    // Marks the entity dead; with trigger, fires the object's kill trigger. False when already dead.
    virtual bool Kill(bool trigger);
    // Brings the entity back; false when it is alive.
    virtual bool Resurrect();

    // Hooks for the world layer: how an entity finds the voxel world and makes its
    // materials follow the voxel light. Set once by the game's world code.
    static inline Voxel::World* (*findWorld)() = nullptr;
    static inline void (*ensureLightEffect)(Stage::GameObject&) = nullptr;

private:
    bool _isAlive = true;
};

} // namespace Engine::Entities
