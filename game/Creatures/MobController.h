// The scene's creatures: the registry of live creatures per kind, a pool of
// active and retired creature objects per kind with a cap per kind, culling of
// creatures that leave the visible chunks, and the night summons of hostile
// creatures around the player. Creatures enter through SummonMob and leave
// through death (their ghost, then the pool) or culling. It is also the
// player's way to the creatures (World::ICreatures). All draws come from one
// stream seeded by the world's seed, so a world of a seed brings the same
// creatures.
#pragma once

#include "game/World/ItemName.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/core/Random.h"

#include <glm/vec3.hpp>
#include <map>
#include <vector>

namespace Voxel
{
class World;
}

namespace Creatures
{

class Mob;

class MobController : public Stage::Component, public World::ICreatures
{
public:
    static constexpr int DefaultCap = 10;
    static constexpr float SummonRadius = 30.0f;

    float timeToSummonEnemies = 10.0f;
    int randSummon1 = 4;
    int randSummon2 = 6;
    float timeProcess = 0.0f;
    std::map<World::ItemName, std::vector<Mob*>> mobs;
    std::map<World::ItemName, int> maxPools;
    std::map<World::ItemName, std::vector<Mob*>> usedList;
    std::map<World::ItemName, std::vector<Mob*>> unusedList;

    MobController();

    // The scene's controller, or none.
    static MobController* Find();

    // SummonMob with its result: the creature, or none when the kind is at its cap or has no template.
    Mob* Summon(World::ItemName kind, const glm::vec3& position, bool limitMax);
    Mob* CreateMob(World::ItemName kind, const glm::vec3& position);
    void UnusedMob(Mob& mob);
    void AddMob(Mob& mob);
    void RemoveMob(Mob& mob);
    Mob* FindNearestMobInRange(const Mob& mob) const;
    bool CheckIsWithInVisible(const glm::vec3& position) const;
    int Cap(World::ItemName kind) const;
    // Drops every trace of a creature object that goes away for good.
    void Forget(Mob& mob);

    Stage::Random& Draws() { return _random; }
    Voxel::World* GetWorld() const;
    bool IsDay() const;

    // World::ICreatures
    bool IsMob(const Stage::GameObject& object) const override;
    bool IsAnimal(const Stage::GameObject& object) const override;
    bool CanBeFed(const Stage::GameObject& animal, World::ItemName food) const override;
    void FeedMe(Stage::GameObject& animal) override;
    void HitMe(Stage::GameObject& mob, const glm::vec3& direction, float velocity, float damage, bool byArrow) override;
    void SummonMob(World::ItemName kind, const glm::vec3& position, bool limitMax) override
    {
        Summon(kind, position, limitMax);
    }
    // A row of kind "Mobs/<Kind>": the creature made where it was saved; its map decides whether it
    // stays (Mob::OnLoadGame). Rows of other kinds, or of kinds without a template, are not creatures.
    Voxel::ISaveGameObject* CreateSavedMob(const Voxel::SavedObject& saved) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void InitMobList(World::ItemName kind);
    void Culling();
    void NightSummon(float deltaTime);

    Stage::Random _random;
    bool _seeded = false;
    bool _registered = false;
};

} // namespace Creatures
