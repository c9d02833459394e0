// The base of every behaviour on a scene object. The host calls the hooks in
// the frame order: Awake when the object is first active, OnEnable/OnDisable
// as the component becomes active and enabled or stops being so, Start once
// before its first step, FixedUpdate each physics step, Update each frame,
// LateUpdate after animation, OnDestroy when it is destroyed (at the end of
// the frame, or at once for DestroyImmediate).
#pragma once

#include "platform/stage/scene/Routine.h"
#include "platform/stage/scene/WeakRef.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Stage
{

class GameObject;
class Transform;
class Host;
class Collider;
struct Collision;

class Component
{
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Host& GetHost() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }
    LifeToken& Life() { return _life; }

    template <class T> T* GetComponent() const;

    // Named delayed calls. Several calls under one name may be pending; CancelInvoke(name) drops them all.
    void Invoke(const std::string& name, double seconds, std::function<void()> fn, bool realtime = false);
    void InvokeRepeating(const std::string& name, double seconds, double period, std::function<void()> fn,
                         bool realtime = false);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Starts a routine: it runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Contacts, raised by the physics world after its step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class Host;

    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);

    GameObject* _gameObject = nullptr;
    std::size_t _hostSlot = NoSlot; // where the host's creation-order list holds this component
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false; // OnEnable ran without a matching OnDisable
    bool _destroyed = false;
    LifeToken _life;
    std::vector<std::shared_ptr<detail::RoutineControl>> _routines;
};

} // namespace Stage

#include "platform/stage/scene/GameObject.h"

template <class T> T* Stage::Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
