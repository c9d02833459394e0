/*
 * Keeps the hooks of components in line with the activity of their object, and takes objects apart
 * in a fixed order. SyncActivity walks a subtree and uses each component's _awoken and
 * _enabledCalled flags to run Awake once and to pair OnEnable with OnDisable. Destroy only queues
 * a request; the host later calls DestroyNow or DestroyComponentNow, which run the last hooks and
 * expire the weak references, and the scene is then told to remove what was destroyed.
 */
#include "platform/stage/scene/GameObject.h"

#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"

namespace Stage
{

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), _scene(&scene), _transform(*this)
{
}

GameObject::~GameObject()
{
    // Children are owned by the scene; only the links are dropped here.
    for (auto* child : std::vector<Transform*>(_transform._children)) child->_parent = nullptr;
    if (_transform._parent) _transform._parent->DetachChild(&_transform);
    // Destroyed components have already left the host's list; the rest must leave it here, or the
    // host would keep pointers to freed memory.
    for (auto& c : _components)
        if (!c->_destroyed) GetHost().UnregisterComponent(c.get());
}

Host& GameObject::GetHost() const { return _scene->GetHost(); }

bool GameObject::ActiveInHierarchy() const
{
    for (const GameObject* o = this; o != nullptr;
         o = o->_transform.Parent() ? &o->_transform.Parent()->GetGameObject() : nullptr)
        if (!o->_activeSelf) return false;
    // A pending destroy does not count, so the object stays active until DestroyNow runs.
    return !_destroyed;
}

bool GameObject::IsGone(const Component* c) { return c->_destroyed; }

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    GetHost().RegisterComponent(c);
    if (ActiveInHierarchy())
    {
        c->_awoken = true;
        c->Awake();
        // Awake may have disabled or destroyed the component, or toggled it so that SetEnabled
        // already ran OnEnable.
        if (c->_enabled && !c->_destroyed && !c->_enabledCalled)
        {
            c->_enabledCalled = true;
            c->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) return;
    _activeSelf = active;
    SyncActivity();
}

void GameObject::OnParentChanged() { SyncActivity(); }

void GameObject::SyncActivity()
{
    if (_destroyed) return;
    if (ActiveInHierarchy())
        ActivateComponents();
    else
        DeactivateComponents();
    // Copied, because hooks in the subtree may attach or detach children.
    for (auto* child : std::vector<Transform*>(_transform.Children())) child->GetGameObject().SyncActivity();
}

void GameObject::ActivateComponents()
{
    // Indexed, with the size read each time, because a hook may add components and reallocate the
    // vector.
    for (std::size_t i = 0; i < _components.size(); ++i)
    {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        if (!c->_awoken)
        {
            c->_awoken = true;
            c->Awake();
        }
        if (c->_enabled && !c->_enabledCalled && !c->_destroyed && ActiveInHierarchy())
        {
            c->_enabledCalled = true;
            c->OnEnable();
        }
    }
}

void GameObject::DeactivateComponents()
{
    for (std::size_t i = 0; i < _components.size(); ++i)
    {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        // Routines end with the object's activity and do not come back on reactivation, whereas
        // SetEnabled(false) leaves them running.
        c->StopAllCoroutines();
        if (c->_enabledCalled)
        {
            c->_enabledCalled = false;
            c->OnDisable();
        }
    }
}

void GameObject::Destroy(GameObject* object, double delay)
{
    if (object == nullptr || object->IsDestroyed()) return;
    object->GetHost().ScheduleDestroy(object, delay);
}

void GameObject::Destroy(Component* component)
{
    if (component == nullptr || component->_destroyed) return;
    component->GetHost().ScheduleDestroy(component);
}

void GameObject::DestroyComponentNow(Component* c)
{
    if (c->_destroyed) return;
    c->StopAllCoroutines();
    if (c->_enabledCalled)
    {
        c->_enabledCalled = false;
        c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
    // Set after the hooks, so GetComponent still finds the component while OnDisable and OnDestroy
    // run.
    c->_destroyed = true;
    c->_life.Expire();
    // Done after the hooks, so calls they scheduled are dropped too.
    GetHost().CancelInvokes(c, nullptr);
    GetHost().UnregisterComponent(c);
}

void GameObject::MarkDestroyed()
{
    // Makes IsDestroyed true for the whole subtree at once, so a second Destroy is ignored, while
    // the hooks wait for DestroyNow.
    if (_destroyPending) return;
    _destroyPending = true;
    for (auto* child : _transform.Children()) child->GetGameObject().MarkDestroyed();
}

void GameObject::DestroyNow()
{
    if (_destroyed) return;
    // Children first, so their hooks still see their parent.
    for (auto* child : std::vector<Transform*>(_transform.Children())) child->GetGameObject().DestroyNow();
    for (std::size_t i = 0; i < _components.size(); ++i) DestroyComponentNow(_components[i].get());
    _destroyed = true;
    _destroyPending = true;
    _life.Expire();
    if (_transform._parent)
    {
        _transform._parent->DetachChild(&_transform);
        _transform._parent = nullptr;
    }
}

void GameObject::DestroyImmediate(GameObject* object)
{
    if (object == nullptr || object->_destroyed) return;
    object->DestroyNow();
    object->_scene->RemoveDestroyed();
}

} // namespace Stage
