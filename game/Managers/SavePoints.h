// Save points across the game's two stores. The bags and the player data are
// committed to the stored settings by the pause and quit hooks; the world is
// committed to its own save file by the focus-loss hook. A kill between the
// two commits must not leave the bags of one moment beside the world of
// another (a mined block back in the world with its drop still in the bag).
//
// So every save carries the generation number of the save point it belongs
// to, written in both stores: the saves made at one moment of the game (one
// frame) share a generation, a later frame starts the next one. Each store
// keeps its previous save point until the other store has committed the same
// generation (the settings as copies of the keys under "Previous:", the world
// save in its own previous tables), and a continued game loads the newest
// generation both hold: at start-up, before the bags and the player data are
// read, the settings go back to their previous save point when the world save
// never committed the current one, and continue loads the world's copy of the
// same generation. A save made while no game is played (the home screen) is
// the save point the state in memory came from.
//
// Continue is refused, with a message for the player, when there is no world
// save, when it is unusable (it is moved aside, never deleted), or when it
// holds no save point of the stored bags and player data; the stored settings
// are then left as they are until a new game is saved. It never generates a
// world with another seed.
#pragma once

#include "platform/stage/storage/StoredValue.h"
#include "platform/voxel/WorldSave.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Stage
{
class IStoredSettings;
}

namespace Voxel
{
class World;
}

namespace Managers
{

// What continue loads: the save point's generation and seed and the world save as read.
struct ContinuePlan
{
    bool ok = false;
    std::string refusal; // why not, for the player
    std::int64_t generation = 0;
    std::uint64_t seed = 0;
    std::shared_ptr<const Voxel::SavedWorld> world;
};

// The outcome of the saves reported since BeginReport.
struct SaveReport
{
    bool ok = true;
    std::string error;
};

class SavePoints
{
public:
    static constexpr const char* GenerationKey = "SaveGeneration";
    static constexpr const char* PreviousPrefix = "Previous:";

    // moment gives the current frame number of the game.
    SavePoints(std::filesystem::path worldSave, std::function<std::uint64_t()> moment);

    // At start-up, before the bags and the player data are read from the stored settings.
    void Recover();

    // The pause and quit save: write() writes the bags and the player data; with the
    // generation they commit in one transaction. False (logged) when it was not committed.
    bool SaveSettings(const std::function<void()>& write);
    // The focus-loss save of the world. False (logged) when it was not committed.
    bool SaveWorld(Voxel::World& world);

    // Checks what continue would load, reading the world save in full; an unusable one is
    // moved aside. Nothing in the stored settings changes.
    ContinuePlan PlanContinue();
    // The world save of the plan that continue is loading (taken once), or none.
    std::shared_ptr<const Voxel::SavedWorld> TakeContinued();

    // The state in memory is a new game's, of no save point yet.
    void NewGame() { _memory.reset(); }

    void BeginReport() { _report = SaveReport{}; }
    const SaveReport& Report() const { return _report; }

    // The generations each store holds (current, previous), as committed.
    struct Held
    {
        std::optional<std::int64_t> current, previous;
        bool Holds(std::int64_t g) const { return current == g || previous == g; }
        std::vector<std::int64_t> List() const;
    };
    const Held& SettingsHeld() const { return _settings; }
    const Held& WorldHeld() const { return _world; }

    // The keys of the bags and the player data a save point holds in the stored settings.
    static std::vector<std::string> SavePointKeys(Stage::IStoredSettings& settings, const std::string& prefix);

private:
    // Values of a save point's keys by key (without the prefix); absent keys are left out.
    using Values = std::map<std::string, Stage::StoredValue, std::less<>>;
    static Values Snapshot(Stage::IStoredSettings& settings, const std::string& prefix);
    static void WriteValues(Stage::IStoredSettings& settings, const std::string& prefix, const Values& values,
                            const Values& replaced);
    // The generation a save of the store that holds `store` belongs to: the moment's, unless that store
    // has already committed the moment's generation (it saves again, and what it writes may have changed).
    std::int64_t MomentGeneration(const Held& store);
    void Fail(std::string error, bool log);

    std::filesystem::path _worldSave;
    std::function<std::uint64_t()> _moment;
    Held _settings;
    Held _world;
    // The committed values of the settings' current and previous save points.
    Values _currentValues, _previousValues;
    std::optional<std::int64_t> _memory; // the save point the bags and player data in memory came from
    std::int64_t _highest = 0;
    std::optional<std::uint64_t> _momentFrame;
    std::int64_t _momentGeneration = 0;
    std::optional<ContinuePlan> _continuing;
    SaveReport _report;
};

} // namespace Managers
