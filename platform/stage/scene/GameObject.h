// A scene object: a name, a tag, a layer, an active flag, a transform with a
// parent, and components. Objects belong to a scene, which owns them.
// Destroy is deferred to the end of the frame; the object and its children
// are then gone and weak references to them yield null.
#pragma once

#include "platform/stage/scene/Transform.h"
#include "platform/stage/scene/WeakRef.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Stage
{

class Component;
class Scene;
class Host;

class GameObject
{
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    Host& GetHost() const;
    LifeToken& Life() { return _life; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool IsDestroyed() const { return _destroyPending || _destroyed; }

    // The template this object was built from ("" when made by hand).
    const std::string& TemplatePath() const { return _templatePath; }

    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T> T* GetComponent() const
    {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : _transform.Children())
            if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : _transform.Children())
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o != nullptr;
             o = o->_transform.Parent() ? &o->_transform.Parent()->GetGameObject() : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Destroys the object and its children at the end of the frame (or after delay seconds of game time).
    static void Destroy(GameObject* object, double delay = 0);
    static void Destroy(Component* component);
    // Destroys at once (tests, tools); not while the object's own hooks run.
    static void DestroyImmediate(GameObject* object);

private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class Host;
    friend class Templates;

    void Attach(std::unique_ptr<Component> component);
    static bool IsGone(const Component* c);
    void OnParentChanged();
    // Brings the hooks of this object's subtree in line with its activity.
    void SyncActivity();
    void DestroyComponentNow(Component* c);
    void ActivateComponents();
    void DeactivateComponents();
    void MarkDestroyed();
    void DestroyNow();

    Scene* _scene;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _templatePath;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _destroyed = false;
    LifeToken _life;
};

} // namespace Stage
