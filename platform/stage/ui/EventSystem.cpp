/*
 * Routes pointer and typing input to widgets by raycasting to a graphic and walking up its parents
 * to a handler. Each pointer id has a record of what it hovers and what its press would click or
 * drag. PointerDown and PointerUp both begin with PointerMove, so they act on the hover at their
 * own position. Scripted clicks and presses check that the widget can be reached, then make the
 * same pointer calls.
 */
#include "platform/stage/ui/EventSystem.h"

#include "platform/stage/ui/Canvas.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/ui/Graphic.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/ui/InputField.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Stage
{

namespace
{
// Climbs from o to the nearest object with an active, enabled Handler component; a disabled one is
// passed over and the search goes on upwards. owner is written only on success, so HandlerObject
// returns null when nothing is found.
template <class Handler> Handler* HandlerUp(GameObject* o, GameObject** owner = nullptr)
{
    for (; o != nullptr; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr)
        for (Handler* h : o->GetComponents<Handler>())
            if (auto* c = dynamic_cast<Component*>(h); c && c->IsActiveAndEnabled())
            {
                if (owner) *owner = o;
                return h;
            }
    return nullptr;
}

template <class Handler> GameObject* HandlerObject(GameObject* o)
{
    GameObject* owner = nullptr;
    HandlerUp<Handler>(o, &owner);
    return owner;
}

std::vector<GameObject*> Chain(GameObject* o)
{
    std::vector<GameObject*> out;
    for (; o != nullptr; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr)
        out.push_back(o);
    return out;
}

void CollectGraphics(GameObject& o, std::vector<Graphic*>& out)
{
    // An inactive object cuts off its whole subtree, while a disabled graphic drops only itself.
    // Parents are added before their children, which puts children on top.
    if (!o.ActiveInHierarchy()) return;
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->IsActiveAndEnabled()) out.push_back(g);
    for (Transform* child : o.GetTransform().Children()) CollectGraphics(child->GetGameObject(), out);
}
} // namespace

EventSystem::EventSystem(Host& host) : _host(host) {}

void EventSystem::SetScreenSize(float width, float height)
{
    _width = std::max(1.0f, width);
    _height = std::max(1.0f, height);
    ApplyScreen();
}

// Nested canvases are left out because CollectGraphics reaches their graphics from the root;
// listing them too would draw those twice.
std::vector<Canvas*> EventSystem::CanvasesInDrawOrder() const
{
    std::vector<Canvas*> out;
    for (Scene* scene : {&_host.Scenes().ActiveScene(), &_host.Scenes().PersistentScene()})
        for (GameObject* o : scene->Objects())
            if (o->ActiveInHierarchy())
                for (Canvas* c : o->GetComponents<Canvas>())
                    if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
    // The sort is stable: with equal sortingOrder, canvases of the persistent scene stay after,
    // and so above, those of the active scene.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void EventSystem::ApplyScreen() const
{
    // Neither activity nor nesting is checked, so a canvas that is switched on later already has
    // the right size.
    for (Scene* scene : {&_host.Scenes().ActiveScene(), &_host.Scenes().PersistentScene()})
        for (GameObject* o : scene->Objects())
            for (Canvas* c : o->GetComponents<Canvas>()) c->SetScreenSize(_width, _height);
}

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() const
{
    std::vector<Graphic*> out;
    for (Canvas* c : CanvasesInDrawOrder()) CollectGraphics(c->GetGameObject(), out);
    return out;
}

Graphic* EventSystem::Raycast(glm::vec2 screenPoint) const
{
    ApplyScreen();
    const auto graphics = GraphicsInDrawOrder();
    // Backwards, because the last graphic drawn is on top. One with raycastTarget off lets the
    // point through to what lies below.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->Raycast(screenPoint)) return *it;
    return nullptr;
}

EventSystem::Pointer& EventSystem::GetPointer(int id)
{
    // Creates the record on first use. Adding other ids to the map leaves this reference valid; it
    // lasts until PointerLeave erases the id.
    auto& p = _pointers[id];
    p.data.pointerId = id;
    return p;
}

void EventSystem::UpdateHover(Pointer& p, GameObject* now)
{
    GameObject* before = p.hovered.Get();
    if (before == now) return;
    // Comparing whole chains spares the shared ancestors: moving from A to its sibling B under
    // panel P sends exit to A and enter to B, and nothing to P.
    const auto oldChain = Chain(before), newChain = Chain(now);
    auto in = [](const std::vector<GameObject*>& v, GameObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    p.data.pointerEnter = now;
    for (GameObject* o : oldChain)
        if (!in(newChain, o))
            for (auto* h : o->GetComponents<IPointerExitHandler>()) h->OnPointerExit(p.data);
    p.hovered = now;
    for (GameObject* o : newChain)
        if (!in(oldChain, o))
            for (auto* h : o->GetComponents<IPointerEnterHandler>()) h->OnPointerEnter(p.data);
}

void EventSystem::PointerMove(int pointerId, glm::vec2 position)
{
    Pointer& p = GetPointer(pointerId);
    p.data.delta = position - p.data.position;
    p.data.position = position;
    Graphic* hit = Raycast(position);
    UpdateHover(p, hit ? &hit->GetGameObject() : nullptr);
    if (p.down)
    {
        // Measured from the press, not from the last move, so slow movement adds up: an offset of
        // (6, 8) is 10 pixels and starts the drag. It then stays on even if the pointer comes
        // back.
        if (!p.data.dragging && glm::distance(position, p.data.pressPosition) >= DragThreshold)
            p.data.dragging = true;
        // The drag goes to the object found at the press, wherever the pointer is now, so it
        // continues after sliding off the widget.
        if (p.data.dragging)
            if (GameObject* d = p.dragTarget.Get())
                if (auto* h = HandlerUp<IDragHandler>(d)) h->OnDrag(p.data);
    }
}

void EventSystem::PointerDown(int pointerId, glm::vec2 position, int button)
{
    // Brings the hover up to date first, since every press target below is derived from it.
    PointerMove(pointerId, position);
    Pointer& p = GetPointer(pointerId);
    p.down = true;
    p.data.button = button;
    p.data.pressPosition = position;
    p.data.dragging = false;
    p.data.delta = {0, 0};
    GameObject* hit = p.hovered.Get();

    // The three targets are looked up separately and may differ: a button inside a draggable panel
    // can take the click while the panel takes the drag.
    GameObject* pressObject = HandlerObject<IPointerDownHandler>(hit);
    p.press = pressObject;
    p.clickTarget = HandlerObject<IPointerClickHandler>(hit);
    p.dragTarget = HandlerObject<IDragHandler>(hit);
    p.data.pointerPress = pressObject ? pressObject : p.clickTarget.Get();

    // A press anywhere else ends the edit of the focused field.
    if (InputField* f = _focused.Get())
        if (p.clickTarget.Get() != &f->GetGameObject())
        {
            // Cleared before the call, so code that runs during deactivation already finds no
            // focused field.
            _focused = nullptr;
            f->DeactivateInputField();
        }
    if (pressObject)
        for (auto* h : pressObject->GetComponents<IPointerDownHandler>()) h->OnPointerDown(p.data);
}

void EventSystem::PointerUp(int pointerId, glm::vec2 position, int button)
{
    PointerMove(pointerId, position);
    Pointer& p = GetPointer(pointerId);
    // A release without a press only updates the hover.
    if (!p.down) return;
    p.down = false;
    p.data.button = button;
    if (GameObject* press = p.press.Get())
        for (auto* h : press->GetComponents<IPointerUpHandler>()) h->OnPointerUp(p.data);
    GameObject* click = p.clickTarget.Get();
    // Handler owners are compared, not the graphics hit: pressing on a button's label and
    // releasing on its background is still a click, while releasing on another button is none.
    if (click && HandlerObject<IPointerClickHandler>(p.hovered.Get()) == click)
    {
        for (auto* h : click->GetComponents<IPointerClickHandler>()) h->OnPointerClick(p.data);
        // Checked after the click handlers, since focus follows only if the field reports itself
        // focused by then.
        if (auto* field = click->GetComponent<InputField>(); field && field->IsFocused()) _focused = field;
    }
    // Reset last, so the up and click handlers can still read dragging and pointerPress.
    p.press = nullptr;
    p.clickTarget = nullptr;
    p.dragTarget = nullptr;
    p.data.dragging = false;
    p.data.pointerPress = nullptr;
}

void EventSystem::PointerLeave(int pointerId)
{
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    // A pointer still held is released at its last position, which can complete a click; Release
    // depends on this. The hover then ends with exit calls before the record goes.
    if (it->second.down) PointerUp(pointerId, it->second.data.position, it->second.data.button);
    UpdateHover(it->second, nullptr);
    _pointers.erase(pointerId);
}

bool EventSystem::IsPointerOverUi(int pointerId) const
{
    // Uses find rather than GetPointer, so that asking about an unknown id does not create a
    // record.
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.hovered.Get() != nullptr;
}

bool EventSystem::IsDragging(int pointerId) const
{
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.down && it->second.data.dragging;
}

bool EventSystem::IsPressOnUi(int pointerId) const
{
    auto it = _pointers.find(pointerId);
    // Judged by the targets of the press, not by the hover, so it stays true when the pointer
    // slides off the widget.
    return it != _pointers.end() && it->second.down && (it->second.press || it->second.clickTarget);
}

void EventSystem::TextInput(const std::string& utf8)
{
    if (InputField* f = _focused.Get()) f->Insert(utf8);
}

void EventSystem::Backspace()
{
    if (InputField* f = _focused.Get()) f->Backspace();
}

void EventSystem::Submit()
{
    if (InputField* f = _focused.Get())
    {
        // Focus is given up first, so typing sent while the field's Submit runs no longer reaches
        // it.
        _focused = nullptr;
        f->Submit();
    }
}

GameObject* EventSystem::Find(const std::string& path) const
{
    std::vector<std::string> parts;
    for (std::size_t start = 0;;)
    {
        const auto slash = path.find('/', start);
        // "UiGamePlay/Top/ButtonBag" becomes three parts; a name without a slash gives one, and an
        // empty path gives one empty part, so parts.front() is valid.
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    GameObject* inactive = nullptr;
    for (Scene* scene : {&_host.Scenes().ActiveScene(), &_host.Scenes().PersistentScene()})
        for (GameObject* o : scene->Objects())
        {
            if (o->name != parts.front()) continue;
            // A longer path must start at a root; a single name matches at any depth.
            if (parts.size() > 1 && o->GetTransform().Parent() != nullptr) continue;
            Transform* t = &o->GetTransform();
            for (std::size_t i = 1; t != nullptr && i < parts.size(); ++i) t = t->Find(parts[i]);
            if (t == nullptr) continue;
            if (t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
            // Only the first inactive match is kept, and it is returned only if neither scene has
            // an active one.
            if (inactive == nullptr) inactive = &t->GetGameObject();
        }
    return inactive;
}

bool EventSystem::Reaches(GameObject* widget, glm::vec2 at, std::string* reason) const
{
    auto fail = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    if (widget == nullptr) return fail("no such widget");
    if (!widget->ActiveInHierarchy()) return fail("'" + widget->name + "' is not active");
    Graphic* hit = Raycast(at);
    if (hit == nullptr) return fail("nothing catches the pointer on '" + widget->name + "'");
    // A hit on a descendant counts, as its events climb to the widget: a label may cover its
    // button's centre.
    for (GameObject* o : Chain(&hit->GetGameObject()))
        if (o == widget) return true;
    return fail("'" + widget->name + "' is covered by '" + hit->GetGameObject().name + "'");
}

bool EventSystem::Click(const std::string& path, std::string* reason)
{
    GameObject* target = Find(path);
    if (target == nullptr)
    {
        if (reason) *reason = "no widget named '" + path + "'";
        return false;
    }
    return Click(target, reason);
}

bool EventSystem::Click(GameObject* target, std::string* reason)
{
    // A null target is let through with a dummy point, for Reaches to refuse with its own reason.
    auto* rt = target ? target->GetComponent<RectTransform>() : nullptr;
    if (target && rt == nullptr)
    {
        if (reason) *reason = "'" + target->name + "' is not a widget";
        return false;
    }
    // Must come before ScreenRect, whose result depends on the canvas size; the raycast in Reaches
    // applies it too late for that.
    ApplyScreen();
    const glm::vec2 at = rt ? rt->ScreenRect().Center() : glm::vec2(0.0f);
    if (!Reaches(target, at, reason)) return false;
    PointerDown(ScriptPointer, at);
    PointerUp(ScriptPointer, at);
    // Sends the exit calls and drops the record, so the next scripted click starts afresh.
    PointerLeave(ScriptPointer);
    return true;
}

bool EventSystem::Press(const std::string& path, std::string* reason)
{
    GameObject* target = Find(path);
    auto* rt = target ? target->GetComponent<RectTransform>() : nullptr;
    if (rt == nullptr)
    {
        if (reason) *reason = "no widget named '" + path + "'";
        return false;
    }
    ApplyScreen();
    const glm::vec2 at = rt->ScreenRect().Center();
    if (!Reaches(target, at, reason)) return false;
    // An earlier press on the same path is let go only once the new one is known to reach its
    // widget, so a failed Press leaves it held.
    Release(path);
    // Counts down before use: -101, then -102. Several widgets can be held at once, apart from
    // Click's -100.
    const int id = --_nextScriptPointer;
    _pressed[path] = id;
    PointerDown(id, at);
    return true;
}

void EventSystem::Release(const std::string& path)
{
    auto it = _pressed.find(path);
    if (it == _pressed.end()) return;
    const int id = it->second;
    // Forgotten before handlers run, so one that calls Release for this path again finds nothing
    // to do.
    _pressed.erase(it);
    PointerLeave(id);
}

} // namespace Stage
