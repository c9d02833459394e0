/*
 * Hands out switched-off copies of a template before building new ones. Spawn searches the
 * template's own list and adds to it through MakeCopy when no copy is free; Recycle only switches
 * an object off, which is what lets a later Spawn find it. The static calls forward to the pool
 * registered in ServiceLocator.
 */
#include "game/Engine/Manager/ManagerPoolSimple.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Templates.h"

namespace Engine::Manager
{

namespace
{
// A fresh copy: the template's builder again when it came from one, else an
// empty object of the same name in the template's scene.
Stage::GameObject* MakeCopy(Stage::GameObject* prefab)
{
    Stage::Transform* parent = prefab->GetTransform().Parent();
    if (!prefab->TemplatePath().empty()) return Stage::Templates::Instantiate(*prefab, parent);
    return prefab->GetScene().CreateObject(prefab->name, parent);
}
} // namespace

Stage::GameObject* ManagerPoolSimple::Spawn(Stage::GameObject* prefab)
{
    if (prefab == nullptr) return nullptr;
    auto& list = _objects[prefab];
    for (auto& ref : list)
    {
        // A copy its scene has destroyed reads as null here and is passed over; its entry stays in
        // the list and still counts in CopyCount.
        Stage::GameObject* copy = ref.Get();
        if (copy != nullptr && !copy->ActiveSelf())
        {
            copy->SetActive(true);
            return copy;
        }
    }
    Stage::GameObject* copy = MakeCopy(prefab);
    if (copy == nullptr) return nullptr;
    list.emplace_back(copy);
    copy->SetActive(true);
    return copy;
}

void ManagerPoolSimple::Recycle(Stage::GameObject* target)
{
    if (target != nullptr) target->SetActive(false);
}

void ManagerPoolSimple::ClearAllPool()
{
    // The copies themselves are not destroyed, only forgotten, so they are not handed out again.
    for (auto& [prefab, list] : _objects) list.clear();
}

std::size_t ManagerPoolSimple::CopyCount(Stage::GameObject* prefab) const
{
    auto it = _objects.find(prefab);
    return it == _objects.end() ? 0 : it->second.size();
}

Stage::GameObject* ObjectPoolExtention::Spawn(Stage::GameObject* prefab)
{
    return ServiceLocator::GetService<ManagerPoolSimple>()->Spawn(prefab);
}

void ObjectPoolExtention::Recycle(Stage::GameObject* target)
{
    ServiceLocator::GetService<ManagerPoolSimple>()->Recycle(target);
}

} // namespace Engine::Manager
