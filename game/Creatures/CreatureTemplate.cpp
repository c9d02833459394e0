/*
 * Reads the creature kinds from a JSON resource and turns each into two object templates, the
 * living creature and its ghost. Parse checks the text and fills plain CreatureTemplate records;
 * Get keeps the packaged set for the whole run. RegisterCreatureTemplates then hands each record
 * to BuildCreature and BuildGhost, which run whenever an object is made from the template. The
 * helpers report bad data by throwing, and Parse turns that into one logged error and no result.
 */
#include "game/Creatures/CreatureTemplate.h"

#include "game/Creatures/AnimalAnimation.h"
#include "game/Creatures/Animals.h"
#include "game/Creatures/ArrowFlying.h"
#include "game/Creatures/EnemyAnimation.h"
#include "game/Creatures/EnemyMove.h"
#include "game/Creatures/Ghost.h"
#include "game/Creatures/Mob.h"
#include "game/Creatures/MobMoving.h"
#include "game/Creatures/Moveable.h"
#include "game/Engine/Components/AnimateEvent.h"
#include "game/Engine/Components/EndRun.h"
#include "game/Engine/Components/Health.h"
#include "game/Engine/Components/ShootAble.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/animation/ParticleSystem.h"
#include "game/World/ItemLookup.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"

#include <stdexcept>

namespace Creatures
{
using World::ItemName;

namespace
{
// A missing key and an empty text both mean unknown, that is, none; a value that is no text or
// names no item throws, so a typing mistake is not taken for none.
ItemName Name(const Stage::Json& json, const char* key, const std::string& kind)
{
    if (!json.contains(key)) return ItemName::unknown;
    const auto& v = json.at(key);
    if (!v.is_string()) throw std::invalid_argument(kind + ": \"" + key + "\" must be an item name");
    const std::string text = v.get<std::string>();
    if (text.empty()) return ItemName::unknown;
    const auto name = World::ParseItemName(text);
    if (!name) throw std::invalid_argument(kind + ": \"" + text + "\" is not an item name");
    return *name;
}

float Number(const Stage::Json& json, const char* key, float fallback, const std::string& kind, bool positive)
{
    if (!json.contains(key)) return fallback;
    const auto& v = json.at(key);
    if (!v.is_number()) throw std::invalid_argument(kind + ": \"" + key + "\" must be a number");
    const float f = v.get<float>();
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too. A 0 is refused where the value must be positive and accepted otherwise. The fallback is
    // returned above without this check.
    if (positive ? !(f > 0.0f) : !(f >= 0.0f))
        throw std::invalid_argument(kind + ": \"" + key + "\" must be " + (positive ? "above 0" : "0 or more"));
    return f;
}

// Builds one named list of states in file order. An empty list is an error; a kind without
// animation leaves out its "animation" key instead.
std::vector<CreatureAnimationState> Animation(const Stage::Json& json, const std::string& name)
{
    if (!json.is_array() || json.empty()) throw std::invalid_argument("animation \"" + name + "\" needs a list of states");
    std::vector<CreatureAnimationState> states;
    for (const auto& s : json)
    {
        if (!s.is_object() || !s.contains("name") || !s.at("name").is_string())
            throw std::invalid_argument("animation \"" + name + "\": every state needs a \"name\"");
        CreatureAnimationState state;
        state.name = s.at("name").get<std::string>();
        // A state without a length keeps the record's default; one that is given must be above 0.
        state.length = Number(s, "length", state.length, name, true);
        state.loop = s.value("loop", false);
        state.endRun = s.value("endRun", false);
        if (s.contains("shootEventAt"))
        {
            const auto& at = s.at("shootEventAt");
            if (!at.is_number() || at.get<float>() < 0.0f || at.get<float>() > 1.0f)
                throw std::invalid_argument("animation \"" + name + "\": \"shootEventAt\" must lie in [0, 1]");
            state.shootEventAt = at.get<float>();
        }
        states.push_back(std::move(state));
    }
    return states;
}

// A missing key gives an empty text and the caller decides what that means: for "role" it is an
// error, for "animation" and "look" it means the creature has none.
std::string Text(const Stage::Json& json, const char* key, const std::string& kind)
{
    if (!json.contains(key)) return {};
    if (!json.at(key).is_string()) throw std::invalid_argument(kind + ": \"" + key + "\" must be a text");
    return json.at(key).get<std::string>();
}
} // namespace

// All or nothing: a single bad kind throws away the whole set, so a caller never gets a partly
// read one.
std::optional<CreatureTemplates> CreatureTemplates::Parse(std::string_view text)
{
    const auto json = Stage::ParseJson(text, Resource);
    if (!json) return std::nullopt;
    try
    {
        if (!json->is_object() || !json->contains("kinds") || !json->at("kinds").is_object())
            throw std::invalid_argument("the templates need an object \"kinds\"");
        CreatureTemplates all;
        // Read before the kinds, so a kind can name an animation wherever it stands in the file.
        // Each kind gets its own copy of the states.
        std::map<std::string, std::vector<CreatureAnimationState>> animations;
        if (json->contains("animations"))
        {
            if (!json->at("animations").is_object()) throw std::invalid_argument("\"animations\" must be an object");
            for (const auto& [name, a] : json->at("animations").items()) animations[name] = Animation(a, name);
        }
        for (const auto& [key, k] : json->at("kinds").items())
        {
            const auto kind = World::ParseItemName(key);
            if (!kind) throw std::invalid_argument("\"" + key + "\" is not a creature kind");
            if (!k.is_object()) throw std::invalid_argument(key + " must be an object");
            CreatureTemplate t;
            t.kind = *kind;
            // The one text a kind must have: a missing role comes back empty, matches none of the
            // three and throws.
            const std::string role = Text(k, "role", key);
            if (role == "fish")
                t.role = CreatureRole::Fish;
            else if (role == "animal")
                t.role = CreatureRole::Animal;
            else if (role == "enemy")
                t.role = CreatureRole::Enemy;
            else
                throw std::invalid_argument(key + ": \"role\" must be fish, animal or enemy");
            t.look = Text(k, "look", key);
            if (k.contains("size"))
            {
                const auto& s = k.at("size");
                if (!s.is_array() || s.size() != 3) throw std::invalid_argument(key + ": \"size\" must be [x, y, z]");
                for (int a = 0; a < 3; ++a)
                {
                    // The number test must come first, since get<float> on a value of another type
                    // would throw a less telling error.
                    if (!s[a].is_number() || !(s[a].get<float>() > 0.0f))
                        throw std::invalid_argument(key + ": \"size\" must be three numbers above 0");
                    t.size[a] = s[a].get<float>();
                }
            }
            t.speed = Number(k, "speed", t.speed, key, true);
            t.maxHealth = Number(k, "maxHealth", t.maxHealth, key, true);
            t.timeToBeHungry = Number(k, "timeToBeHungry", t.timeToBeHungry, key, true);
            // Here 0 is allowed: MakeCouple::Contact adds 0.1 s, so the young would come 0.1 s
            // after the touch.
            t.breedingDelay = Number(k, "breedingDelay", t.breedingDelay, key, false);
            // A growth time of 0 is accepted and means no growing up, since BuildCreature adds
            // AnimalProcess only above 0.
            t.growthTime = Number(k, "growthTime", t.growthTime, key, false);
            t.grownKind = Name(k, "grownKind", key);
            t.young = Name(k, "young", key);
            t.drop = Name(k, "drop", key);
            t.canFly = k.value("canFly", false);
            if (const std::string animation = Text(k, "animation", key); !animation.empty())
            {
                const auto a = animations.find(animation);
                // A misspelt animation name is an error instead of a creature that silently stands
                // still.
                if (a == animations.end()) throw std::invalid_argument(key + ": there is no animation \"" + animation + "\"");
                t.animation = a->second;
            }
            t.rangeAttack = Number(k, "rangeAttack", t.rangeAttack, key, true);
            t.rangeShoot = Number(k, "rangeShoot", t.rangeShoot, key, true);
            t.timeToAttack = Number(k, "timeToAttack", t.timeToAttack, key, false);
            // Its presence alone makes the creature able to shoot (see BuildCreature). The three
            // numbers have no range check, because an offset may be negative.
            if (k.contains("arrowFrom"))
            {
                const auto& a = k.at("arrowFrom");
                if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
                    throw std::invalid_argument(key + ": \"arrowFrom\" must be [x, y, z]");
                t.arrowFrom = glm::vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
            }
            if (k.contains("foods"))
            {
                if (!k.at("foods").is_array()) throw std::invalid_argument(key + ": \"foods\" must be a list");
                for (const auto& f : k.at("foods"))
                {
                    // One unknown food rejects the whole set, whereas a live sound that is no text
                    // is just passed over.
                    const auto food = f.is_string() ? World::ParseItemName(f.get<std::string>()) : std::nullopt;
                    if (!food) throw std::invalid_argument(key + ": a food is not an item name");
                    t.foods.push_back(*food);
                }
            }
            if (k.contains("liveSounds"))
                for (const auto& s : k.at("liveSounds"))
                    if (s.is_string()) t.liveSounds.push_back(s.get<std::string>());
            t.deadSound = Text(k, "deadSound", key);
            t.hitSound = Text(k, "hitSound", key);
            t.arrowHitSound = Text(k, "arrowHitSound", key);
            // Filed by the parsed kind, not by the key's text; should two keys parse to the same
            // kind, the one read later replaces the other.
            all.kinds[t.kind] = std::move(t);
        }
        return all;
    }
    catch (const std::exception& e)
    {
        Stage::Log::Error(std::string(Resource) + ": " + e.what());
        return std::nullopt;
    }
}

// Read once, on the first call, and kept until the program ends. A failed read is not tried again:
// the empty set stays, and Find gives null for every kind.
const CreatureTemplates& CreatureTemplates::Get()
{
    static const CreatureTemplates packaged = [] {
        if (auto text = Stage::Resources::LoadText(Resource))
            if (auto t = Parse(*text)) return std::move(*t);
        Stage::Log::Error("the creature templates could not be read; there are no creatures");
        return CreatureTemplates{};
    }();
    return packaged;
}

// The pointer leads into the map, so it is valid only as long as this set and its entry are.
const CreatureTemplate* CreatureTemplates::Find(ItemName kind) const
{
    const auto it = kinds.find(kind);
    return it == kinds.end() ? nullptr : &it->second;
}

namespace
{
// Translates the list of states into an animator controller, in the order of the list. Marks on a
// state become clip events or behaviours.
std::shared_ptr<const Stage::AnimatorController> Controller(const CreatureTemplate& t)
{
    auto controller = std::make_shared<Stage::AnimatorController>();
    controller->name = World::ToString(t.kind);
    for (const auto& s : t.animation)
    {
        auto& state = controller->AddState(s.name, s.length, s.loop);
        // 0 is a valid event time, so a state without a shot is told apart by a negative value.
        if (s.shootEventAt >= 0.0f)
            controller->clips[static_cast<std::size_t>(state.clip)].events.push_back({s.shootEventAt, "ShootEvent"});
        // A factory is stored, not an object, so each call makes an EndRun of its own.
        if (s.endRun) state.behaviours.push_back([] { return std::make_unique<Engine::Components::EndRun>(); });
    }
    return controller;
}

// Puts together one creature from its record. The role picks the Mob class, the mover and the
// animation driver; the other abilities (shooting, pairing, growing, hearts) depend on whether
// their data is given. The mob and mover pointers are set in every role branch, which the
// unguarded assignments at the end rely on.
void BuildCreature(Stage::GameObject& o, const CreatureTemplate& t)
{
    o.name = World::ToString(t.kind);
    auto* body = o.AddComponent<Stage::Rigidbody>();
    // A kinematic body is not pushed by forces or contacts; movement is left to the creature's own
    // code.
    body->isKinematic = true;
    body->useGravity = false;
    body->freezeRotation = true;
    auto* box = o.AddComponent<Stage::BoxCollider>();
    box->size = t.size;
    // Raised by half the height so the box stands on the object's origin: a height of 1.8 puts the
    // centre at 0.9 and the box from 0 to 1.8.
    box->center = {0.0f, t.size.y * 0.5f, 0.0f};
    auto* health = o.AddComponent<Engine::Components::Health>();
    health->maxValue = t.maxHealth;
    health->timeOfImmortal = 0.0f;
    auto* moveable = o.AddComponent<Moveable>();
    moveable->speed = t.speed;
    if (!t.animation.empty())
    {
        // One machine description per kind, shared by every creature of it.
        static std::map<ItemName, std::shared_ptr<const Stage::AnimatorController>> controllers;
        auto& controller = controllers[t.kind];
        if (!controller) controller = Controller(t);
        // The Animator, like the Moveable above, is added before the animation driver, because
        // AnimalAnimation::Awake looks both up on this object.
        o.AddComponent<Stage::Animator>(controller);
        if (t.role == CreatureRole::Enemy)
        {
            o.AddComponent<Engine::Components::AnimateEvent>();
            o.AddComponent<EnemyAnimation>();
        }
        else
            o.AddComponent<AnimalAnimation>()->isFish = t.role == CreatureRole::Fish;
    }
    if (t.arrowFrom)
    {
        // A child object, so the arrow's starting point moves and turns with the creature. The
        // same transform serves as position and as direction.
        Stage::GameObject* from = o.GetScene().CreateObject("ArrowFrom", &o.GetTransform());
        from->GetTransform().localPosition = *t.arrowFrom;
        auto* shoot = o.AddComponent<Engine::Components::ShootAble>();
        shoot->isFromPlayer = false;
        shoot->arrow = World::GetItemDefinition(ItemName::arrow);
        shoot->from = &from->GetTransform();
        shoot->direction = &from->GetTransform();
    }
    // The name must match the one under which RegisterCreatureTemplates files the ghost.
    o.AddComponent<Dropper>()->ghostTemplate = "Mobs/Ghost" + World::ToString(t.kind);
    if (!t.look.empty()) o.AddComponent<Stage::MeshRenderer>(t.look);
    Mob* mob = nullptr;
    if (t.role == CreatureRole::Enemy)
        mob = o.AddComponent<Enemy>();
    else if (t.role == CreatureRole::Animal)
        mob = o.AddComponent<Animal>();
    else
        mob = o.AddComponent<Mob>();
    // Ranges and attack time go only to an enemy's mover; for the other roles these values are
    // read and checked but not used.
    MobMoving* mover = nullptr;
    if (t.role == CreatureRole::Fish)
        mover = o.AddComponent<Swiming>();
    else if (t.role == CreatureRole::Animal)
        mover = o.AddComponent<AnimalMove>();
    else
    {
        auto* enemy = o.AddComponent<EnemyMove>();
        enemy->enemytype = t.kind;
        enemy->RangeAttack = t.rangeAttack;
        enemy->RangeShoot = t.rangeShoot;
        enemy->TimeToAttack = t.timeToAttack;
        mover = enemy;
    }
    // MakeCouple does its work through an AnimalMove, so a young given to a fish or an enemy has
    // no effect.
    if (t.young != ItemName::unknown)
    {
        auto* couple = o.AddComponent<MakeCouple>();
        couple->babyType = t.young;
        couple->timeToCreateBaby = t.breedingDelay;
    }
    // Both are needed: without a time there is no growing, and without a grown kind PutNextStage
    // would have nothing to summon.
    if (t.growthTime > 0.0f && t.grownKind != ItemName::unknown)
    {
        auto* growth = o.AddComponent<AnimalProcess>();
        growth->timeToGrow = t.growthTime;
        growth->nextStage = World::GetItemDefinition(t.grownKind);
    }
    if (!t.foods.empty())
    {
        // The hearts of a fed creature: a few pink cubes rising around its head.
        Stage::GameObject* hearts = o.GetScene().CreateObject("Heart", &o.GetTransform());
        // Starts 0.2 above the box, so a creature 0.9 tall has its hearts at 1.1.
        hearts->GetTransform().localPosition = {0.0f, t.size.y + 0.2f, 0.0f};
        auto* effect = hearts->AddComponent<Stage::ParticleSystem>();
        effect->duration = 1.0f;
        effect->emissionRate = 4.0f;
        // Equal minimum and maximum give each heart the same lifetime, taken from Mob's constant
        // so that the two cannot drift apart.
        effect->startLifetimeMin = effect->startLifetimeMax = Mob::HeartStopLifetime;
        effect->startSpeedMin = 0.1f;
        effect->startSpeedMax = 0.3f;
        effect->startSizeMin = effect->startSizeMax = 0.1f;
        effect->startColor = {1.0f, 0.3f, 0.45f, 1.0f};
        // A negative gravity factor makes the hearts drift upward.
        effect->gravityModifier = -0.02f;
        effect->shapeRadius = 0.3f;
        effect->maxParticles = 32;
        // Set only for a creature with foods; the others get no effect here, so code using the
        // heart cannot count on one.
        mob->heart = effect;
    }
    mover->canFly = t.canFly;
    mob->mobType = t.kind;
    mob->eatableItem = t.foods;
    mob->timeToBeHungry = t.timeToBeHungry;
    mob->liveSounds = t.liveSounds;
    mob->deadSound = t.deadSound;
    mob->HitSound = t.hitSound;
    mob->arrowHitSound = t.arrowHitSound;
}

// The look goes on a child object, which the Ghost can handle apart from itself. A kind without a
// look still gets the child, only with nothing to draw, and a kind without a drop gets a null
// dropItem.
void BuildGhost(Stage::GameObject& o, const CreatureTemplate& t)
{
    o.name = "Ghost " + World::ToString(t.kind);
    auto* ghost = o.AddComponent<Ghost>();
    Stage::GameObject* body = o.GetScene().CreateObject("body", &o.GetTransform());
    if (!t.look.empty()) body->AddComponent<Stage::MeshRenderer>(t.look);
    ghost->body = body;
    ghost->dropItem = t.drop == ItemName::unknown ? nullptr : World::GetItemDefinition(t.drop);
}
} // namespace

// May be called again: a name already registered is skipped, so the first registration under it
// wins, even if the new set differs. Creature and ghost are tested separately, so one can be
// replaced beforehand without the other.
void RegisterCreatureTemplates(const CreatureTemplates& templates)
{
    RegisterArrowTemplate();
    for (const auto& entry : templates.kinds)
    {
        const std::string name = World::ToString(entry.first);
        const auto& t = entry.second; // a named copy for the lambdas (clang captures no structured binding)
        // The record is captured by value, because the template is used long after the set passed
        // in may be gone.
        if (!Stage::Templates::Has("Mobs/" + name))
            Stage::Templates::Register("Mobs/" + name, [t](Stage::GameObject& o) { BuildCreature(o, t); });
        if (!Stage::Templates::Has("Mobs/Ghost" + name))
            Stage::Templates::Register("Mobs/Ghost" + name, [t](Stage::GameObject& o) { BuildGhost(o, t); });
    }
}

} // namespace Creatures
