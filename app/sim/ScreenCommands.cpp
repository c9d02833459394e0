// The screens: opening a popup by its class name, pressing a named button of
// an open screen (a popup, or the HUD "UiGamePlay"), tapping and holding the
// slots of a bag view that is showing, and typing into a screen's text field.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/Voxmire/GameApp.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/UiBagBase.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/EventTrigger.h"
#include "platform/stage/ui/InputField.h"

namespace Voxmire
{
namespace
{
using UI::PopupCommon;

// Popup and Press both put this list in their answer after acting, so the caller sees which popups
// the action left showing.
Stage::Json Showing()
{
    // Made an array outright, so that with no popup showing the answer holds [] and not null.
    Stage::Json names = Stage::Json::array();
    for (const auto* popup : UI::ShowingPopups()) names.push_back(popup->ClassName());
    return names;
}

// The root object of an open screen: a showing popup of that class, or the HUD.
Stage::GameObject& Screen(Sim& sim, const std::string& name)
{
    // When two popups of one class are showing, the first in the list is taken.
    for (auto* popup : UI::ShowingPopups())
        if (popup->ClassName() == name) return popup->GetGameObject();
    // Only these two names are looked up in the scene, so no other scene object can be addressed
    // as a screen. One that is there but inactive ends in the same error as one that is absent.
    if (name == "UiGamePlay" || name == "UiHome")
        if (auto* hud = sim.Game().Host().Scenes().ActiveScene().Find(name); hud && hud->ActiveInHierarchy())
            return *hud;
    throw CommandError("no open screen \"" + name + "\"");
}

// Walks depth first, a parent before its children, and appends to `out`; that order is what a
// numeric "entry" of Press counts in.
void Collect(Stage::GameObject& object, const std::string& name, std::vector<Stage::GameObject*>& out)
{
    // An inactive object ends the walk for its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    // The name alone is not enough: a label or picture that shares it is passed over, so each
    // object found has a Button or an EventTrigger. Press relies on that.
    if (object.name == name && (object.GetComponent<Stage::Button>() || object.GetComponent<Stage::EventTrigger>()))
        out.push_back(&object);
    for (auto* child : object.GetTransform().Children()) Collect(child->GetGameObject(), name, out);
}

Stage::Json Popup(Sim& sim, const Fields& in)
{
    const std::string name = in.String("name");
    // The argument: a text (a layout's name, a chest's bag) or a whole number (a layout's value).
    std::string arg;
    // The kind is tested before reading, since String refuses a number. A whole number 3 is handed
    // on as the text "3", and a missing argument as an empty text.
    if (in.IsString("arg"))
        arg = in.String("arg");
    else if (in.Has("arg"))
        arg = std::to_string(in.Whole("arg", -1000000, 1000000));
    sim.Game(); // a game is running
    // Rethrown as a CommandError, a bad argument is answered with its own text; otherwise Execute
    // would log it and put "command failed: " before it.
    try
    {
        UI::OpenPopup(name, arg);
    }
    catch (const UI::BadPopupArgument& e)
    {
        throw CommandError(e.what());
    }
    Stage::Json result = Ok();
    result["popups"] = Showing();
    return result;
}

// "entry" has two meanings. A number picks among the buttons of that name in the whole screen,
// counted from 0; a text names a child object, and the search is narrowed to it.
Stage::Json Press(Sim& sim, const Fields& in)
{
    Stage::GameObject& screen = Screen(sim, in.String("popup"));
    // Without a button, the entry's own (a recipe of a list).
    const std::string button = in.Has("button") || !in.IsString("entry") ? in.String("button") : in.String("entry");
    Stage::GameObject* within = &screen;
    std::int64_t index = 0;
    if (in.Has("entry"))
    {
        if (!in.IsString("entry"))
            index = in.Whole("entry", 0, 100000);
        else
        {
            within = UI::FindChild(screen, in.String("entry"));
            if (within == nullptr || !within->ActiveInHierarchy())
                throw CommandError("no entry \"" + in.String("entry") + "\" showing in " + in.String("popup"));
        }
    }
    std::vector<Stage::GameObject*> found;
    // Collect tests its starting object too, so an entry that is itself the button is found.
    Collect(*within, button, found);
    if (found.empty()) throw CommandError("no button \"" + button + "\" showing in " + in.String("popup"));
    // With three buttons found, entries 0 to 2 pass and 3 is refused. A text entry leaves the
    // index at 0 and so takes the first one found within it.
    if (index >= static_cast<std::int64_t>(found.size()))
        throw CommandError("button \"" + button + "\" has " + std::to_string(found.size()) + " entries");
    Stage::GameObject& target = *found[static_cast<std::size_t>(index)];
    // An object with both components is pressed as a Button. In the other branch the trigger
    // cannot be null, because Collect let the object in for having one of the two.
    if (auto* b = target.GetComponent<Stage::Button>())
    {
        // Tested before the handlers are invoked, so a disabled button gives an error rather than
        // an ok with no effect.
        if (!b->Interactable()) throw CommandError("button \"" + button + "\" cannot be pressed now");
        b->onClick.Invoke();
    }
    else
    {
        // A pad button: pressed and let go, as a quick tap.
        auto* trigger = target.GetComponent<Stage::EventTrigger>();
        Stage::PointerEventData event;
        trigger->onPointerDown.Invoke(event);
        trigger->onPointerUp.Invoke(event);
        trigger->onPointerClick.Invoke(event);
    }
    Stage::Json result = Ok();
    result["popups"] = Showing();
    return result;
}

// The bag views showing now, the top screen's first.
UI::UiBagBase* ViewOf(Sim& sim, const std::string& bag)
{
    auto search = [&](Stage::GameObject& root) -> UI::UiBagBase* {
        std::vector<UI::UiBagBase*> views;
        root.GetComponentsInChildren<UI::UiBagBase>(views);
        for (auto* view : views)
            if (view->_bagName == bag && view->IsActiveAndEnabled()) return view;
        return nullptr;
    };
    // Walked from the back, so of two popups showing the same bag the later in the list wins. The
    // HUD is searched only when no popup has a view of it.
    const auto popups = UI::ShowingPopups();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
        if (auto* view = search((*it)->GetGameObject())) return view;
    if (auto* hud = sim.Game().Host().Scenes().ActiveScene().Find("UiGamePlay"))
        if (auto* view = search(*hud)) return view;
    return nullptr;
}

Stage::Json TapView(Sim& sim, const Fields& in)
{
    const std::string bag = in.String("bag");
    UI::UiBagBase* view = ViewOf(sim, bag);
    if (view == nullptr) throw CommandError("no bag view of \"" + bag + "\" is showing");
    const int slots = static_cast<int>(view->_imgSlot.size());
    // A view of 27 slots takes 0 to 26.
    const int slot = static_cast<int>(in.Whole("slot", 0, std::max(0, slots - 1)));
    const double hold = in.Number("hold", {0, 60}, 0);
    view->PointerDown(slot);
    // The game runs between down and up, so its frames see the slot held; without "hold" both
    // calls come with no game time between them.
    if (hold > 0) sim.Game().Advance(hold);
    view->PointerUp(slot);
    Stage::Json result = Ok();
    result["view"] = view->Describe();
    return result;
}

Stage::Json Type(Sim& sim, const Fields& in)
{
    Stage::GameObject& screen = Screen(sim, in.String("popup"));
    const std::string field = in.String("field");
    auto* input = UI::FindWidget<Stage::InputField>(screen, field);
    // A field that exists but is hidden is refused just like a missing one.
    if (input == nullptr || !input->GetGameObject().ActiveInHierarchy())
        throw CommandError("no text field \"" + field + "\" showing in " + in.String("popup"));
    input->ActivateInputField();
    input->Insert(in.String("text"));
    if (in.Bool("submit", false)) input->Submit();
    Stage::Json result = Ok();
    // The field's own content after the typing, which can differ from the text sent, for instance
    // when it already held some.
    result["text"] = input->GetText();
    return result;
}
} // namespace

std::span<const Command> ScreenCommands()
{
    // Static because the returned span points into it. The names in braces are the only fields a
    // handler may read: Dispatch passes them to Fields, and reading an undeclared one raises
    // std::logic_error.
    static const std::vector<Command> commands{
        {"popup", {"name", "arg"}, Popup},
        {"press", {"popup", "button", "entry"}, Press},
        {"tap_view", {"bag", "slot", "hold"}, TapView},
        {"type", {"popup", "field", "text", "submit"}, Type},
    };
    return commands;
}

} // namespace Voxmire
