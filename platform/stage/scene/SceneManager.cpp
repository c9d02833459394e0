/*
 * Keeps two scenes: an active one that each load replaces, and a persistent one that loads leave
 * alone. LoadScene swaps scenes at once, while LoadSceneAsync only records a pending operation
 * that Tick counts down before calling LoadScene itself. Lookups by name try the active scene
 * first.
 */
#include "platform/stage/scene/SceneManager.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"

namespace Stage
{

SceneManager::SceneManager(Host& host)
    : _host(host), _persistent(std::make_unique<Scene>(host, "DontDestroyOnLoad")),
      _active(std::make_unique<Scene>(host, "Untitled"))
{
}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::UnloadAll()
{
    if (_active) _active->Unload();
    if (_persistent) _persistent->Unload();
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder, int frames)
{
    // A count below 1 becomes 1, which loads on the first Tick.
    _builders[name] = Entry{std::move(builder), frames < 1 ? 1 : frames};
}

bool SceneManager::HasScene(const std::string& name) const { return _builders.count(name) != 0; }

bool SceneManager::LoadScene(const std::string& name)
{
    auto it = _builders.find(name);
    if (it == _builders.end())
    {
        Log::Error("scene not found: " + name);
        return false;
    }
    // A copy, so registering the same name again during the unload or the build cannot replace the
    // function in use.
    auto builder = it->second.builder;
    auto old = std::move(_active);
    old->Unload();
    _active = std::make_unique<Scene>(_host, name);
    if (builder) builder(*_active);
    sceneLoaded.Invoke(*_active);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    auto op = std::make_shared<SceneLoadOperation>();
    op->_scene = name;
    auto it = _builders.find(name);
    if (it == _builders.end())
    {
        Log::Error("scene not found: " + name);
        op->_done = true;
        return op;
    }
    op->_framesTotal = it->second.frames;
    op->_framesLeft = it->second.frames;
    // One load is pending at a time; a newer request takes this place and Tick stops advancing the
    // earlier one.
    _loading = op;
    return op;
}

void SceneManager::Tick()
{
    if (!_loading) return;
    auto op = _loading;
    // With 4 frames, three ticks report 0.225, 0.45 and 0.675, and the fourth loads the scene.
    if (--op->_framesLeft > 0)
    {
        // Progress climbs to 0.9 while loading; activation takes it to 1.
        op->_progress = 0.9f * static_cast<float>(op->_framesTotal - op->_framesLeft) /
                        static_cast<float>(op->_framesTotal);
        return;
    }
    // Cleared before loading, so an asynchronous load requested by the builder or a listener stays
    // pending.
    _loading.reset();
    op->_progress = 0.9f;
    LoadScene(op->_scene);
    op->_progress = 1.0f;
    op->_done = true;
    op->completed.Invoke();
}

void SceneManager::DontDestroyOnLoad(GameObject* object)
{
    if (object == nullptr || object->IsDestroyed()) return;
    // Only a root moves; a child goes with its root.
    GameObject* root = object;
    while (root->GetTransform().Parent()) root = &root->GetTransform().Parent()->GetGameObject();
    if (&root->GetScene() == _persistent.get()) return;
    // Scene lists are flat, so each descendant has to be moved too. The walk goes by index because
    // the vector grows under it.
    std::vector<GameObject*> subtree{root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* child : subtree[i]->GetTransform().Children()) subtree.push_back(&child->GetGameObject());
    for (auto* o : subtree)
    {
        Scene& from = o->GetScene();
        auto owned = from.Release(o);
        if (owned) _persistent->Adopt(std::move(owned));
    }
}

GameObject* SceneManager::Find(const std::string& name) const
{
    if (auto* o = _active->Find(name)) return o;
    return _persistent->Find(name);
}

void SceneManager::RemoveDestroyed()
{
    _active->RemoveDestroyed();
    _persistent->RemoveDestroyed();
}

} // namespace Stage
