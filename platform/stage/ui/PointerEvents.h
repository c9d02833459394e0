// What the UI event system tells widgets about a pointer (the mouse or a
// finger), and the handler interfaces a component implements to hear it.
// Events go to the first object up the tree from the top-most raycast target
// that handles them.
#pragma once

#include <glm/vec2.hpp>

namespace Stage
{

class GameObject;

struct PointerEventData
{
    int pointerId = 0;         // 0..: fingers; MousePointer for the mouse
    int button = 0;            // 0 left, 1 right, 2 middle
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    GameObject* pointerEnter = nullptr; // the object under the pointer
    GameObject* pointerPress = nullptr; // the object that took the press
    bool dragging = false;

    static constexpr int MousePointer = -1;
};

class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};

} // namespace Stage
