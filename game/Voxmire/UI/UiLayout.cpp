/*
 * Turns a JSON screen layout into a tree of objects with their UI components. BuildLayout loads
 * and parses the text and hands each widget, in list order, to BuildWidget, which finds the parent
 * by name, creates and places the object and adds what its kind needs. The small readers at the
 * top replace a missing or mistyped value with a fallback, so a bad property does not cost the
 * whole widget. No state is kept between widgets except the tree itself, and FindChild searches it
 * both for parents here and for the screens' own bindings.
 */
#include "game/Voxmire/UI/UiLayout.h"

#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/InputField.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/ui/Text.h"

#include <cmath>
#include <map>

namespace Voxmire::UI
{
namespace
{
using Stage::Json;

// Besides missing and non-numeric values, infinities and magnitudes of 100000 or more give the
// fallback. That bound also keeps the casts to int made by callers in range. A "cell" of 200000
// becomes 80, for example.
float Num(const Json& w, const char* key, float fallback)
{
    if (!w.contains(key) || !w[key].is_number()) return fallback;
    const double v = w[key].get<double>();
    return std::isfinite(v) && std::abs(v) < 1e5 ? static_cast<float>(v) : fallback;
}

// All or nothing: unless the value is an array of exactly two numbers, both components come from
// the fallback.
glm::vec2 Vec(const Json& w, const char* key, glm::vec2 fallback)
{
    if (!w.contains(key) || !w[key].is_array() || w[key].size() != 2 || !w[key][0].is_number() ||
        !w[key][1].is_number())
        return fallback;
    return {static_cast<float>(w[key][0].get<double>()), static_cast<float>(w[key][1].get<double>())};
}

bool Flag(const Json& w, const char* key, bool fallback)
{
    return w.contains(key) && w[key].is_boolean() ? w[key].get<bool>() : fallback;
}

// A missing key, a value of another type and an explicit empty string all come back as "", so
// callers cannot tell them apart.
std::string Str(const Json& w, const char* key)
{
    return w.contains(key) && w[key].is_string() ? w[key].get<std::string>() : "";
}

// Needs '#' and exactly eight hex digits, alpha last. "#FF0000" has seven characters, not nine,
// and so gives the fallback; one bad digit does too.
Stage::Color ColorOf(const Json& w, Stage::Color fallback)
{
    const std::string text = Str(w, "color");
    if (text.size() != 9 || text[0] != '#') return fallback;
    std::uint32_t rgba = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
    {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return fallback;
        // Each digit moves the earlier ones up by four bits, and eight digits fill the 32 bits
        // exactly: "#FF000080" becomes 0xFF000080, red at about half opacity.
        rgba = rgba * 16 + static_cast<std::uint32_t>(digit);
    }
    return Stage::Color::Hex(rgba);
}

Stage::TextAnchor AlignOf(const std::string& name, Stage::TextAnchor fallback)
{
    static const std::map<std::string, Stage::TextAnchor> names{
        {"upper_left", Stage::TextAnchor::UpperLeft},     {"upper_center", Stage::TextAnchor::UpperCenter},
        {"upper_right", Stage::TextAnchor::UpperRight},   {"middle_left", Stage::TextAnchor::MiddleLeft},
        {"middle_center", Stage::TextAnchor::MiddleCenter}, {"middle_right", Stage::TextAnchor::MiddleRight},
        {"lower_left", Stage::TextAnchor::LowerLeft},     {"lower_center", Stage::TextAnchor::LowerCenter},
        {"lower_right", Stage::TextAnchor::LowerRight},
    };
    const auto it = names.find(name);
    return it == names.end() ? fallback : it->second;
}

// Adds the RectTransform at once, which is why the callers use the result of GetComponent without
// a null test.
Stage::GameObject* Child(Stage::GameObject& parent, const std::string& name)
{
    auto* o = parent.GetScene().CreateObject(name, &parent.GetTransform());
    o->AddComponent<Stage::RectTransform>();
    return o;
}

// A "stretch" of four entries wins, and anchor, pos, size and pivot are then ignored; an entry
// that is not a number counts as 0. With none of these keys the widget is a 100 by 100 square
// centred on its parent.
void PlaceFrom(Stage::RectTransform& rect, const Json& w)
{
    if (w.contains("stretch") && w["stretch"].is_array() && w["stretch"].size() == 4)
    {
        float m[4]{};
        for (int i = 0; i < 4; ++i) m[i] = w["stretch"][i].is_number() ? w["stretch"][i].get<float>() : 0.0f;
        rect.Stretch(m[0], m[1], m[2], m[3]);
        return;
    }
    rect.Place(Vec(w, "anchor", {0.5f, 0.5f}), Vec(w, "pos", {0, 0}), Vec(w, "size", {100, 100}),
               Vec(w, "pivot", {0.5f, 0.5f}));
}

// The align argument is only the default for a missing or unknown "align".
Stage::Text* Label(Stage::GameObject& o, const Json& w, Stage::TextAnchor align)
{
    auto* text = o.AddComponent<Stage::Text>(Str(w, "text"));
    text->fontSize = Num(w, "fontSize", 28);
    text->bold = Flag(w, "bold", false);
    text->alignment = AlignOf(Str(w, "align"), align);
    // Without the key the component keeps its own colour; a colour that is present but malformed
    // gives white.
    if (w.contains("color")) text->color = ColorOf(w, Stage::Color::White());
    return text;
}

// The raycast argument is the default when the widget has no "raycast": images pass false, while
// buttons and input fields pass true because they have to receive presses.
Stage::Image* Picture(Stage::GameObject& o, const Json& w, bool raycast)
{
    auto* image = o.AddComponent<Stage::Image>();
    image->sprite = Str(w, "sprite");
    image->color = ColorOf(w, Stage::Color::White());
    image->type = Flag(w, "sliced", false) ? Stage::ImageType::Sliced : Stage::ImageType::Simple;
    image->preserveAspect = Flag(w, "preserveAspect", false);
    image->raycastTarget = Flag(w, "raycast", raycast);
    return image;
}

// Lays the slots out row by row from the top left, as a block centred on the grid's own rectangle.
// Ten slots in 4 columns, with cell 80 and gap 6, make 3 rows and a block of 338 by 252.
void Grid(Stage::GameObject& o, const Json& w)
{
    const int slots = static_cast<int>(Num(w, "slots", 0));
    // No more columns than slots, so that a short row is still centred: 3 slots under the default
    // of 8 columns use 3. At least 1, because columns is a divisor below, even for a grid with no
    // slots.
    const int columns = std::max(1, std::min(static_cast<int>(Num(w, "columns", 8)), static_cast<int>(Num(w, "slots", 0))));
    const float cell = Num(w, "cell", 80), gap = Num(w, "gap", 6);
    const bool counts = Flag(w, "counts", true);
    const int first = std::max(0, static_cast<int>(Num(w, "first", 0)));
    const Json bases = w.contains("bases") && w["bases"].is_array() ? w["bases"] : Json::array();
    // Division rounded up, so a partly filled last row counts: (10 + 3) / 4 = 3.
    const int rows = (slots + columns - 1) / columns;
    const float width = static_cast<float>(columns) * cell + static_cast<float>(columns - 1) * gap;
    const float height = static_cast<float>(rows) * cell + static_cast<float>(std::max(0, rows - 1)) * gap;
    // The cap of 256 bounds how many objects one grid in a layout can create.
    for (int i = 0; i < slots && i < 256; ++i)
    {
        const int col = i % columns, row = i / columns;
        // Only the name is shifted by "first"; position and base still go by i. With "first" 9 the
        // first slot is "Slot9" and takes bases[0].
        auto* slot = Child(o, "Slot" + std::to_string(first + i));
        // Positions are slot centres measured from the grid's centre. In the 338 by 252 block the
        // first slot lies at (-129, 86), the next one 86 to the right, and each further row 86
        // lower.
        slot->GetComponent<Stage::RectTransform>()->Place(
            {0.5f, 0.5f},
            {-width / 2 + cell / 2 + static_cast<float>(col) * (cell + gap),
             height / 2 - cell / 2 - static_cast<float>(row) * (cell + gap)},
            {cell, cell});
        auto* frame = slot->AddComponent<Stage::Image>();
        frame->sprite = "slot";
        // The list may be shorter than the grid; a slot without a string entry gets no "Base"
        // child.
        if (static_cast<std::size_t>(i) < bases.size() && bases[static_cast<std::size_t>(i)].is_string())
        {
            auto* base = Child(*slot, "Base");
            base->GetComponent<Stage::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {cell * 0.7f, cell * 0.7f});
            auto* picture = base->AddComponent<Stage::Image>();
            picture->sprite = bases[static_cast<std::size_t>(i)].get<std::string>();
            picture->color = {1, 1, 1, 0.35f};
            picture->raycastTarget = false;
            picture->preserveAspect = true;
        }
        auto* icon = Child(*slot, "Icon");
        icon->GetComponent<Stage::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {cell * 0.72f, cell * 0.72f});
        auto* image = icon->AddComponent<Stage::Image>();
        image->raycastTarget = false;
        image->preserveAspect = true;
        // No sprite is set here, so the image starts disabled and the slot looks empty until other
        // code gives it an icon.
        image->SetEnabled(false);
        if (counts)
        {
            auto* count = Child(*slot, "Count");
            // The insets are left, bottom, right, top. Half the cell is cut off at the top, so the
            // count stays in the lower part: 38 units high in a cell of 80.
            count->GetComponent<Stage::RectTransform>()->Stretch(4, 2, 6, cell * 0.5f);
            auto* text = count->AddComponent<Stage::Text>();
            // Scales with the cell but stays legible in small ones: a cell of 80 gives 24, a cell
            // of 40 would give 12 and is raised to 16.
            text->fontSize = std::max(16.0f, cell * 0.3f);
            text->bold = true;
            text->alignment = Stage::TextAnchor::LowerRight;
        }
    }
}

// Returns false for a widget without a name, with a parent that is not found, or of an unknown
// kind; the caller logs it.
bool BuildWidget(Stage::GameObject& root, const Json& w)
{
    const std::string name = Str(w, "name"), kind = Str(w, "kind");
    if (name.empty()) return false;
    Stage::GameObject* parent = &root;
    if (const std::string p = Str(w, "parent"); !p.empty())
    {
        // Searches what has been built so far, so a parent must come earlier in the list. Children
        // made by the code, such as a grid's "Slot0", can be parents too.
        parent = FindChild(root, p);
        if (parent == nullptr) return false;
    }
    Stage::GameObject* o = Child(*parent, name);
    PlaceFrom(*o->GetComponent<Stage::RectTransform>(), w);
    if (kind == "image")
    {
        Picture(*o, w, false);
        if (const std::string icon = Str(w, "icon"); !icon.empty())
        {
            auto* child = Child(*o, "Icon");
            child->GetComponent<Stage::RectTransform>()->Stretch(14, 14, 14, 14);
            auto* image = child->AddComponent<Stage::Image>();
            image->sprite = icon;
            image->preserveAspect = true;
            image->raycastTarget = false;
        }
    }
    else if (kind == "text")
        Label(*o, w, Stage::TextAnchor::MiddleCenter);
    else if (kind == "button")
    {
        Picture(*o, w, true);
        o->AddComponent<Stage::Button>();
        if (const std::string icon = Str(w, "icon"); !icon.empty())
        {
            auto* child = Child(*o, "Icon");
            child->GetComponent<Stage::RectTransform>()->Stretch(12, 12, 12, 12);
            auto* image = child->AddComponent<Stage::Image>();
            image->sprite = icon;
            image->preserveAspect = true;
            image->raycastTarget = false;
        }
        if (w.contains("label"))
        {
            auto* child = Child(*o, "Label");
            child->GetComponent<Stage::RectTransform>()->Stretch(8, 4, 8, 4);
            // The label works on a copy of the widget, so it shares the button's fontSize, bold
            // and align. Its text comes from "label", and "color" is removed because that tints
            // the button's picture, not the words.
            Json label = w;
            label["text"] = Str(w, "label");
            label.erase("color");
            Label(*child, label, Stage::TextAnchor::MiddleCenter);
        }
    }
    else if (kind == "input")
    {
        Picture(*o, w, true);
        auto* field = o->AddComponent<Stage::InputField>();
        auto* textObject = Child(*o, "Text");
        textObject->GetComponent<Stage::RectTransform>()->Stretch(14, 6, 14, 6);
        // As with a button's label, the style is copied without "color", which belongs to the
        // field's background. The text is emptied so that the field starts blank.
        Json textStyle = w;
        textStyle["text"] = "";
        textStyle.erase("color");
        field->textComponent = Label(*textObject, textStyle, Stage::TextAnchor::UpperLeft);
        field->textComponent->color = Stage::Color::Hex(0x202020FF);
        field->textComponent->shadow = false;
        auto* hint = Child(*o, "Placeholder");
        hint->GetComponent<Stage::RectTransform>()->Stretch(14, 6, 14, 6);
        // Only the text of the style changes, and the rectangle has the same insets, so the hint
        // sits exactly where the typed text will appear.
        textStyle["text"] = Str(w, "placeholder");
        auto* hintText = Label(*hint, textStyle, Stage::TextAnchor::UpperLeft);
        hintText->color = Stage::Color::Hex(0x80808080);
        hintText->shadow = false;
        field->placeholder = hintText;
        field->characterLimit = static_cast<int>(Num(w, "limit", 0));
    }
    else if (kind == "grid")
        Grid(*o, w);
    else if (kind != "box")
        return false;
    if (w.contains("tag") && w["tag"].is_string()) o->tag = w["tag"].get<std::string>();
    // Comes after the widget's children are made. Later widgets can still name an inactive one as
    // parent, because FindChild ignores the active state.
    if (!Flag(w, "active", true)) o->SetActive(false);
    return true;
}
} // namespace

// Depth first, each object before its children, and the first match wins. Names such as "Icon" or
// "Label" repeat across widgets, so search for them from the widget that owns them. The const_cast
// lets callers change what they find through a const root.
Stage::GameObject* FindChild(const Stage::GameObject& root, std::string_view name)
{
    if (root.name == name) return const_cast<Stage::GameObject*>(&root);
    for (auto* child : root.GetTransform().Children())
        if (auto* found = FindChild(child->GetGameObject(), name)) return found;
    return nullptr;
}

bool BuildLayout(Stage::GameObject& root, const std::string& name)
{
    // A root that already has a rectangle keeps it, so a caller can place the root itself before
    // the build.
    if (root.GetComponent<Stage::RectTransform>() == nullptr) root.AddComponent<Stage::RectTransform>()->Stretch();
    const std::string resource = "UI/" + name;
    const auto text = Stage::Resources::LoadText(resource);
    if (!text)
    {
        Stage::Log::Error("the screen layout " + resource + " cannot be read");
        return false;
    }
    const auto json = Stage::ParseJson(*text, resource);
    if (!json || !json->is_object() || !json->contains("widgets") || !(*json)["widgets"].is_array())
    {
        Stage::Log::Error("the screen layout " + resource + " has no list of widgets");
        return false;
    }
    // Becomes false at the first widget that fails, but the loop goes on, so one run logs every
    // widget that does not read and builds the others. A widget whose parent was never created
    // fails in its turn.
    bool whole = true;
    for (const auto& w : (*json)["widgets"])
        if (!w.is_object() || !BuildWidget(root, w))
        {
            Stage::Log::Error("the screen layout " + resource + " has a widget that does not read: " +
                              (w.is_object() ? w.value("name", std::string("(no name)")) : std::string("(not an object)")));
            whole = false;
        }
    return whole;
}

} // namespace Voxmire::UI
