// Scenes by name, built by registered builders. Loading replaces the active
// scene: its objects are destroyed (with their hooks), the builder fills the
// new one. Asynchronous loading reports progress over frames and activates
// the scene when it reaches the end. Objects marked DontDestroyOnLoad live in
// the persistent scene and survive every change.
#pragma once

#include "platform/stage/core/Delegate.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Stage
{

class Host;
class Scene;
class GameObject;

class SceneLoadOperation
{
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    const std::string& SceneName() const { return _scene; }
    Event<void()> completed;

private:
    friend class SceneManager;
    std::string _scene;
    float _progress = 0;
    bool _done = false;
    int _framesLeft = 0;
    int _framesTotal = 0;
};

class SceneManager
{
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Host& host);
    ~SceneManager();

    // frames: how many frames an asynchronous load of this scene takes before it activates.
    void RegisterBuilder(const std::string& name, Builder builder, int frames = 4);
    bool HasScene(const std::string& name) const;

    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }

    // Replaces the active scene at once. Unknown names are logged and change nothing.
    bool LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    void DontDestroyOnLoad(GameObject* object);
    // Any live object by name: the active scene first, then the persistent one.
    GameObject* Find(const std::string& name) const;

    // Raised after a scene was built and activated.
    Event<void(Scene&)> sceneLoaded;

    // Called by the host once per frame (queue step) to move asynchronous loads on.
    void Tick();
    void RemoveDestroyed();
    void UnloadAll();

private:
    struct Entry
    {
        Builder builder;
        int frames = 4;
    };
    Host& _host;
    std::map<std::string, Entry> _builders;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    std::shared_ptr<SceneLoadOperation> _loading;
};

} // namespace Stage
