/*
 * Builds the purchase confirm once, hidden, and afterwards only fills in its text and switches it
 * on or off. The store's dialogue decides what is shown: Update mirrors it each frame, and a
 * button press goes through Answer to the store and back through Update. The store is held by
 * reference and the scene objects by plain pointer, so both must outlive this object.
 */
#include "game/Client/StoreConfirm.h"

#include "platform/phone/DesktopStore.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/ui/Text.h"

#include <string>

namespace Voxmire::Client
{
namespace
{
Stage::GameObject* Widget(Stage::Scene& scene, const std::string& name, Stage::GameObject* parent)
{
    auto* o = scene.CreateObject(name, &parent->GetTransform());
    o->AddComponent<Stage::RectTransform>();
    return o;
}
} // namespace

StoreConfirm::StoreConfirm(Stage::Scene& scene, Phone::DesktopStore& store) : _store(store)
{
    _canvas = scene.CreateObject("StoreDialogue");
    _canvas->AddComponent<Stage::Canvas>()->sortingOrder = 100; // over every screen of the game
    _canvas->AddComponent<Stage::RectTransform>();
    auto* dim = Widget(scene, "Dim", _canvas);
    dim->GetComponent<Stage::RectTransform>()->Stretch();
    dim->AddComponent<Stage::Image>()->color = {0, 0, 0, 0.6f};
    auto* panel = Widget(scene, "Panel", _canvas);
    panel->GetComponent<Stage::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {620, 300});
    auto* panelImage = panel->AddComponent<Stage::Image>();
    panelImage->sprite = "panel";
    panelImage->type = Stage::ImageType::Sliced;
    auto* title = Widget(scene, "Title", panel)->AddComponent<Stage::Text>("Store");
    title->GetComponent<Stage::RectTransform>()->Place({0.5f, 1}, {0, -40}, {500, 50});
    title->fontSize = 34;
    title->bold = true;
    _text = Widget(scene, "Content", panel)->AddComponent<Stage::Text>();
    _text->GetComponent<Stage::RectTransform>()->Place({0.5f, 0.5f}, {0, 20}, {560, 90});
    _text->fontSize = 28;
    // Both buttons come from this builder; the flag, captured by value, tells the click which
    // answer to give. The handler also captures this, so no click may arrive after the confirm is
    // gone.
    auto button = [&](const char* name, const char* label, float x, bool buy) {
        auto* b = Widget(scene, name, panel);
        b->GetComponent<Stage::RectTransform>()->Place({0.5f, 0}, {x, 60}, {220, 72});
        auto* image = b->AddComponent<Stage::Image>();
        image->sprite = "button";
        image->type = Stage::ImageType::Sliced;
        b->AddComponent<Stage::Button>()->onClick.Add(Stage::Delegate<void()>::Unique([this, buy] { Answer(buy); }));
        auto* text = Widget(scene, "Label", b)->AddComponent<Stage::Text>(label);
        text->GetComponent<Stage::RectTransform>()->Stretch();
        text->fontSize = 28;
        text->bold = true;
        // The label covers the whole button, so it must not take the press meant for the button
        // below it.
        text->raycastTarget = false;
    };
    button("StoreBuy", "Buy", -130, true);
    button("StoreCancel", "Cancel", 130, false);
    _canvas->SetActive(false);
}

bool StoreConfirm::Shown() const { return _canvas->ActiveSelf(); }

void StoreConfirm::Update()
{
    const auto& dialogue = _store.Dialogue();
    // Without a dialogue the old text stays; the canvas is hidden then.
    if (dialogue) _text->text = "Buy " + dialogue->title + " for " + dialogue->price + "?";
    if (Shown() != dialogue.has_value()) _canvas->SetActive(dialogue.has_value());
}

void StoreConfirm::Answer(bool buy)
{
    _store.Answer(buy ? Phone::StoreAnswer::Bought : Phone::StoreAnswer::Canceled);
    // Follows the store's new state at once instead of waiting for the next frame.
    Update();
}

} // namespace Voxmire::Client
