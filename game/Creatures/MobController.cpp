/*
 * Keeps the creatures of each kind in three sets of lists: mobs holds those present in the world,
 * while usedList and unusedList split the pool into active and waiting objects. Summon takes a
 * waiting object or makes one from the kind's template, and UnusedMob sends it back. Each frame
 * LateUpdate retires creatures that are out of sight and then runs the night summons. The lists
 * hold plain pointers, so a creature being destroyed must pass through Forget. Calls from the
 * player arrive with a scene object, which is first resolved to its creature.
 */
#include "game/Creatures/MobController.h"

#include "game/Creatures/Mob.h"
#include "game/Creatures/Moveable.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/IPlayer.h"
#include "game/World/ItemLookup.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/ChunkCoord.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"
#include "platform/voxel/ISaveGameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Creatures
{
using Engine::Manager::ServiceLocator;
using World::ItemName;

MobController::MobController()
    : maxPools{{ItemName::Cod, 5},     {ItemName::Chicken, 15}, {ItemName::Pig, 10},
               {ItemName::Zombie, 10}, {ItemName::Skeleton, 10}}
{
}

MobController* MobController::Find()
{
    return ServiceLocator::ServiceAvailable<MobController>() ? ServiceLocator::GetService<MobController>() : nullptr;
}

void MobController::Awake()
{
    // Starts the timer full, so the first night frame summons at once instead of waiting a whole
    // interval.
    timeProcess = timeToSummonEnemies;
    if (!ServiceLocator::ServiceAvailable<MobController>())
    {
        ServiceLocator::AddService<MobController>(this);
        // Remembers who made the entry, so that a second controller going away does not remove the
        // first one's registration.
        _registered = true;
    }
    // The player's way to the creatures, unless the scene already has one.
    if (!ServiceLocator::ServiceAvailable<World::ICreatures>()) ServiceLocator::AddService<World::ICreatures>(this);
}

void MobController::OnDestroy()
{
    ServiceLocator::RemoveService<World::ICreatures>(this);
    if (_registered) ServiceLocator::RemoveService<MobController>(this);
    _registered = false;
    mobs.clear();
    usedList.clear();
    unusedList.clear();
}

Voxel::World* MobController::GetWorld() const
{
    return ServiceLocator::ServiceAvailable<Voxel::World>() ? ServiceLocator::GetService<Voxel::World>() : nullptr;
}

bool MobController::IsDay() const
{
    const auto* world = GetWorld();
    return world != nullptr && world->Clock().IsDay();
}

int MobController::Cap(ItemName kind) const
{
    const auto it = maxPools.find(kind);
    return it == maxPools.end() ? DefaultCap : it->second;
}

void MobController::InitMobList(ItemName kind)
{
    // try_emplace leaves an existing list as it is, so this can be called before each use.
    usedList.try_emplace(kind);
    unusedList.try_emplace(kind);
}

Mob* MobController::Summon(ItemName kind, const glm::vec3& position, bool limitMax)
{
    InitMobList(kind);
    // Both references stay good through the method, because inserting into a std::map does not
    // move its elements.
    auto& used = usedList[kind];
    auto& unused = unusedList[kind];
    // The cap counts active pooled creatures and binds only with limitMax: with ten zombies in use
    // a limited summon returns none, while an unlimited one still adds an eleventh.
    if (limitMax && static_cast<int>(used.size()) >= Cap(kind)) return nullptr;
    Mob* mob = nullptr;
    if (!unused.empty())
    {
        mob = unused.front();
        // Place and life are restored before the object becomes active, so OnEnable already finds
        // a living creature at its new position.
        mob->GetTransform().SetPosition(position);
        mob->Resurrect();
        mob->GetGameObject().SetActive(true);
    }
    else
        mob = CreateMob(kind, position);
    if (mob == nullptr) return nullptr;
    used.push_back(mob);
    // A reused creature was only read from the front of the waiting list, so it is taken out here.
    // For a new one this finds nothing.
    unused.erase(std::remove(unused.begin(), unused.end(), mob), unused.end());
    AddMob(*mob);
    return mob;
}

Mob* MobController::CreateMob(ItemName kind, const glm::vec3& position)
{
    const Voxel::ItemDefinition* definition = World::GetItemDefinition(kind);
    if (definition == nullptr || definition->prefab.empty() || !Stage::Templates::Has(definition->prefab)) return nullptr;
    Stage::GameObject* object = Stage::Templates::Instantiate(definition->prefab, GetGameObject().GetScene());
    if (object == nullptr) return nullptr;
    glm::vec3 at = position;
    // A fish starts one unit above the requested point: height 10 becomes 11.
    if (kind == ItemName::Cod) at.y += 1.0f;
    object->GetTransform().SetPosition(at);
    auto* marker = object->AddComponent<Voxel::WorldItem>();
    marker->definition = definition;
    marker->canPickOnApproach = false;
    marker->destroyable = true;
    marker->persistent = false;
    Mob* mob = object->GetComponent<Mob>();
    // A template without a creature component is of no use here, so its object is destroyed and
    // the caller gets null.
    if (mob == nullptr) Stage::GameObject::Destroy(object);
    return mob;
}

Voxel::ISaveGameObject* MobController::CreateSavedMob(const Voxel::SavedObject& saved)
{
    const std::string_view prefix = Mob::SavedKindPrefix;
    // The size test also rejects a row that holds the bare prefix with no kind after it.
    if (saved.kind.size() <= prefix.size() || saved.kind.compare(0, prefix.size(), prefix) != 0) return nullptr;
    const auto kind = World::ParseItemName(saved.kind.substr(prefix.size()));
    if (!kind)
    {
        Stage::Log::Warning("world save: \"" + saved.kind + "\" names no creature; the row is left out");
        return nullptr;
    }
    // NaN and infinity are refused before an object is made, since no cell or distance can be
    // worked out from them.
    if (!std::isfinite(saved.position.x) || !std::isfinite(saved.position.y) || !std::isfinite(saved.position.z))
    {
        Stage::Log::Warning("world save: a creature of kind \"" + saved.kind + "\" has no usable position");
        return nullptr;
    }
    Mob* mob = CreateMob(*kind, saved.position);
    if (mob == nullptr) return nullptr;
    // Where it stood (the fish's lift of a new creature is not taken twice).
    mob->GetTransform().SetPosition(saved.position);
    // The creature is in none of the lists yet. Mob::OnLoadGame either adds it to mobs or destroys
    // it.
    return mob;
}

void MobController::UnusedMob(Mob& mob)
{
    const ItemName kind = mob.mobType;
    InitMobList(kind);
    // Ends the pairing and the fed period first, so that no partner goes on walking towards a
    // pooled creature.
    mob.Retired();
    mob.GetGameObject().SetActive(false);
    auto& unused = unusedList[kind];
    // The search keeps a creature retired twice from standing in the pool twice, where two summons
    // could hand out the same object.
    if (std::find(unused.begin(), unused.end(), &mob) == unused.end()) unused.push_back(&mob);
    auto& used = usedList[kind];
    used.erase(std::remove(used.begin(), used.end(), &mob), used.end());
    RemoveMob(mob);
}

void MobController::AddMob(Mob& mob)
{
    auto& list = mobs[mob.mobType];
    // Both Summon and loading from a save add creatures here, so a duplicate is skipped.
    if (std::find(list.begin(), list.end(), &mob) == list.end()) list.push_back(&mob);
}

void MobController::RemoveMob(Mob& mob)
{
    const auto it = mobs.find(mob.mobType);
    if (it == mobs.end()) return;
    it->second.erase(std::remove(it->second.begin(), it->second.end(), &mob), it->second.end());
}

void MobController::Forget(Mob& mob)
{
    // Goes through the lists of all kinds, so the clean-up does not depend on mobType still
    // matching the list that holds the creature.
    for (auto* lists : {&mobs, &usedList, &unusedList})
        for (auto& [kind, list] : *lists) list.erase(std::remove(list.begin(), list.end(), &mob), list.end());
    for (auto& [kind, list] : mobs)
        for (Mob* other : list)
            if (other->lover == &mob) other->lover = nullptr;
}

Mob* MobController::FindNearestMobInRange(const Mob& mob) const
{
    const auto it = mobs.find(mob.mobType);
    if (it == mobs.end()) return nullptr;
    const glm::vec3 from = mob.GetTransform().Position();
    Mob* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Mob* other : it->second)
    {
        // A partner must be another living creature of the same kind that is fed and still single.
        if (other == nullptr || other == &mob || !other->IsAlive() || !other->FindingLover()) continue;
        const float d = glm::length(other->GetTransform().Position() - from);
        // Both tests are strict. With the default rangeLove of 4, candidates at 3 and 2 units give
        // the one at 2, and one at exactly 4 is out of range.
        if (d < mob.rangeLove && d < bestDistance)
        {
            best = other;
            bestDistance = d;
        }
    }
    return best;
}

bool MobController::CheckIsWithInVisible(const glm::vec3& position) const
{
    const auto* world = GetWorld();
    if (world == nullptr) return false;
    // Lowers the point by half a unit, so height 10 is looked up as 9.5 and a creature standing on
    // a block is judged by that block.
    const Voxel::ChunkCoord chunk = Voxel::ChunkOfCell(Voxel::WorldCell(position - glm::vec3(0.0f, 0.5f, 0.0f)));
    if (world->FindChunk(chunk) == nullptr) return false;
    const auto* player = World::FindPart<World::IPlayer>();
    // Without a player there is no centre to measure from, so a loaded chunk is enough.
    if (player == nullptr) return true;
    const Voxel::ChunkCoord centre = Voxel::ChunkOfCell(Voxel::WorldCell(player->GetPosition()));
    // The distance is counted in chunks and ignores height. With a visible distance of 4, an
    // offset of 3 and 3 gives 18 against 16 and is out of sight.
    const long long dx = chunk.x - centre.x, dz = chunk.z - centre.z;
    const long long r = world->VisibleDistance();
    return dx * dx + dz * dz <= r * r;
}

void MobController::Culling()
{
    // Collected first and retired afterwards, because UnusedMob erases from the lists being walked
    // and would invalidate the iterators.
    std::vector<Mob*> leaving;
    for (auto& [kind, list] : mobs)
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (*it != nullptr && !CheckIsWithInVisible((*it)->GetTransform().Position())) leaving.push_back(*it);
    for (Mob* mob : leaving) UnusedMob(*mob);
}

void MobController::NightSummon(float deltaTime)
{
    if (IsDay())
    {
        // Daylight keeps the timer full, so the first group comes as soon as night falls.
        timeProcess = timeToSummonEnemies;
        return;
    }
    timeProcess += deltaTime;
    if (timeProcess <= timeToSummonEnemies) return;
    // Reset before the player is looked up, so a missing player costs a whole interval rather than
    // a retry each frame.
    timeProcess = 0.0f;
    const auto* player = World::FindPart<World::IPlayer>();
    if (player == nullptr) return;
    const glm::vec3 centre = player->GetPosition();
    const int n = _random.Range(randSummon1, randSummon2);
    for (int i = 0; i < n; ++i)
    {
        // The offset varies in height as well as sideways, within 30 units of the player.
        const glm::vec3 point = centre + _random.InsideUnitSphere() * SummonRadius;
        const ItemName kind = _random.Range(0, 2) == 0 ? ItemName::Skeleton : ItemName::Zombie;
        // Each pass is only an attempt: once the drawn kind is at its cap, Summon returns none and
        // the group is smaller.
        Summon(kind, point, true);
    }
}

void MobController::LateUpdate()
{
    const auto* world = GetWorld();
    if (!_seeded && world != nullptr)
    {
        // Done once, as soon as a world exists. Seeding again would make the stream repeat its
        // earlier draws.
        _random = Stage::Random(world->Seed() ^ 0x6D6F6273ull);
        _seeded = true;
    }
    // Until the world around the player stands, a creature's chunk may simply not be made yet (a
    // creature of the save among them): nothing counts as out of sight.
    if (world != nullptr && !world->IsInitialised()) return;
    Culling();
    NightSummon(static_cast<float>(GetHost().GetTime().deltaTime));
}

namespace
{
Mob* MobOf(const Stage::GameObject& object)
{
    // The object itself comes first, then its parents, so a hit on a child part still reaches the
    // creature.
    if (auto* mob = object.GetComponent<Mob>()) return mob;
    return object.GetComponentInParent<Mob>();
}
} // namespace

bool MobController::IsMob(const Stage::GameObject& object) const { return MobOf(object) != nullptr; }

bool MobController::IsAnimal(const Stage::GameObject& object) const
{
    // The class decides, not the kind. A null pointer casts to null, so an object without a
    // creature answers false.
    return dynamic_cast<const Animal*>(MobOf(object)) != nullptr;
}

bool MobController::CanBeFed(const Stage::GameObject& animal, ItemName food) const
{
    const Mob* mob = MobOf(animal);
    return mob != nullptr && mob->Hungry && mob->CheckItemCanBeAte(food);
}

void MobController::FeedMe(Stage::GameObject& animal)
{
    // The food is not checked here; CanBeFed is the test for that. Mob::FeedMe still refuses a
    // creature that is not hungry.
    if (Mob* mob = MobOf(animal)) mob->FeedMe();
}

void MobController::HitMe(Stage::GameObject& object, const glm::vec3& direction, float velocity, float damage,
                          bool byArrow)
{
    if (Mob* mob = MobOf(object)) mob->HitMe(direction, velocity, damage, byArrow);
}

} // namespace Creatures
