// A scene: the set of scene objects it owns. The host keeps the active scene
// and a persistent scene whose objects survive scene changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Stage
{

class GameObject;
class Host;
class Transform;

class Scene
{
public:
    Scene(Host& host, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    Host& GetHost() const { return _host; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> RootObjects() const;
    std::vector<GameObject*> Objects() const;
    // The first live object with the name (active or not).
    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindWithTag(const std::string& tag) const;
    std::size_t ObjectCount() const { return _objects.size(); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Host;

    std::unique_ptr<GameObject> Release(GameObject* object);
    void Adopt(std::unique_ptr<GameObject> object);
    void RemoveDestroyed();
    // Runs the destruction hooks of every object and frees them.
    void Unload();

    Host& _host;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

} // namespace Stage
