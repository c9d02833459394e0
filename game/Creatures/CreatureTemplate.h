// The creature kinds' templates. Their values are content ("Creatures/Creatures":
// content/Creatures/Creatures.json): the look, the collider size, the walking
// speed, the maximum health, the foods, how long a fed creature stays fed, the
// breeding delay and the growth time, what the ghost drops, the sounds. The
// templates "Mobs/<Kind>" (the creature) and "Mobs/Ghost<Kind>" (its death)
// are built from them by RegisterCreatureTemplates.
#pragma once

#include "game/World/ItemName.h"

#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Creatures
{

enum class CreatureRole
{
    Fish,
    Animal,
    Enemy
};

// One state of a creature's animation state machine: its clip's length, whether it loops, where
// the "ShootEvent" call lies in it (normalised time; < 0: none), whether its end is reported.
struct CreatureAnimationState
{
    std::string name;
    float length = 1.0f;
    bool loop = false;
    float shootEventAt = -1.0f;
    bool endRun = false;
};

struct CreatureTemplate
{
    World::ItemName kind = World::ItemName::unknown;
    CreatureRole role = CreatureRole::Animal;
    std::string look;
    glm::vec3 size{0.8f};
    float speed = 1.0f;
    float maxHealth = 10.0f;
    std::vector<World::ItemName> foods;
    float timeToBeHungry = 30.0f;
    float breedingDelay = 5.0f;
    float growthTime = 0.0f;
    // The kind of its young (unknown: it does not breed).
    World::ItemName young = World::ItemName::unknown;
    // What the young grows into (unknown: it does not grow).
    World::ItemName grownKind = World::ItemName::unknown;
    // What the ghost leaves (unknown: nothing).
    World::ItemName drop = World::ItemName::unknown;
    bool canFly = false;
    // The states of its animation (the first is where it starts); none: it has no animation.
    std::vector<CreatureAnimationState> animation;
    // A hostile creature's reach (it notices and chases), its attack distance and its cooldown.
    float rangeAttack = 8.0f, rangeShoot = 4.0f, timeToAttack = 1.0f;
    // Where its arrows leave, on the model (an archer: it carries a ShootAble).
    std::optional<glm::vec3> arrowFrom;
    std::vector<std::string> liveSounds;
    std::string deadSound, hitSound, arrowHitSound;
};

struct CreatureTemplates
{
    static constexpr std::string_view Resource = "Creatures/Creatures";
    std::map<World::ItemName, CreatureTemplate> kinds;

    // The templates in a text; nullopt (and a log line) when it is not a valid set.
    static std::optional<CreatureTemplates> Parse(std::string_view text);
    // The packaged templates (none, logged, when they cannot be read).
    static const CreatureTemplates& Get();
    const CreatureTemplate* Find(World::ItemName kind) const;
};

// Registers "Mobs/<Kind>" and "Mobs/Ghost<Kind>" for every kind (once).
void RegisterCreatureTemplates(const CreatureTemplates& templates);

} // namespace Creatures
