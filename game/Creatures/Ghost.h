// A creature's death. Dropper is the kill trigger every creature carries: it
// puts the kind's ghost where the creature died and retires the creature to
// its pool. The ghost tips over to a random side (90 degrees over 0.5 s),
// waits 0.4 s, shows its smoke if it has one (the body hidden, for the
// smoke's duration), then leaves its drop one unit higher and goes away.
#pragma once

#include "game/Engine/Components/KillTrigger.h"
#include "platform/stage/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Voxel
{
struct ItemDefinition;
}

namespace Stage
{
class GameObject;
class Transform;
}

namespace Creatures
{

class Dropper : public Engine::Components::KillTrigger
{
public:
    // The ghost template ("Mobs/Ghost<Kind>").
    std::string ghostTemplate;
    void Trigger() override;
};

class Ghost : public Stage::Component
{
public:
    static constexpr float TipTime = 0.5f;
    static constexpr float WaitTime = 0.4f;

    Stage::GameObject* body = nullptr;
    const Voxel::ItemDefinition* dropItem = nullptr;
    // Seconds the smoke shows; 0 for a ghost without smoke.
    float smokeDuration = 0.0f;

    // Starts the death animation; side is -1 or +1.
    void PlayDeath(int side);
    bool Finished() const { return _finished; }

    void Update() override;

private:
    void Drop();

    bool _playing = false;
    bool _smoking = false;
    bool _finished = false;
    int _side = 1;
    float _time = 0.0f;
    glm::quat _start{1, 0, 0, 0};
};

// Turns a freshly placed object to face the player.
class CmpFaceToPlayer : public Stage::Component
{
public:
    static void FaceToPlayer(Stage::Transform& object, const Stage::Transform& player);
};

} // namespace Creatures
