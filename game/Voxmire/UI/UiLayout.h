// Screen layouts are content: content/UI/<Name>.json lists a screen's
// widgets (boxes, images, labels, buttons, text fields and grids of bag
// slots) with their rectangles, sprites from the generated atlas and texts;
// the screen's code finds them by name and binds their behaviour. Sizes are
// canvas units (the screen's short side is 720 of them), so a screen scales
// with the window and reads the same on a phone and a desktop.
//
// Format: {"widgets":[{...}, ...]}, each widget
//   "name", "kind" (box, image, text, button, input, grid), "parent" (an earlier widget; default the
//   screen's root), either "stretch" [left, bottom, right, top] or "anchor" [x, y], "pos" [x, y],
//   "size" [w, h] and "pivot" [x, y]; "active" (default true); "color" "#RRGGBBAA";
//   image and button: "sprite", "sliced", "preserveAspect", "raycast", "icon" (a sprite drawn on
//   it); button: "label" (a text on it); text and button labels: "text", "fontSize", "bold",
//   "align" (upper_left ... lower_right); input: "placeholder", "limit";
//   grid: "slots", "columns", "cell" (a slot's side), "gap", "counts" (a count label per slot),
//   "bases" (placeholder sprites, one per slot), "first" (the number of its first slot, for a
//   bag whose slots lie in several grids, as a crafting grid's result).
// A grid's slots are "Slot0"... with the children "Icon", "Count" and "Base".
#pragma once

#include "platform/stage/scene/GameObject.h"

#include <string>
#include <string_view>

namespace Voxmire::UI
{

// Builds the widgets of content/UI/<name>.json under root (which gets a rectangle stretched over its
// parent). A missing or broken file, or a widget that does not read, is logged; what reads is built.
bool BuildLayout(Stage::GameObject& root, const std::string& name);

// A descendant of root by name, active or not (root itself when it has the name); null when none.
Stage::GameObject* FindChild(const Stage::GameObject& root, std::string_view name);

template <class T> T* FindWidget(const Stage::GameObject& root, std::string_view name)
{
    Stage::GameObject* object = FindChild(root, name);
    return object ? object->template GetComponent<T>() : nullptr;
}

} // namespace Voxmire::UI
