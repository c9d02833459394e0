// Feeds pointers and typing to the widgets of every canvas. The client turns
// mouse and touch into PointerMove/Down/Up; the headless runner presses
// widgets by name with Click, which goes through the same raycast and the
// same handlers, so a button hidden under a popup cannot be pressed by
// either. The top-most widget under a point is the last one drawn: canvases
// in sorting order, widgets in tree order.
#pragma once

#include "platform/stage/ui/PointerEvents.h"
#include "platform/stage/scene/WeakRef.h"

#include <map>
#include <string>
#include <vector>

namespace Stage
{

class Canvas;
class GameObject;
class Graphic;
class Host;
class InputField;

class EventSystem
{
public:
    explicit EventSystem(Host& host);

    void SetScreenSize(float width, float height);
    float ScreenWidth() const { return _width; }
    float ScreenHeight() const { return _height; }
    // Gives every canvas the current screen size (called before each dispatch and before drawing).
    void ApplyScreen() const;

    // Root canvases in drawing order, and every visible widget of theirs in drawing order.
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // The top-most raycast target under the point, or null.
    Graphic* Raycast(glm::vec2 screenPoint) const;

    void PointerMove(int pointerId, glm::vec2 position);
    void PointerDown(int pointerId, glm::vec2 position, int button = 0);
    void PointerUp(int pointerId, glm::vec2 position, int button = 0);
    // Fingers leave the screen; the mouse leaves the window.
    void PointerLeave(int pointerId);

    bool IsPointerOverUi(int pointerId) const;
    bool IsDragging(int pointerId) const;
    // Whether the pointer is held down on a widget (its presses must not reach the world).
    bool IsPressOnUi(int pointerId) const;

    // Typing goes to the focused text field.
    InputField* Focused() const { return _focused.Get(); }
    void TextInput(const std::string& utf8);
    void Backspace();
    void Submit();

    // An object by name ("ButtonBag") or by path from a root ("UiGamePlay/Top/ButtonBag"),
    // preferring active ones; null if none.
    GameObject* Find(const std::string& path) const;
    // Presses and releases the named widget at its centre, as a finger would. Returns false
    // (and says why in reason) when it is missing, inactive or covered by another widget.
    bool Click(const std::string& path, std::string* reason = nullptr);
    bool Click(GameObject* target, std::string* reason = nullptr);
    // A finger that stays on the widget until Release (the movement pad).
    bool Press(const std::string& path, std::string* reason = nullptr);
    void Release(const std::string& path);

    static constexpr int ScriptPointer = -100; // the pointer Click and Press use
    static constexpr float DragThreshold = 10.0f;

private:
    struct Pointer
    {
        PointerEventData data;
        WeakRef<GameObject> hovered;
        WeakRef<GameObject> press;
        WeakRef<GameObject> clickTarget;
        WeakRef<GameObject> dragTarget;
        bool down = false;
    };
    Pointer& GetPointer(int id);
    void UpdateHover(Pointer& p, GameObject* now);
    bool Reaches(GameObject* widget, glm::vec2 at, std::string* reason) const;

    Host& _host;
    float _width = 1280, _height = 720;
    std::map<int, Pointer> _pointers;
    std::map<std::string, int> _pressed; // path -> pointer id
    int _nextScriptPointer = ScriptPointer;
    WeakRef<InputField> _focused;
};

} // namespace Stage
