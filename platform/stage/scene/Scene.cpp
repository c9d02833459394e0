/*
 * Owns its objects in one flat list, while parent and child links live in their transforms.
 * Lookups walk that list in order and skip objects marked destroyed, which stay listed until
 * RemoveDestroyed or Unload drops them. Release and Adopt hand an object from one scene to another
 * without destroying it.
 */
#include "platform/stage/scene/Scene.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"

#include <algorithm>

namespace Stage
{

Scene::Scene(Host& host, std::string name) : _host(host), _name(std::move(name)) {}

Scene::~Scene() { Unload(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    // The raw pointer outlasts growth of the list, because only the owning pointers move and the
    // object stays where it is.
    GameObject* raw = object.get();
    _objects.push_back(std::move(object));
    if (parent) raw->GetTransform().SetParent(parent, false);
    return raw;
}

std::vector<GameObject*> Scene::RootObjects() const
{
    std::vector<GameObject*> out;
    for (const auto& o : _objects)
        if (!o->IsDestroyed() && o->GetTransform().Parent() == nullptr) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::Objects() const
{
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (const auto& o : _objects)
        if (!o->IsDestroyed()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(const std::string& name) const
{
    for (const auto& o : _objects)
        if (!o->IsDestroyed() && o->name == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(const std::string& tag) const
{
    std::vector<GameObject*> out;
    for (const auto& o : _objects)
        if (!o->IsDestroyed() && o->tag == tag && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object)
{
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == _objects.end()) return nullptr;
    auto owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> object)
{
    // Without this the object would still name its former scene, and a later Release through
    // GetScene would search the wrong list.
    object->_scene = this;
    _objects.push_back(std::move(object));
}

void Scene::RemoveDestroyed()
{
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [](const auto& o) { return o->_destroyed; }),
                   _objects.end());
}

void Scene::Unload()
{
    // Roots first; each takes its children with it.
    for (auto* root : RootObjects()) root->DestroyNow();
    // Reaches what the root pass left out, such as roots already marked destroyed, before the list
    // frees everything.
    for (auto& o : _objects) o->DestroyNow();
    _objects.clear();
}

} // namespace Stage
