#include "game/Managers/SavePoints.h"

#include "game/Engine/Defines/PlayerPrefKey.h"
#include "game/Engine/Manager/ManagerIAP.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/PlayerPrefKeys.h"
#include "platform/stage/storage/IStoredSettings.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/StoredSettings.h"
#include "platform/voxel/World.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace Managers
{
namespace
{
using Engine::Manager::ServiceLocator;

std::optional<std::int64_t> ReadGeneration(Stage::IStoredSettings& settings, const std::string& key)
{
    const auto value = settings.GetValue(key);
    if (!value) return std::nullopt;
    if (const int* number = std::get_if<int>(&*value)) return *number;
    if (const std::string* text = std::get_if<std::string>(&*value))
    {
        std::int64_t g = 0;
        auto [ptr, err] = std::from_chars(text->data(), text->data() + text->size(), g);
        if (err == std::errc() && ptr == text->data() + text->size()) return g;
    }
    Stage::Log::Warning("Stored setting \"" + key + "\" does not hold a save point number; it is not matched");
    return std::nullopt;
}

std::string Describe(const std::optional<std::int64_t>& g) { return g ? std::to_string(*g) : std::string("none"); }
} // namespace

std::vector<std::int64_t> SavePoints::Held::List() const
{
    std::vector<std::int64_t> out;
    if (current) out.push_back(*current);
    if (previous && previous != current) out.push_back(*previous);
    return out;
}

SavePoints::SavePoints(std::filesystem::path worldSave, std::function<std::uint64_t()> moment)
    : _worldSave(std::move(worldSave)), _moment(std::move(moment))
{
}

std::vector<std::string> SavePoints::SavePointKeys(Stage::IStoredSettings& settings, const std::string& prefix)
{
    std::vector<std::string> keys{PlayerPrefKeys::Session, PlayerPrefKeys::Rated,   PlayerPrefKeys::Coin,
                                  PlayerPrefKeys::GlobalId, PlayerPrefKeys::Day,    PlayerPrefKeys::Time,
                                  PlayerPrefKeys::AdIntersitital, PlayerPrefKeys::AdRewarded,
                                  PlayerPrefKeys::Health,   PlayerPrefKeys::Hunger,
                                  PlayerPrefKeys::DayTransitionDuration, PlayerPrefKeys::NightTransitionDuration,
                                  PlayerPrefKeys::HomeX,    PlayerPrefKeys::HomeY,  PlayerPrefKeys::HomeZ,
                                  Engine::Manager::ManagerInventory::KEY_TOTAL_DATA_ITEMS,
                                  // The purchases the coins of a point hold: going back to a point
                                  // takes back its credits too, so a purchase the store still
                                  // holds is credited again.
                                  Engine::Manager::ManagerIAP::CreditedKey};
    // Every bag the point's list names (the list itself is one of the keys above).
    const auto list = settings.GetValue(prefix + Engine::Manager::ManagerInventory::KEY_TOTAL_DATA_ITEMS);
    if (const std::string* text = list ? std::get_if<std::string>(&*list) : nullptr)
    {
        std::set<std::string> seen;
        std::size_t start = 0;
        while (start < text->size())
        {
            const std::size_t end = std::min(text->find(';', start), text->size());
            const std::string id = text->substr(start, end - start);
            if (!id.empty() && seen.insert(id).second) keys.push_back(Engine::Defines::PlayerPrefKey::Inventory + id);
            start = end + 1;
        }
    }
    return keys;
}

SavePoints::Values SavePoints::Snapshot(Stage::IStoredSettings& settings, const std::string& prefix)
{
    Values values;
    for (const auto& key : SavePointKeys(settings, prefix))
        if (auto value = settings.GetValue(prefix + key)) values.emplace(key, std::move(*value));
    return values;
}

void SavePoints::WriteValues(Stage::IStoredSettings& settings, const std::string& prefix, const Values& values,
                             const Values& replaced)
{
    for (const auto& [key, value] : values)
    {
        // A row that cannot be read back cannot be copied either; it stays as it is.
        if (std::holds_alternative<Stage::UnreadableValue>(value)) continue;
        settings.SetValue(prefix + key, value);
    }
    for (const auto& [key, value] : replaced)
        if (!values.count(key)) settings.DeleteKey(prefix + key);
}

void SavePoints::Recover()
{
    auto& settings = Stage::StoredSettings::Shared();
    _settings.current = ReadGeneration(settings, GenerationKey);
    _currentValues = Snapshot(settings, "");
    // Saves written before save points were numbered hold point 0.
    if (!_settings.current && !_currentValues.empty()) _settings.current = 0;
    _settings.previous = ReadGeneration(settings, std::string(PreviousPrefix) + GenerationKey);
    _previousValues = Snapshot(settings, PreviousPrefix);
    _memory = _settings.current;

    const Voxel::WorldSaveInfo info = Voxel::WorldSave::Inspect(_worldSave.string());
    _world = {};
    if (info.current) _world.current = info.current->generation;
    if (info.previous) _world.previous = info.previous->generation;
    for (const auto& g : {_settings.current, _settings.previous, _world.current, _world.previous})
        if (g) _highest = std::max(_highest, *g);

    // The settings' newest point is one the world save never committed, and the world save
    // holds the one before it: the game goes on from that one.
    if (info.state == Voxel::WorldSaveState::Readable && _settings.current && !_world.Holds(*_settings.current) &&
        _settings.previous && _world.Holds(*_settings.previous))
    {
        Stage::Log::Warning("Save point " + std::to_string(*_settings.current) +
                            " was not completed by the world save; the game goes on from save point " +
                            std::to_string(*_settings.previous));
        WriteValues(settings, "", _previousValues, _currentValues);
        settings.SetString(GenerationKey, std::to_string(*_settings.previous));
        // Until the next save the restored values are pending; the committed current point is
        // an orphan no store will ever complete, so the restored point stands for it.
        _settings.current = _settings.previous;
        _currentValues = _previousValues;
        _memory = _settings.current;
    }
}

std::int64_t SavePoints::MomentGeneration(const Held& store)
{
    // Nothing is played on the home screen: the state in memory is the point it came from.
    const bool playing = ServiceLocator::ServiceAvailable<Voxel::World>();
    if (!playing && _memory) return *_memory;
    const std::uint64_t frame = _moment ? _moment() : 0;
    // A save point is one moment of both stores: the first save of each store in a frame. A store that
    // saves again in the same frame starts the next point, or two different states would share a number.
    if (_momentFrame != frame || store.current == _momentGeneration)
    {
        _momentFrame = frame;
        _momentGeneration = ++_highest;
    }
    return _momentGeneration;
}

void SavePoints::Fail(std::string error, bool log)
{
    if (log) Stage::Log::Error(error);
    if (_report.ok) _report.error = error;
    else _report.error += "; " + error;
    _report.ok = false;
}

bool SavePoints::SaveSettings(const std::function<void()>& write)
{
    auto& settings = Stage::StoredSettings::Shared();
    const std::int64_t generation = MomentGeneration(_settings);
    // The previous point the settings keep: the current one once the world holds it too.
    const bool promote = _settings.current && *_settings.current != generation && _world.Holds(*_settings.current);
    const std::optional<std::int64_t> previous = promote ? _settings.current : _settings.previous;
    const Values& previousValues = promote ? _currentValues : _previousValues;
    {
        Stage::SettingsBatch batch(settings);
        WriteValues(settings, PreviousPrefix, previousValues, _previousValues);
        const std::string previousKey = std::string(PreviousPrefix) + GenerationKey;
        if (previous)
            settings.SetString(previousKey, std::to_string(*previous));
        else
            settings.DeleteKey(previousKey);
        settings.SetString(GenerationKey, std::to_string(generation));
        write();
        settings.Flush();
    }
    if (settings.HasPendingWrites() || !settings.IsDurable())
    {
        Fail("the bags and player data of save point " + std::to_string(generation) +
             " could not be written; they stay pending for the next save", true);
        return false;
    }
    if (promote) _previousValues = _currentValues;
    _settings.previous = previous;
    _settings.current = generation;
    _currentValues = Snapshot(settings, "");
    _memory = generation;
    _highest = std::max(_highest, generation);
    return true;
}

bool SavePoints::SaveWorld(Voxel::World& world)
{
    Voxel::WorldSaveOptions options;
    options.generation = MomentGeneration(_world);
    options.keepIfHeld = _settings.List();
    const Voxel::WorldSaveResult result = Voxel::WorldSave::Save(world, _worldSave.string(), options);
    if (!result.movedTo.empty()) _world = {};
    if (!result.ok)
    {
        // The world save logged why; the modified chunks stay in memory for the next save.
        Fail(result.error, false);
        return false;
    }
    _world.current = result.after.current ? std::optional(result.after.current->generation) : std::nullopt;
    _world.previous = result.after.previous ? std::optional(result.after.previous->generation) : std::nullopt;
    return true;
}

ContinuePlan SavePoints::PlanContinue()
{
    ContinuePlan plan;
    _continuing.reset();
    if (!_memory)
    {
        plan.refusal = "There is no saved game to continue; start a new game.";
        return plan;
    }
    auto saved = std::make_shared<Voxel::SavedWorld>();
    const Voxel::WorldSaveResult read = Voxel::WorldSave::Read(_worldSave.string(), *_memory, *saved);
    if (!read.ok)
    {
        switch (read.state)
        {
        case Voxel::WorldSaveState::Missing:
            plan.refusal = "There is no saved world to continue; start a new game.";
            break;
        case Voxel::WorldSaveState::Unusable:
            _world = {};
            plan.refusal = "The saved world could not be read (" + read.error + ")" +
                           (read.movedTo.empty() ? std::string() : "; it was moved to \"" + read.movedTo.string() + "\"") +
                           ". Start a new game; the stored bags and player data are kept until then.";
            break;
        default:
            plan.refusal = "The saved world cannot be continued (" + read.error +
                           "). Start a new game; the stored bags and player data are kept until then.";
            break;
        }
        Stage::Log::Warning("continue refused: " + plan.refusal + " [bags and player data: save point " +
                            Describe(_memory) + "; world save: " + Describe(_world.current) + ", previous " +
                            Describe(_world.previous) + "]");
        return plan;
    }
    if (!saved->point.seed)
    {
        plan.refusal = "The saved world names no seed to rebuild it from. Start a new game; the stored bags and "
                       "player data are kept until then.";
        Stage::Log::Warning("continue refused: " + plan.refusal);
        return plan;
    }
    plan.ok = true;
    plan.generation = saved->point.generation;
    plan.seed = *saved->point.seed;
    plan.world = std::move(saved);
    _continuing = plan;
    return plan;
}

std::shared_ptr<const Voxel::SavedWorld> SavePoints::TakeContinued()
{
    if (!_continuing) return nullptr;
    auto world = std::move(_continuing->world);
    _continuing.reset();
    return world;
}

} // namespace Managers
