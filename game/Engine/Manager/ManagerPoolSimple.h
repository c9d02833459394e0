// Reuses scene objects made from a template: a copy that is switched off is
// free and handed out again, lowest first. The pool only refers to copies;
// their scene owns them.
#pragma once

#include "platform/stage/scene/WeakRef.h"

#include <map>
#include <vector>

namespace Stage
{
class GameObject;
}

namespace Engine::Manager
{

class ManagerPoolSimple
{
public:
    Stage::GameObject* Spawn(Stage::GameObject* prefab);
    void Recycle(Stage::GameObject* target);
    void ClearAllPool();

    std::size_t CopyCount(Stage::GameObject* prefab) const;

private:
    std::map<Stage::GameObject*, std::vector<Stage::WeakRef<Stage::GameObject>>> _objects;
};

// The pool's operations as short calls on a template or a copy.
struct ObjectPoolExtention
{
    static Stage::GameObject* Spawn(Stage::GameObject* prefab);
    static void Recycle(Stage::GameObject* target);
};

} // namespace Engine::Manager
