// The automatic player's goals and the order it takes them up in: revive
// when dead, fight what attacks, eat when hungry, go home at nightfall, then
// work along the crafting chain (wood, planks, sticks, a crafting table, a
// wooden pickaxe, a door, a shelter, stone, a stone pickaxe and sword, a
// furnace, ore, ingots, an iron pickaxe, torches), cook and hunt for food,
// and when all of that is done go on mining and felling. One call of Step
// takes up the most pressing goal and works at it for a bounded time.
#pragma once

#include "app/bot/Actions.h"
#include "app/bot/Navigation.h"

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Voxmire::Bot
{

class Planner
{
public:
    Planner(Actions& actions, Summary& summary);

    // Chooses where home is: the flat ground nearest the start with room for a hut.
    void Start();
    // Takes up the most pressing goal and works at it for a while.
    void Step();
    // At the end of the play: the popups still open (the last dawn's reward) answered.
    void Finish();
    // What stops the game's time, and nothing else: the revival when dead, the popup on top answered.
    // True when it did one of them.
    bool Attend();

private:
    void Decide();
    // Moves home to the flat ground nearest the cell with room for the hut and its stations.
    void FindSite(const glm::ivec3& start);
    // Goals, in the order they are weighed.
    bool Revive();
    bool AnswerPopup();
    bool Defend();
    bool EatIfHungry();
    bool Shelter();
    bool Cook();
    bool BuildShelter();
    bool CraftNext();
    bool GatherWood();
    bool Mine(int wantedCobble);
    // Digs a passage to the ore and breaks it; false when it could not get there.
    bool DigTo(const glm::ivec3& ore);
    bool Hunt();
    bool PreyInSight() const; // an animal within the hunt's reach

    bool Planks(int wanted);
    bool PlaceStation(const std::string& item, const glm::ivec3& ground, std::optional<glm::vec3>& at);
    bool NearStation(const std::string& grid);
    bool CraftAt(const std::string& item, const std::string& prefer = {});
    std::string BuildingBlock() const;
    std::string Food() const;
    std::string Door() const;
    int Wood() const; // planks carried, with each log counted as the four planks it makes
    bool GoHome();
    void ClimbMine();
    bool AtHome() const;
    bool LeaveHome();
    bool ClimbOut();
    void Burrow();
    void ToggleDoor();
    void Take(const char* goal);

    Actions& _a;
    Summary& _summary;
    Navigation _walk;
    glm::ivec3 _home{0}; // the hut's centre cell, at foot level
    std::optional<glm::vec3> _table;
    std::optional<glm::vec3> _furnace;
    bool _shelter = false;
    bool _doorPlaced = false;
    // The shaft the night is spent in: where it was dug from and its foot.
    struct Burrowed
    {
        glm::ivec3 top;
        glm::ivec3 bottom;
    };
    std::optional<Burrowed> _burrow;
    // The mine: a staircase from beside the hut, then a level tunnel.
    int _mineDirection = 0;
    int _mineStep = 0;
    int _failures = 0;
};

} // namespace Voxmire::Bot
