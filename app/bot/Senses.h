// What the automatic player knows of its game: the runner's snapshot (`state`)
// read into plain fields (where it stands, its health, hunger, bags, the clock,
// the creatures), and read-only looks at the world's voxels around it. Nothing
// here changes the game.
#pragma once

#include "platform/stage/storage/Json.h"

#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Voxmire
{
class Sim;
}

namespace Voxmire::Bot
{

// One slot of a bag as the snapshot shows it.
struct Slot
{
    std::string item;
    float quantity = 0;
    float durability = 0;
};

struct Creature
{
    int number = 0; // its number in the snapshot's creature list
    std::string kind;
    glm::vec3 position{0.0f};
    float health = 0;
    bool hostile = false;
};

struct Senses
{
    glm::vec3 feet{0.0f};
    glm::vec3 home{0.0f};
    bool grounded = false;
    bool inWater = false;
    float health = 0;
    float maxHealth = 20;
    float hunger = 0;
    float maxHunger = 20;
    float timeOfDay = 0;
    bool isDay = true;
    int day = 1;
    int selected = -1;
    long long frame = 0;
    double gameTime = 0;
    double timeScale = 1;
    int chunks = 0;
    std::map<std::string, std::vector<Slot>> bags;
    std::vector<Creature> creatures;

    // Reads a `state` result.
    void Read(const Stage::Json& state);
    // How many of the item the hot bar and the backpack hold together.
    float Count(const std::string& item) const;
    // The first hot-bar (bag8) or backpack (bag16) slot holding the item: {bag, slot}, or none.
    std::optional<std::pair<std::string, int>> Find(const std::string& item) const;
    bool Dead() const { return health <= 0; }
    // Night as the creatures count it, with a margin before dusk so the player gets home in time.
    bool Evening() const { return timeOfDay >= 17.0f || timeOfDay < 5.0f; }
    glm::vec3 Eye() const { return feet + glm::vec3(0.0f, 1.6f, 0.0f); }
};

// Read-only looks at the world's cells.
class WorldView
{
public:
    explicit WorldView(Sim& sim) : _sim(sim) {}
    // The voxel type's name at a cell ("" for air or a cell not loaded).
    std::string TypeAt(const glm::ivec3& cell) const;
    bool Solid(const glm::ivec3& cell) const;
    bool Liquid(const glm::ivec3& cell) const;
    // The nearest cell within `radius` (horizontally) and [below, above] of the feet whose type passes `wanted`.
    std::optional<glm::ivec3> Nearest(const glm::vec3& feet, int radius, int below, int above,
                                      bool (*wanted)(const std::string&)) const;
    // The height of the highest solid cell of the column at or below `fromY` (none in `depth` cells).
    std::optional<int> Ground(int x, int z, int fromY, int depth = 24) const;

private:
    Sim& _sim;
};

glm::ivec3 CellOf(const glm::vec3& p);
bool IsLog(const std::string& type);
bool IsOre(const std::string& type);
// A cell the player may dig through: solid, not bedrock.
bool Diggable(const std::string& type);

} // namespace Voxmire::Bot
