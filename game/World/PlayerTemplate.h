// The player's template. Its values are content ("Player/Player":
// content/Player/Player.json): the maximum health and its invulnerability
// window, the maximum hunger, the period of its regular drop and the time an
// item takes to eat; where the body model's bones and attachment points sit
// and where the first-person arms hang under the head; the held models; the
// animation states of both models. The looks they name are described in
// content/Looks. BuildPlayer puts the player object together from it: the
// scene object with the character, the entity, Health, Hunger, the game's
// controller and the player object, the main camera and the aiming camera,
// the body (bones, armour points, a hand, a bow, its animator) and the arms
// (a hand, a bow, their animator). The templates the hands and the armour
// instantiate are registered here too.
//
// The hunger period: a full bar (20) drops by 2 every 240 s, so it lasts
// 2,400 s of play without breaking blocks, two day-night cycles of the world
// clock (0.02 hours per second: 1,200 s a day).
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Stage
{
struct AnimatorController;
class GameObject;
class Scene;
} // namespace Stage

namespace Voxel
{
class ItemCatalogue;
}

namespace World
{

class GameWorld;

struct PlayerTemplate
{
    struct Point
    {
        std::string name;
        std::string parent; // empty: the model itself
        glm::vec3 at{0.0f}; // in the model's space
    };
    struct Model
    {
        std::string look;
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f}; // degrees
        // The size of an item held in this model's hand.
        float heldScale = 1.0f;
        std::vector<Point> points;
    };

    float maxHealth = 20;
    float timeOfImmortal = 3;
    float maxHunger = 20;
    float timeToTakeHunger = 240;
    float timeEatingGiveHunger = 1.5f;
    Model body;
    Model arms;
    std::string cubeTemplate = "Hands/Cube";
    std::string cubeLook = "hand_cube";
    float cubeScale = 0.25f;
    std::string bareHandTemplate = "Hands/BareHand";
    std::string bareHandLook = "arm";
    std::string bowLook = "item:bow";
    // Both models' state machine: one layer per channel, each value a state reached by its trigger.
    std::shared_ptr<const Stage::AnimatorController> animation;

    // From its JSON text; none (with a log line saying what is wrong) when it is not a usable template.
    static std::optional<PlayerTemplate> Parse(std::string_view text);
    // The packaged template, or the built-in one (with an error line) when the content is damaged.
    static const PlayerTemplate& Get();
};

// Registers what the hands and the body instantiate: the cube, the bare hand, every item's held
// models, the worn armour's models. Templates already registered are kept.
void RegisterPlayerTemplates(const Voxel::ItemCatalogue& catalogue, const PlayerTemplate& player);

// The player object in the scene, for the world; active and started on the next frame.
Stage::GameObject* BuildPlayer(Stage::Scene& scene, GameWorld& world, const PlayerTemplate& player);

} // namespace World
