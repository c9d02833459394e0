/*
 * Reads how the fishing gear looks and registers builders for the rod, in first and third person,
 * and for the hook. Parse starts from the built-in looks and lets Reader replace a member when the
 * value passes its check, so a faulty text still gives a full set. RegisterFishingTemplates copies
 * the looks into its builders, which run later, when a template is instantiated; changing the
 * looks afterwards does not reach them. FishingRods forwards calls on a tool to the FishAble that
 * BuildRod put on it.
 */
#include "game/World/FishingTemplates.h"

#include "game/Engine/Components/DrawBezier.h"
#include "game/Engine/Components/FishAble.h"
#include "game/Engine/Components/HookMoving.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemName.h"
#include "platform/stage/animation/ParticleSystem.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/LineRenderer.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/scene/Transform.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"
#include "platform/voxel/ItemCatalogue.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace World
{
using Engine::Components::DrawBezier;
using Engine::Components::FishAble;
using Engine::Components::HookMoving;

namespace
{
constexpr const char* Resource = "Items/Fishing";

// One log line from its parts (gcc 12's bounds check misreads a chain of temporary strings).
std::string Said(std::initializer_list<std::string_view> parts)
{
    std::string line;
    for (const auto part : parts) line.append(part);
    return line;
}

// Reads the members of one object of the looks; a member of the wrong kind keeps its default.
class Reader
{
public:
    Reader(const Stage::Json& object, std::string where) : _o(object), _where(std::move(where)) {}

    // Null both for a missing member and when the value being read is no object. Absence therefore
    // passes without a warning, and Bad is kept for values that are there but wrong.
    const Stage::Json* Get(const char* name) const
    {
        if (!_o.is_object()) return nullptr;
        const auto it = _o.find(name);
        return it == _o.end() ? nullptr : &*it;
    }
    void Text(const char* name, std::string& out) const
    {
        if (const auto* v = Get(name))
        {
            // An empty text is refused too, so a name or look cannot be blanked from the content.
            if (v->is_string() && !v->get<std::string>().empty())
                out = v->get<std::string>();
            else
                Bad(name, "a text");
        }
    }
    void Number(const char* name, float& out, float min, float max) const
    {
        if (const auto* v = Get(name))
        {
            // Checked as a double before it is narrowed, so 1e300 is refused here instead of
            // reaching a float that cannot hold it.
            if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= min && v->get<double>() <= max)
                out = v->get<float>();
            else
                Bad(name, "a number from " + std::to_string(min) + " to " + std::to_string(max));
        }
    }
    void Whole(const char* name, int& out, int min, int max) const
    {
        if (const auto* v = Get(name))
        {
            // Compared as long long before the cast, so 5000000000 is refused instead of being cut
            // down to an int. A value written 2.0 is refused as well, as the parser stores it as a
            // floating-point number.
            if (v->is_number_integer() && v->get<long long>() >= min && v->get<long long>() <= max)
                out = static_cast<int>(v->get<long long>());
            else
                Bad(name, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        }
    }
    void Point(const char* name, glm::vec3& out) const
    {
        if (const auto* v = Get(name))
        {
            // The length and the kinds are tested before the values are read, since the reads rely
            // on them. One bad coordinate keeps the whole default point; no mix of old and new is
            // made.
            if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() && (*v)[2].is_number() &&
                std::fabs((*v)[0].get<double>()) <= 4 && std::fabs((*v)[1].get<double>()) <= 4 &&
                std::fabs((*v)[2].get<double>()) <= 4)
                out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
            else
                Bad(name, "[x, y, z] within 4 of the rod");
        }
    }
    void Colour(const char* name, std::uint32_t& out) const
    {
        if (const auto* v = Get(name))
        {
            const std::string text = v->is_string() ? v->get<std::string>() : std::string();
            std::uint32_t value = 0;
            const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#';
            const char* begin = text.data() + 1;
            const char* end = text.data() + text.size();
            // The rest after the # must be hex digits to the end: #12G456 stops at the G and is
            // refused. Six digits get full alpha appended, so #FF8000 becomes FF8000FF; eight are
            // taken as they are, with alpha in the lowest byte.
            if (hex && std::from_chars(begin, end, value, 16).ptr == end)
                out = text.size() == 7 ? (value << 8) | 0xFFu : value;
            else
                Bad(name, "\"#RRGGBB\" or \"#RRGGBBAA\"");
        }
    }
    Reader Child(const char* name) const
    {
        // Static because Reader keeps a reference: a local empty object would be gone by the time
        // the child is used. A section that is missing or no object reads as empty, so its members
        // keep their defaults without a warning.
        static const Stage::Json none = Stage::Json::object();
        const auto* v = Get(name);
        return Reader(v && v->is_object() ? *v : none, _where + "." + name);
    }

private:
    // The path in _where grows with each Child, so a warning names the member in full, as in
    // fishing.line.width.
    void Bad(const char* name, const std::string& wanted) const
    {
        Stage::Log::Warning(
            Said({"the fishing looks (", Resource, "): ", _where, ".", name, " must be ", wanted, "; the default is kept"}));
    }
    // Not owned: the parsed JSON has to outlive this reader and its children.
    const Stage::Json& _o;
    std::string _where;
};

const ItemDefinition* Named(const std::string& name)
{
    const auto item = ParseItemName(name);
    return item ? GetItemDefinition(*item) : nullptr;
}

void BuildRod(Stage::GameObject& o, const std::string& look, float scale, const glm::vec3& tip,
              const FishingLooks& looks)
{
    o.GetTransform().localScale = glm::vec3(scale);
    o.AddComponent<Stage::MeshRenderer>(look);
    // The tip is a child of the scaled rod, so its position is in unscaled rod units: at a scale
    // of 0.5, a tip at y = 1 lies 0.5 from the rod's origin, before any scale of a parent.
    Stage::GameObject* point = o.GetScene().CreateObject("RodTip", &o.GetTransform());
    point->GetTransform().localPosition = tip;
    auto* line = o.AddComponent<Stage::LineRenderer>();
    line->startWidth = line->endWidth = looks.lineWidth;
    line->startColor = line->endColor = Stage::Color::Hex(looks.lineColor);
    line->useWorldSpace = true;
    auto* bezier = o.AddComponent<DrawBezier>();
    bezier->lineRenderer = line;
    bezier->SEGMENT_COUNT = looks.segments;
    bezier->layerOrder = looks.layerOrder;
    auto* rod = o.AddComponent<FishAble>();
    rod->drawBezier = bezier;
    // The child's transform is handed over, not a copy of its position, so the start of the line
    // can follow the rod as it moves.
    rod->robBeginPoint = &point->GetTransform();
    rod->fish = Named(looks.fish);
    rod->hook = Named(looks.hook);
    // The names are looked up for each rod built. On a failure the rod is still made and shown,
    // with the null left in its field.
    if (rod->fish == nullptr || rod->hook == nullptr)
        Stage::Log::Warning("the fishing rod's fish \"" + looks.fish + "\" or hook \"" + looks.hook +
                            "\" names no item; the rod does not cast");
}

// Builds the hook's body and two child branches, one for the bubbles and one for the fish, then
// hands them to HookMoving once they exist.
void BuildHook(Stage::GameObject& o, const FishingLooks& looks)
{
    o.AddComponent<Stage::MeshRenderer>(looks.hookLook);
    auto* box = o.AddComponent<Stage::BoxCollider>();
    box->size = glm::vec3(looks.hookSize);
    auto* body = o.AddComponent<Stage::Rigidbody>();
    body->freezeRotation = true;

    Stage::GameObject* bubbles = o.GetScene().CreateObject("Bubbles", &o.GetTransform());
    auto* effect = bubbles->AddComponent<Stage::ParticleSystem>();
    effect->loop = true;
    effect->playOnAwake = true;
    effect->emissionRate = looks.bubbleRate;
    effect->startLifetimeMin = effect->startLifetimeMax = looks.bubbleLifetime;
    effect->startSizeMin = effect->startSizeMax = looks.bubbleSize;
    effect->startSpeedMin = effect->startSpeedMax = looks.bubbleSpeed;
    effect->shapeRadius = 0.05f;
    // Bounds the bubbles alive at once: a rate of 20 with a lifetime of 2 would keep 40 going, but
    // 32 is the limit.
    effect->maxParticles = 32;
    const Stage::Color c = Stage::Color::Hex(looks.bubbleColor);
    effect->startColor = {c.r, c.g, c.b, c.a};
    // The effect is set to play on awake, but its object is switched off, so nothing bubbles until
    // the object is made active.
    bubbles->SetActive(false);

    Stage::GameObject* pivot = o.GetScene().CreateObject("FishContainer", &o.GetTransform());
    Stage::GameObject* fish = o.GetScene().CreateObject("Fish", &pivot->GetTransform());
    // One unit out along the pivot's x axis, so turning the pivot about y carries the fish round a
    // circle of radius 1. The scale below is the fish's own and does not change that radius.
    fish->GetTransform().localPosition = glm::vec3(1.0f, 0.0f, 0.0f);
    fish->GetTransform().localScale = glm::vec3(looks.fishScale);
    fish->AddComponent<Stage::MeshRenderer>(looks.fishLook);
    fish->SetActive(false);

    auto* moving = o.AddComponent<HookMoving>();
    moving->rigidBody = body;
    moving->particleBubble = bubbles;
    moving->fishContainer = &pivot->GetTransform();
    moving->fish = &fish->GetTransform();
}

// Null when the tool has no FishAble, which is how the FishingRods methods tell a rod from other
// tools.
FishAble* RodOf(const Stage::GameObject& tool) { return tool.GetComponent<FishAble>(); }
} // namespace

FishingLooks FishingLooks::Load()
{
    const auto text = Stage::Resources::LoadText(Resource);
    if (!text)
    {
        Stage::Log::Error(Said({"the fishing looks (", Resource, ") could not be read; the built-in ones are used"}));
        return {};
    }
    return Parse(*text);
}

FishingLooks FishingLooks::Parse(const std::string& text)
{
    FishingLooks looks;
    const auto json = Stage::ParseJson(text, Resource);
    if (!json || !json->is_object())
    {
        Stage::Log::Error(Said({"the fishing looks (", Resource, ") are not a JSON object; the built-in ones are used"}));
        return looks;
    }
    const Reader r(*json, "fishing");
    r.Text("fish", looks.fish);
    r.Text("hook", looks.hook);
    r.Child("rodTip").Point("first", looks.tipFirst);
    r.Child("rodTip").Point("third", looks.tipThird);
    const Reader line = r.Child("line");
    line.Number("width", looks.lineWidth, 0.001f, 0.2f);
    line.Colour("color", looks.lineColor);
    line.Whole("segments", looks.segments, 2, 200);
    line.Whole("layerOrder", looks.layerOrder, -1000, 1000);
    const Reader hook = r.Child("hookModel");
    hook.Text("look", looks.hookLook);
    hook.Number("size", looks.hookSize, 0.02f, 1.0f);
    const Reader fish = r.Child("fishModel");
    fish.Text("look", looks.fishLook);
    fish.Number("scale", looks.fishScale, 0.05f, 2.0f);
    const Reader bubbles = r.Child("bubbles");
    bubbles.Colour("color", looks.bubbleColor);
    bubbles.Number("size", looks.bubbleSize, 0.005f, 0.5f);
    bubbles.Number("rate", looks.bubbleRate, 0.0f, 100.0f);
    bubbles.Number("lifetime", looks.bubbleLifetime, 0.05f, 10.0f);
    bubbles.Number("speed", looks.bubbleSpeed, 0.0f, 10.0f);
    return looks;
}

// Calling this again changes nothing for a path that already has a template, even with other
// scales or looks.
void RegisterFishingTemplates(const Voxel::ItemCatalogue& catalogue, float firstScale, float thirdScale,
                              const FishingLooks& looks)
{
    const ItemDefinition* rod = catalogue.GetItemDefinition(static_cast<std::int32_t>(ItemName::fishing_rod));
    if (rod != nullptr)
    {
        // A rod without an icon in the catalogue gets the look item:fishing_rod.
        const std::string look = "item:" + (rod->icon.empty() ? std::string("fishing_rod") : rod->icon);
        if (!rod->prefabFirst.empty() && !Stage::Templates::Has(rod->prefabFirst))
            Stage::Templates::Register(rod->prefabFirst, [look, firstScale, looks](Stage::GameObject& o) {
                BuildRod(o, look, firstScale, looks.tipFirst, looks);
            });
        // Should both views name the same prefab, the registration above wins and this one is
        // passed over, so the first-person scale and tip serve for both.
        if (!rod->prefabThird.empty() && !Stage::Templates::Has(rod->prefabThird))
            Stage::Templates::Register(rod->prefabThird, [look, thirdScale, looks](Stage::GameObject& o) {
                BuildRod(o, look, thirdScale, looks.tipThird, looks);
            });
    }
    // BuildRod resolves the same setting for the rod's hook field, so the rod and the hook
    // template go by one name. A name that is no item registers no hook template, without a
    // message here; the warning comes when a rod is built.
    const auto hookName = ParseItemName(looks.hook);
    const ItemDefinition* hook = hookName ? catalogue.GetItemDefinition(static_cast<std::int32_t>(*hookName)) : nullptr;
    if (hook != nullptr && !hook->prefab.empty() && !Stage::Templates::Has(hook->prefab))
        Stage::Templates::Register(hook->prefab, [looks](Stage::GameObject& o) { BuildHook(o, looks); });
}

bool FishingRods::IsFishingRod(const Stage::GameObject& tool) const { return RodOf(tool) != nullptr; }

// Null for a tool without a FishAble as well as for a rod that holds no hook, so null alone does
// not tell the two apart; IsFishingRod does.
Stage::GameObject* FishingRods::ItemHook(const Stage::GameObject& tool) const
{
    const FishAble* rod = RodOf(tool);
    return rod ? rod->ItemHook.Get() : nullptr;
}

// On a tool that is no rod this does nothing, and the same goes for doFishing and StopFishing, so
// callers need not ask IsFishingRod first.
void FishingRods::SetFishing(Stage::GameObject& tool, Stage::GameObject* hook)
{
    if (FishAble* rod = RodOf(tool)) rod->SetFishing(hook);
}

void FishingRods::doFishing(Stage::GameObject& tool)
{
    if (FishAble* rod = RodOf(tool)) rod->doFishing();
}

void FishingRods::StopFishing(Stage::GameObject& tool)
{
    if (FishAble* rod = RodOf(tool)) rod->StopFishing();
}

} // namespace World
