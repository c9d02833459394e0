// The creatures: summoning one at a point, feeding one, a blow on one, and
// every creature in the snapshot (kind, position, health, hunger, flags). A
// creature is named by its number in the snapshot's "mobs" list.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/Creatures/Mob.h"
#include "game/Creatures/MobController.h"
#include "game/Creatures/Moveable.h"
#include "game/Engine/Components/Health.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/scene/Transform.h"

namespace Voxmire
{
namespace
{
// How far from the point of a feed by place the creature may stand.
constexpr float FeedReach = 4.0f;

Creatures::MobController& RequireCreatures()
{
    auto* mobs = Creatures::MobController::Find();
    if (mobs == nullptr) throw CommandError("there are no creatures yet: start or continue a game first");
    return *mobs;
}

// The live creatures in the snapshot's order: by kind, then as they were registered.
std::vector<Creatures::Mob*> Listed(Creatures::MobController& mobs)
{
    std::vector<Creatures::Mob*> all;
    // Null entries are skipped and take no number. IsAlive is not asked here, so a creature that
    // is still registered but no longer alive keeps its place and is reported with "alive" false.
    for (auto& [kind, list] : mobs.mobs)
        for (auto* mob : list)
            if (mob != nullptr) all.push_back(mob);
    return all;
}

// Resolves "mob" against a list built at this moment, so a number from an older snapshot may mean
// another creature once some have come or gone. The reference is to the creature itself and
// outlives the local list.
Creatures::Mob& RequireMob(const Fields& in)
{
    auto all = Listed(RequireCreatures());
    const auto index = in.Whole("mob", 0, 1000000);
    if (index >= static_cast<std::int64_t>(all.size()))
        throw CommandError(FieldName("mob") + " is not a creature's number in the snapshot (there are " +
                           std::to_string(all.size()) + ")");
    return *all[static_cast<std::size_t>(index)];
}

Stage::Json Summon(Sim&, const Fields& in)
{
    const auto kind = in.Item("kind");
    const auto at = in.Point("at");
    auto& mobs = RequireCreatures();
    // A null result is not an error: the command succeeds with "summoned" false and no "mob". The
    // limit applies unless the caller passes false.
    auto* mob = mobs.Summon(kind, at, in.Bool("limit", true));
    Stage::Json result = Ok();
    result["summoned"] = mob != nullptr;
    if (mob != nullptr)
    {
        // Listed after the summon, because the newcomer sits among its own kind. With 2 of its
        // kind listed first and 3 of the next, it may become number 2 and move the others from 2-4
        // to 3-5.
        const auto all = Listed(mobs);
        result["mob"] = std::find(all.begin(), all.end(), mob) - all.begin();
    }
    return result;
}

// The creature to feed: by its number, or the hungry creature nearest to a point (within reach) that eats the item.
Creatures::Mob* FoodTaker(const Fields& in, World::ItemName item)
{
    if (!in.Has("near")) return &RequireMob(in);
    if (in.Has("mob")) throw CommandError(FieldName("mob") + " and " + FieldName("near") + " name a creature twice");
    const glm::vec3 at = in.Point("near");
    Creatures::Mob* best = nullptr;
    // Starting at the reach makes one comparison serve both as limit and as search for the
    // nearest. With creatures at 3, 5 and 2, the first is taken, the second refused and the third
    // replaces the first; exactly 4 still counts.
    float bestDistance = FeedReach;
    for (auto* mob : Listed(RequireCreatures()))
    {
        if (!mob->IsAlive() || !mob->Hungry || !mob->CheckItemCanBeAte(item)) continue;
        const float d = glm::length(mob->GetTransform().Position() - at);
        if (d <= bestDistance)
        {
            best = mob;
            bestDistance = d;
        }
    }
    return best;
}

Stage::Json Feed(Sim&, const Fields& in)
{
    const auto item = in.Item("item");
    auto* mob = FoodTaker(in, item);
    Stage::Json result = Ok();
    // The food test is repeated because a creature named by number has not been through it. The
    // order matters: FeedMe runs only when there is a creature and the item suits it.
    result["fed"] = mob != nullptr && mob->CheckItemCanBeAte(item) && mob->FeedMe();
    if (mob != nullptr)
    {
        const auto all = Listed(RequireCreatures());
        result["mob"] = std::find(all.begin(), all.end(), mob) - all.begin();
    }
    return result;
}

Stage::Json HitMob(Sim&, const Fields& in)
{
    auto& mob = RequireMob(in);
    const float damage = static_cast<float>(in.Number("damage", {0, 1000}));
    const glm::vec3 direction = in.Has("direction") ? in.Point("direction") : glm::vec3(0.0f);
    // Point bounds each coordinate but not the length, so it is checked before the blow lands: [6,
    // 8, 0] is exactly 10 long and passes, [6, 8, 1] is refused. Without the field the direction
    // is zero.
    if (glm::length(direction) > 10.0f) throw CommandError(FieldName("direction") + " must be at most 10 long");
    mob.HitMe(direction, 6.0f, damage, in.Bool("arrow", false));
    Stage::Json result = Ok();
    result["alive"] = mob.IsAlive();
    return result;
}

std::vector<Command> Make()
{
    return {
        {"summon", {"kind", "at", "limit"}, Summon},
        {"feed", {"mob", "near", "item"}, Feed},
        {"hit_mob", {"mob", "damage", "direction", "arrow"}, HitMob},
    };
}
} // namespace

Stage::Json CreatureState()
{
    auto* mobs = Creatures::MobController::Find();
    Stage::Json list = Stage::Json::array();
    // Before a game there is no controller; the snapshot then gets an empty list instead of a
    // refusal.
    if (mobs == nullptr) return list;
    for (auto* mob : Listed(*mobs))
    {
        const glm::vec3 p = mob->GetTransform().Position();
        Stage::Json m{{"kind", World::ToString(mob->mobType)}, {"position", {p.x, p.y, p.z}}};
        // A creature without a health component has no "health" field at all.
        if (auto* health = mob->GetHealth())
            m["health"] = {{"current", health->Value()}, {"max", health->GetMaxHealth()}};
        // Hostility is read from the class: whatever derives from Enemy counts.
        m["hostile"] = dynamic_cast<const Creatures::Enemy*>(mob) != nullptr;
        m["hungry"] = mob->Hungry;
        m["alive"] = mob->IsAlive();
        m["saved"] = mob->IsSaveThis;
        m["hasLover"] = mob->lover != nullptr;
        m["beaten"] = mob->GetMoveable() != nullptr && mob->GetMoveable()->isBeaten;
        list.push_back(std::move(m));
    }
    return list;
}

std::span<const Command> CreatureCommands()
{
    static const std::vector<Command> all = Make();
    return all;
}

} // namespace Voxmire
