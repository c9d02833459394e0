// Every creature of the world: fish, farm animals, their young and the two
// hostile kinds. A creature is an entity with a kind, health, sounds, hunger
// for breeding and a link to a partner. It takes blows (a knock-back arc
// unless the blow kills), accepts its foods, and dies through its ghost, which
// leaves the kind's drop; the creature itself goes back to the pool of its
// kind (MobController). Animals and hostile creatures are the two subclasses;
// hostile creatures die in daylight.
#pragma once

#include "game/Engine/Entities/Entity.h"
#include "game/World/ItemName.h"
#include "platform/voxel/ISaveGameObject.h"

#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

namespace Engine::Components
{
class Health;
}

namespace Stage
{
class ParticleSystem;
}

namespace Voxel
{
class World;
}

namespace Creatures
{

class Moveable;
class MobController;

// An active creature is one of the world save's objects, filed under its template's path
// ("Mobs/<Kind>"): its map holds "IsSaveThis" and, for a young one, its growth timer
// ("timeProcess"). Only creatures marked IsSaveThis come back from a save.
class Mob : public Engine::Entities::Entity, public Voxel::ISaveGameObject
{
public:
    // The world save files a creature under its template's path: this, then its kind.
    static constexpr const char* SavedKindPrefix = "Mobs/";
    // The name of the delayed call that ends a knock-back.
    static constexpr const char* ResetAfterBeatenTimer = "Mob.ResetAfterBeaten";
    // The name of the delayed call that makes a fed creature hungry again.
    static constexpr const char* ToHungryTimer = "Mob.ToHungry";

    World::ItemName mobType = World::ItemName::unknown;
    // The love hearts over a creature that breeds (none on the others).
    Stage::ParticleSystem* heart = nullptr;
    std::vector<World::ItemName> eatableItem;
    float timeToBeHungry = 30.0f;
    float rangeFood = 6.0f;
    float rangeWait = 2.0f;
    float rangeLove = 4.0f;
    std::vector<std::string> liveSounds;
    std::string deadSound;
    std::string HitSound;
    std::string arrowHitSound;
    Mob* lover = nullptr;
    bool Hungry = true;
    bool IsSaveThis = false;
    float liveSoundStep = 2.0f;
    float liveSoundProcess = 0.0f;

    // The hearts' particles live this long while they loop (a pair making its young), and after they stop.
    static constexpr float HeartLoopLifetime = 6.0f;
    static constexpr float HeartStopLifetime = 3.0f;

    // How often the hearts were shown, and the last sound asked for (what a window or a runner shows).
    int heartsShown = 0;
    std::string lastSound;

    bool FindingLover() const { return lover == nullptr && !Hungry; }
    bool ReadyToMakeCouple() const { return lover != nullptr && !Hungry; }

    void HitMe(const glm::vec3& direction, float velocity, float damage, bool hitByArrow);
    bool FeedMe();
    void ToHungry();
    // Ends a pairing on both sides before its young came: neither keeps walking to the other or waiting
    // by it, and a pending young is not made. Called when the fed period ends and when a creature retires.
    void LeavePartner();
    // Retired to its kind's pool: taken again, it comes back as a new creature of its kind (hungry, alone).
    void Retired();
    bool SetLover(Mob* mob);
    bool CheckItemCanBeAte(World::ItemName name) const;
    float GetDamage() const;
    void ShowHeart(bool loop);
    void StopHeart();

    bool Resurrect() override;
    bool Kill(bool trigger) override;

    // Voxel::ISaveGameObject
    std::string SaveKind() const override;
    glm::vec3 SavePosition() const override;
    void OnSaveGame(Voxel::SaveMap& data) override;
    void OnLoadGame(const Voxel::SaveMap& data) override;

    Moveable* GetMoveable() const { return _moveable; }
    Engine::Components::Health* GetHealth() const { return _health; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    // The per-frame ambient step (calls); Enemy adds the daylight rule.
    virtual void LiveStep(float deltaTime);
    void ResetAfterBeaten();
    // Plays the sound of that name through the audio manager: from the creature's place, or (global) heard
    // the same everywhere, as a death is.
    void PlaySound(const std::string& clip, bool global = false);

    Moveable* _moveable = nullptr;
    Engine::Components::Health* _health = nullptr;

private:
    void LeaveSave();
    Voxel::World* _savedIn = nullptr;
};

class Animal : public Mob
{
};

class Enemy : public Mob
{
protected:
    void LiveStep(float deltaTime) override;
};

} // namespace Creatures
