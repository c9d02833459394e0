/*
 * Keeps weak references to placed objects in one list per kind, pruned when Add or Remove touches
 * that list.
 */
#include "game/Engine/Controller/ControllerBlock.h"

#include "game/Engine/Manager/ServiceLocator.h"

#include <algorithm>

namespace Engine::Controller
{
using Engine::Manager::ServiceLocator;

void ControllerBlock::Awake()
{
    ServiceLocator::AddService<ControllerBlock>(this);
}

void ControllerBlock::OnDestroy()
{
    ServiceLocator::RemoveService<ControllerBlock>(this);
}

void ControllerBlock::Add(World::ItemName kind, Stage::GameObject* block)
{
    if (block == nullptr) return;
    auto& list = _blocks[kind];
    // Entries of objects destroyed without unregistering are dropped as the list is touched.
    std::erase_if(list, [](const auto& ref) { return !ref; });
    if (std::find(list.begin(), list.end(), block) == list.end()) list.emplace_back(block);
}

void ControllerBlock::Remove(World::ItemName kind, Stage::GameObject* block)
{
    const auto it = _blocks.find(kind);
    if (it == _blocks.end()) return;
    // A null block still clears out the expired references of this kind.
    std::erase_if(it->second, [&](const auto& ref) { return !ref || ref == block; });
}

const ControllerBlock::BlockList& ControllerBlock::GetBlocks(World::ItemName kind) const
{
    // The shared empty list lets an unknown kind return a reference without adding a map entry.
    // Lists that exist may still hold expired references, so callers must check each one.
    static const BlockList empty;
    const auto it = _blocks.find(kind);
    return it == _blocks.end() ? empty : it->second;
}

} // namespace Engine::Controller
