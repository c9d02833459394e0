// The popup kinds the game has, by class name: how each one's template is
// built and how it is opened the way its callers open it, so that the
// runner (and the desktop's keys) open any popup by its name. A new popup
// joins by adding its entry to the table in PopupKinds.cpp.
#pragma once

#include "game/Voxmire/UI/PopupBase.h"
#include "platform/stage/storage/Json.h"

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Stage
{
class GameObject;
class Scene;
} // namespace Stage

namespace Voxmire::UI
{

// An argument a popup cannot be opened with (a bag layout out of range, a chest that is not one).
struct BadPopupArgument : std::invalid_argument
{
    using std::invalid_argument::invalid_argument;
};

struct PopupKind
{
    std::string_view name;                  // the class name, MyPrefabPath's key
    void (*build)(Stage::GameObject& root); // the template, built hidden
    // Shows the popup as its callers do, with the argument ("" for none; its meaning is the kind's)
    // and the hide callback (none for null).
    void (*open)(const std::string& arg, std::function<void()> callbackHide);
    PopupCommon* (*registered)(); // the registered popup, null when there is none
};

template <class T> PopupCommon* RegisteredPopup()
{
    using Engine::Manager::ServiceLocator;
    return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr;
}

std::span<const PopupKind> AllPopupKinds();
const PopupKind* FindPopupKind(std::string_view name);

// Registers every kind's template under its MyPrefabPath path (once; later calls change nothing),
// and the popups by name (World::IPopups, what the player opens chests and the continue popup with).
void RegisterPopupTemplates();

// Opens the popup of that class; BadPopupArgument for an unknown class or a refused argument.
void OpenPopup(std::string_view name, const std::string& arg, std::function<void()> callbackHide = nullptr);

// The popups showing now, the one on top last.
std::vector<PopupCommon*> ShowingPopups();
// The showing popups for a snapshot: each {"name", "shows": Describe()}, the one on top last.
Stage::Json PopupsState();

// A popup's root object starts hidden, with a canvas over the HUD and the dimmed background
// "Bg"; the layout content/UI/<layout>.json is built on it. Returns the root.
Stage::GameObject& BeginPopupTemplate(Stage::GameObject& root, const std::string& layout);

} // namespace Voxmire::UI
