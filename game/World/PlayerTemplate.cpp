/*
 * Turns a JSON description of the player into checked values and builds the player's scene objects
 * from them. Get loads and parses the packaged text once and falls back to values written in the
 * code, so its caller receives a filled template either way. BuildPlayer first registers the
 * templates that hands and armour refer to by path, then hangs the cameras, body and arms under an
 * inactive root, links the components by pointer and activates the root last. The readers report a
 * bad value by throwing, and Parse turns that into a log line and an empty result.
 */
#include "game/World/PlayerTemplate.h"

#include "game/Engine/Components/EndRun.h"
#include "game/Engine/Components/HasArmorWearing.h"
#include "game/Engine/Components/HasToolOnHand.h"
#include "game/Engine/Components/Health.h"
#include "game/Engine/Components/Hunger.h"
#include "game/Engine/Components/PlayerAnimation.h"
#include "game/Engine/Components/ShootAble.h"
#include "game/Engine/Entities/Entity.h"
#include "game/World/FishingTemplates.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameWorld.h"
#include "game/World/ItemLookup.h"
#include "game/World/PlayFirstPersonController.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/scene/Camera.h"
#include "platform/stage/physics/CharacterController.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Templates.h"

#include <cmath>
#include <map>

namespace World
{
using Engine::Components::HasArmorWearing;
using Engine::Components::HasToolOnHand;
using Engine::Components::PlayerAnimation;
using Engine::Components::ShootAble;

namespace
{
// Serves both as the path to load and as the name put into the log lines about it.
constexpr const char* Resource = "Player/Player";

// A positive, finite number of the object, or the fallback when absent; throws when present and wrong.
float Positive(const Stage::Json& object, const char* name, float fallback)
{
    if (!object.contains(name)) return fallback;
    const Stage::Json& v = object.at(name);
    // The range is tested on the double, before narrowing: 1e300 is finite here and is refused by
    // the limit of 1e6, although it would not fit a float.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0 || v.get<double>() > 1e6)
        throw std::invalid_argument(std::string("\"") + name + "\" must be a positive number");
    return v.get<float>();
}

// Reads a list of exactly three numbers, for positions and rotations alike. The limit of 100
// applies to the length of the whole vector, not to each component: (60, 60, 60) has a length of
// about 104 and is refused.
glm::vec3 Vec3(const Stage::Json& v, const char* what)
{
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw std::invalid_argument(std::string("\"") + what + "\" must be [x, y, z]");
    const glm::vec3 p(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || glm::length(p) > 100.0f)
        throw std::invalid_argument(std::string("\"") + what + "\" is out of range");
    return p;
}

// A missing entry gives the fallback and an entry of another type throws. An empty string is
// accepted as it is, so a caller that needs a real value has to test for it, as ReadAnimation does
// with state names.
std::string Text(const Stage::Json& object, const char* name, const std::string& fallback)
{
    if (!object.contains(name)) return fallback;
    if (!object.at(name).is_string()) throw std::invalid_argument(std::string("\"") + name + "\" must be text");
    return object.at(name).get<std::string>();
}

// Entries that are absent keep the defaults of the struct, so an empty object gives a model with
// no look, no points and held items at scale 1. No particular point name is demanded here; a
// missing one shows up later as a null from Point.
PlayerTemplate::Model ReadModel(const Stage::Json& m, const char* what)
{
    if (!m.is_object()) throw std::invalid_argument(std::string("\"") + what + "\" must be an object");
    PlayerTemplate::Model model;
    model.look = Text(m, "look", "");
    if (m.contains("position")) model.position = Vec3(m.at("position"), "position");
    if (m.contains("rotation")) model.rotation = Vec3(m.at("rotation"), "rotation");
    model.heldScale = Positive(m, "heldScale", 1.0f);
    if (m.contains("points"))
    {
        if (!m.at("points").is_array()) throw std::invalid_argument("\"points\" must be a list");
        for (const auto& p : m.at("points"))
        {
            if (!p.is_object() || !p.contains("name") || !p.at("name").is_string())
                throw std::invalid_argument("every point needs a \"name\"");
            PlayerTemplate::Point point{p.at("name").get<std::string>(), Text(p, "parent", ""), {}};
            if (p.contains("at")) point.at = Vec3(p.at("at"), "at");
            // Names must be unique because AddPoints keys its maps by name, and a second point of
            // the same name would replace the first one there.
            for (const auto& before : model.points)
                if (before.name == point.name) throw std::invalid_argument("point \"" + point.name + "\" twice");
            // A parent has to stand earlier in the list, since AddPoints looks up its transform
            // while it creates the child. "Pelvis" followed by "L_Leg" under it is accepted, the
            // reverse order throws. The rule also makes a cycle of parents impossible.
            if (!point.parent.empty() &&
                std::none_of(model.points.begin(), model.points.end(), [&](const auto& q) { return q.name == point.parent; }))
                throw std::invalid_argument("point \"" + point.name + "\" names a parent listed after it or not at all");
            model.points.push_back(std::move(point));
        }
    }
    return model;
}

// Builds the state machine that both models share. A layer's index is its position in the list, so
// reordering the layers in the content changes their numbers. The first problem found throws, and
// the half-built controller is released with its pointer.
std::shared_ptr<Stage::AnimatorController> ReadAnimation(const Stage::Json& a)
{
    auto controller = std::make_shared<Stage::AnimatorController>();
    controller->name = "Player";
    if (!a.is_object() || !a.contains("layers") || !a.at("layers").is_array())
        throw std::invalid_argument("\"animation\" needs its \"layers\"");
    int layer = 0;
    for (const auto& l : a.at("layers"))
    {
        // An empty list of states is refused because the layer is indexed further down, and
        // AddState is the only call here that could have created it.
        if (!l.is_object() || !l.contains("states") || !l.at("states").is_array() || l.at("states").empty())
            throw std::invalid_argument("every animation layer needs its \"states\"");
        for (const auto& s : l.at("states"))
        {
            const std::string name = Text(s, "name", "");
            if (name.empty()) throw std::invalid_argument("every animation state needs a \"name\"");
            // A "loop" that is missing or not a boolean counts as false, and "endRun" is read in
            // the same way. A wrong "length", by contrast, throws, and a missing one becomes 1.
            const bool loop = s.contains("loop") && s.at("loop").is_boolean() && s.at("loop").get<bool>();
            auto& state = controller->AddState(name, Positive(s, "length", 1.0f), loop, layer);
            // The state stores a factory and not an instance, so that each animator running this
            // shared controller can have an EndRun of its own.
            if (s.contains("endRun") && s.at("endRun").is_boolean() && s.at("endRun").get<bool>())
                state.behaviours.push_back([] { return std::make_unique<Engine::Components::EndRun>(); });
            // Each value of a channel is reached from any state of its layer by the trigger of its name.
            controller->AddTrigger(name);
            controller->layers[static_cast<std::size_t>(layer)].anyState.push_back(
                {name, {{Stage::AnimatorConditionMode::If, name}}});
        }
        controller->layers[static_cast<std::size_t>(layer)].name = Text(l, "name", "Layer");
        ++layer;
    }
    return controller;
}

// The object of a look: a renderer of that look's model (none for an empty look).
void AddLook(Stage::GameObject& o, const std::string& look)
{
    if (!look.empty()) o.AddComponent<Stage::MeshRenderer>(look);
}

// The model's points as children, by name.
std::map<std::string, Stage::Transform*> AddPoints(Stage::GameObject& model, const PlayerTemplate::Model& m)
{
    std::map<std::string, Stage::Transform*> points;
    // The positions as listed, in the model's space, kept beside the transforms because a child's
    // local position is worked out from its parent's.
    std::map<std::string, glm::vec3> at;
    Stage::Scene& scene = model.GetScene();
    for (const auto& p : m.points)
    {
        Stage::Transform* parent = p.parent.empty() ? &model.GetTransform() : points.at(p.parent);
        const glm::vec3 origin = p.parent.empty() ? glm::vec3(0.0f) : at.at(p.parent);
        Stage::GameObject* o = scene.CreateObject(p.name, parent);
        // A transform is relative to its parent while the list is in model space, so the parent's
        // position is subtracted. "L_Leg" at (-0.125, 0.375, 0) under "Pelvis" at (0, 0.75, 0)
        // gets (-0.125, -0.375, 0). The plain subtraction is enough because points carry neither
        // rotation nor scale.
        o->GetTransform().localPosition = p.at - origin;
        points[p.name] = &o->GetTransform();
        // Stores the model-space value and not the local one, so the same subtraction works for a
        // chain of parents of whatever depth.
        at[p.name] = p.at;
    }
    return points;
}

// Gives null when the model lists no such point. MakeHand replaces a missing hand or arrow origin
// with a default, while the armour parents and the controller are handed the null.
Stage::Transform* Point(const std::map<std::string, Stage::Transform*>& points, const char* name)
{
    auto it = points.find(name);
    return it == points.end() ? nullptr : it->second;
}

// A hand of a model: its held-tool display, its bow (hidden), its animator and driver, its bow's release.
HasToolOnHand* MakeHand(Stage::GameObject& model, Stage::Transform* hand, bool third, const PlayerTemplate& t,
                        const Voxel::ItemDefinition* arrow, Stage::Transform* from, Stage::Transform* aim)
{
    // The body and the arms each get an animator of their own, but both are given the same
    // controller object, which the template holds through a pointer to const.
    auto* animator = model.AddComponent<Stage::Animator>(t.animation);
    auto* animation = model.AddComponent<PlayerAnimation>();
    animation->animator = animator;
    auto* tools = model.AddComponent<HasToolOnHand>();
    tools->IsThirdPerson = third;
    // Falls back to the model's own transform, so this is never null. It has to be set before the
    // lines below, which hang the bow under it and use it as the arrow's origin when the model has
    // no "ArrowFrom".
    tools->handParent = hand ? hand : &model.GetTransform();
    // The third-person hand gets an empty second path, so only the first-person hand is given the
    // bare-hand template.
    tools->toolPrefabs = {t.cubeTemplate, third ? std::string() : t.bareHandTemplate};
    Stage::GameObject* bow = model.GetScene().CreateObject("Bow", tools->handParent);
    // The size depends on the view: with the built-in values the bow is scaled by 0.8 in the
    // body's hand and by 0.45 in the arms' hand.
    bow->GetTransform().localScale = glm::vec3((third ? t.body : t.arms).heldScale);
    AddLook(*bow, t.bowLook);
    bow->SetActive(false);
    tools->bow = bow;
    auto* shoot = model.AddComponent<ShootAble>();
    shoot->isFromPlayer = true;
    shoot->arrow = arrow;
    shoot->from = from ? from : tools->handParent;
    // The body passes the aiming camera's transform here and the arms pass the main camera's, so
    // the direction is taken from a view and not from the animated hand.
    shoot->direction = aim;
    return tools;
}

// The fallback when the packaged template cannot be used. Fields not set here keep the defaults of
// the struct; the arms' look stays empty, so their object gets no renderer of its own.
PlayerTemplate BuiltIn()
{
    PlayerTemplate t;
    t.body.look = "player";
    t.body.position = {0.0f, -0.9f, 0.0f};
    t.body.heldScale = 0.8f;
    // This list does not pass through ReadModel, so its rules must be kept by hand: unique names,
    // and each parent before its children. AddPoints would throw on a parent it has not met yet.
    t.body.points = {{"Pelvis", "", {0, 0.75f, 0}},        {"L_Leg", "Pelvis", {-0.125f, 0.375f, 0}},
                     {"R_Leg", "Pelvis", {0.125f, 0.375f, 0}}, {"L_Foot", "Pelvis", {-0.125f, 0.1f, 0}},
                     {"R_Foot", "Pelvis", {0.125f, 0.1f, 0}},  {"Chest", "", {0, 1.1f, 0}},
                     {"L_Shoulder", "", {-0.375f, 1.35f, 0}},  {"R_Shoulder", "", {0.375f, 1.35f, 0}},
                     {"HandRight", "", {0.375f, 0.78f, 0.12f}}, {"ArrowFrom", "", {0.2f, 1.4f, 0.4f}},
                     {"Neck", "", {0, 1.47f, 0}},               {"Head", "Neck", {0, 1.72f, 0}}};
    t.arms.position = {0.62f, -0.5f, 0.95f};
    t.arms.rotation = {-10.0f, -20.0f, 0.0f};
    t.arms.heldScale = 0.45f;
    t.arms.points = {{"Hand", "", {0, 0, 0}}, {"ArrowFrom", "", {-0.3f, 0.3f, 0.4f}}};
    // Goes through the same reader as the content, so a mistake in this text throws out of Get
    // instead of being logged by Parse. No state gives a length, so each gets 1, and those without
    // "loop" do not repeat.
    t.animation = ReadAnimation(Stage::Json::parse(R"({"layers":[
        {"name":"Body","states":[{"name":"body_idle","loop":true},{"name":"body_run","loop":true}]},
        {"name":"LeftHand","states":[{"name":"hand_left_idle","loop":true},{"name":"hand_left_run","loop":true},
            {"name":"hand_left_unbow"},{"name":"hand_left_bow"}]},
        {"name":"RightHand","states":[{"name":"hand_right_idle","loop":true},{"name":"hand_right_run","loop":true},
            {"name":"hand_right_unbow"},{"name":"hand_right_bow"},{"name":"hand_right_use","endRun":true}]},
        {"name":"FirstPerson","states":[{"name":"first_person_idle","loop":true},{"name":"first_person_bow"},
            {"name":"first_person_unbow"},{"name":"first_person_use","endRun":true}]}]})"));
    return t;
}
} // namespace

// Fills a local template and returns it only when every part was read, so a damaged text never
// yields a half-filled one. Health, hunger and hands may be left out and then keep their defaults;
// body, arms and animation are required.
std::optional<PlayerTemplate> PlayerTemplate::Parse(std::string_view text)
{
    const auto json = Stage::ParseJson(text, Resource);
    if (!json) return std::nullopt;
    try
    {
        if (!json->is_object()) throw std::invalid_argument("the template must be an object");
        PlayerTemplate t;
        // Stands in for an absent section, so the reads below need no special case. The three
        // references may be bound to it, so it has to outlive them.
        const Stage::Json none = Stage::Json::object();
        const Stage::Json& health = json->contains("health") ? json->at("health") : none;
        const Stage::Json& hunger = json->contains("hunger") ? json->at("hunger") : none;
        const Stage::Json& hands = json->contains("hands") ? json->at("hands") : none;
        if (!health.is_object() || !hunger.is_object() || !hands.is_object())
            throw std::invalid_argument("\"health\", \"hunger\" and \"hands\" must be objects");
        // The field's current value is passed as the fallback, which keeps the defaults in one
        // place, the struct. The same pattern is used for the hunger and hand values.
        t.maxHealth = Positive(health, "maxValue", t.maxHealth);
        t.timeOfImmortal = Positive(health, "timeOfImmortal", t.timeOfImmortal);
        t.maxHunger = Positive(hunger, "maxValue", t.maxHunger);
        t.timeToTakeHunger = Positive(hunger, "timeToTakeHunger", t.timeToTakeHunger);
        t.timeEatingGiveHunger = Positive(hunger, "timeEatingGiveHunger", t.timeEatingGiveHunger);
        if (!json->contains("body") || !json->contains("arms") || !json->contains("animation"))
            throw std::invalid_argument("the template needs \"body\", \"arms\" and \"animation\"");
        t.body = ReadModel(json->at("body"), "body");
        t.arms = ReadModel(json->at("arms"), "arms");
        if (hands.contains("cube"))
        {
            const auto& cube = hands.at("cube");
            t.cubeTemplate = Text(cube, "template", t.cubeTemplate);
            t.cubeLook = Text(cube, "look", t.cubeLook);
            t.cubeScale = Positive(cube, "scale", t.cubeScale);
        }
        if (hands.contains("bareHand"))
        {
            t.bareHandTemplate = Text(hands.at("bareHand"), "template", t.bareHandTemplate);
            t.bareHandLook = Text(hands.at("bareHand"), "look", t.bareHandLook);
        }
        if (hands.contains("bow")) t.bowLook = Text(hands.at("bow"), "look", t.bowLook);
        t.animation = ReadAnimation(json->at("animation"));
        return t;
    }
    catch (const std::exception& e)
    {
        // The handler takes std::exception and not just the readers' invalid_argument, so an error
        // thrown by the JSON type itself also ends in a log line and an empty result.
        Stage::Log::Error(std::string("the player template ") + Resource + " is damaged: " + e.what());
        return std::nullopt;
    }
}

const PlayerTemplate& PlayerTemplate::Get()
{
    // Initialised by the first call, once even when threads race for it, and kept until the
    // program ends. Callers may therefore hold the reference, and content changed later is not
    // picked up.
    static const PlayerTemplate packaged = [] {
        if (auto text = Stage::Resources::LoadText(Resource))
            if (auto t = Parse(*text)) return std::move(*t);
        // Reached both when the text could not be loaded and when Parse refused it.
        Stage::Log::Error("the player template could not be read; the built-in one is used");
        return BuiltIn();
    }();
    return packaged;
}

void RegisterPlayerTemplates(const Voxel::ItemCatalogue& catalogue, const PlayerTemplate& player)
{
    // Passes over an empty path and a path already taken, so this function can run again for
    // another player. Whoever registers a path first keeps it, which is why the fishing templates
    // come before the loop over all items.
    auto once = [](const std::string& path, Stage::Templates::Builder builder) {
        if (!path.empty() && !Stage::Templates::Has(path)) Stage::Templates::Register(path, std::move(builder));
    };
    // The builders are handed to Stage::Templates and can run after this call has returned, so
    // they capture copies and not references into the player template.
    const std::string cubeLook = player.cubeLook;
    const float cubeScale = player.cubeScale;
    once(player.cubeTemplate, [cubeLook, cubeScale](Stage::GameObject& o) {
        o.GetTransform().localScale = glm::vec3(cubeScale);
        AddLook(o, cubeLook);
    });
    const std::string handLook = player.bareHandLook;
    once(player.bareHandTemplate, [handLook](Stage::GameObject& o) { AddLook(o, handLook); });
    // The fishing rod's held models carry the rod and its line; the hook is its own template.
    RegisterFishingTemplates(catalogue, player.arms.heldScale, player.body.heldScale, FishingLooks::Load());
    // Every other item's held models show the item's own look in the hand, at the hand's size.
    for (const Voxel::ItemDefinition* d : catalogue.AllItems())
    {
        // An item without an icon is looked up by its type name instead. The result has the same
        // form as the default bow look, "item:bow".
        const std::string look = "item:" + (d->icon.empty() ? d->voxelTypeName : d->icon);
        // The first-person path gets the arms' scale and the third-person path the body's. If both
        // paths are equal, the first pair wins and the arms' scale is used. The scale is captured
        // through an initialiser because C++17 does not let a lambda capture a structured binding
        // directly.
        for (const auto& [path, held] : {std::pair{d->prefabFirst, player.arms.heldScale}, std::pair{d->prefabThird, player.body.heldScale}})
            once(path, [look, held = held](Stage::GameObject& o) {
                o.GetTransform().localScale = glm::vec3(held);
                AddLook(o, look);
            });
    }
    // The worn armour: each piece's model is the look of its own path (content/Looks/Player.json).
    for (World::ItemName piece : {ItemName::iron_helmet, ItemName::golden_helmet, ItemName::diamond_helmet})
    {
        // The helmet stands for its whole material: its folder supplies all five models below. The
        // folder is used as a plain prefix with no separator added, so the returned path must
        // already end in the one it needs.
        const std::string folder = HasArmorWearing::GetPrefabPath(piece);
        for (const char* model : {"Helmet", "ChestPlate", "L_Shoulder", "L_Leggings", "L_Boots"})
        {
            const std::string path = folder + model;
            once(path, [path](Stage::GameObject& o) { AddLook(o, path); });
        }
    }
}

Stage::GameObject* BuildPlayer(Stage::Scene& scene, GameWorld& world, const PlayerTemplate& t)
{
    // Without a current catalogue nothing is registered, and the player is still built.
    if (const auto* catalogue = CurrentItemCatalogue()) RegisterPlayerTemplates(*catalogue, t);
    const Voxel::ItemDefinition* arrow = GetItemDefinition(ItemName::arrow);

    Stage::GameObject* player = scene.CreateObject("Player");
    // Built inactive: every component's creation step sees the template's values.
    player->SetActive(false);
    player->tag = "Player";
    player->AddComponent<Stage::CharacterController>();
    player->AddComponent<Engine::Entities::Entity>();
    auto* health = player->AddComponent<Engine::Components::Health>(true);
    health->maxValue = t.maxHealth;
    health->timeOfImmortal = t.timeOfImmortal;
    auto* hunger = player->AddComponent<Engine::Components::Hunger>();
    hunger->maxValue = t.maxHunger;
    hunger->timeToTakeHunger = t.timeToTakeHunger;
    hunger->timeEatingGiveHunger = t.timeEatingGiveHunger;

    // The main camera is the head; the aiming camera of the third-person view sits there too.
    Stage::GameObject* camera = scene.CreateObject("Main Camera", &player->GetTransform());
    camera->tag = "MainCamera";
    // Has to equal the aiming camera's offset below, or the two views would no longer start from
    // the same point.
    camera->GetTransform().localPosition = {0.0f, 0.8f, 0.0f};
    camera->AddComponent<Stage::Camera>();
    Stage::GameObject* aim = scene.CreateObject("AimCamera", &player->GetTransform());
    aim->GetTransform().localPosition = {0.0f, 0.8f, 0.0f};

    // The body, seen in third person.
    Stage::GameObject* body = scene.CreateObject("ThirdPlayer", &player->GetTransform());
    body->GetTransform().localPosition = t.body.position;
    body->GetTransform().SetLocalEulerAngles(t.body.rotation);
    AddLook(*body, t.body.look);
    // The map is only a lookup for this function. The components receive the transform pointers,
    // which belong to the scene's objects, so the map may go when the function returns.
    const auto bones = AddPoints(*body, t.body);
    MakeHand(*body, Point(bones, "HandRight"), true, t, arrow, Point(bones, "ArrowFrom"),
                                        &aim->GetTransform());
    auto* armor = body->AddComponent<HasArmorWearing>();
    // Bones are found by fixed names, so renaming one in the content does not fail to load; it
    // leaves the matching parent null.
    armor->HelmetParent = Point(bones, "Head");
    armor->ChestPlateParent = Point(bones, "Chest");
    armor->L_ShoulderParent = Point(bones, "L_Shoulder");
    armor->R_ShoulderParent = Point(bones, "R_Shoulder");
    armor->L_LeggingParent = Point(bones, "L_Leg");
    armor->R_LeggingParent = Point(bones, "R_Leg");
    armor->L_BootParent = Point(bones, "L_Foot");
    armor->R_BootParent = Point(bones, "R_Foot");

    // The arms, seen in first person, hang under the head.
    Stage::GameObject* arms = scene.CreateObject("FirstPlayer", &camera->GetTransform());
    // As a child of the camera the arms follow its turns, whereas the body is a child of the root
    // and does not.
    arms->GetTransform().localPosition = t.arms.position;
    arms->GetTransform().SetLocalEulerAngles(t.arms.rotation);
    AddLook(*arms, t.arms.look);
    const auto armPoints = AddPoints(*arms, t.arms);
    // The arms call their hand point "Hand", where the body uses "HandRight".
    MakeHand(*arms, Point(armPoints, "Hand"), false, t, arrow, Point(armPoints, "ArrowFrom"), &camera->GetTransform());

    // Added once the body and the arms exist, because it is given pointers to both and to the
    // health and hunger components made earlier.
    auto* controller = player->AddComponent<PlayFirstPersonController>();
    controller->health = health;
    controller->hunger = hunger;
    // This is the aiming camera's transform, not the main camera's.
    controller->p_Camera = &aim->GetTransform();
    controller->thirdPlayer = body;
    controller->firstPlayer = arms;
    controller->p_Pelvis = Point(bones, "Pelvis");
    controller->p_Neck = Point(bones, "Neck");
    auto* gamePlayer = player->AddComponent<GamePlayer>();
    gamePlayer->SetWorld(world);

    // Comes after the last assignment, SetWorld included: a value set below this line would be too
    // late for a creation step that reads it.
    player->SetActive(true);
    return player;
}

} // namespace World
