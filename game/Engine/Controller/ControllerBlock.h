// The registry of placed block items by kind, so that other parts of the game
// (quick crafting's "is a crafting table in reach") can find every placed
// object of a kind. A scene service: it registers itself in the service
// registry when created and removes itself when destroyed. It refers to the
// objects weakly: an object destroyed without unregistering is skipped.
#pragma once

#include "game/World/ItemName.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/WeakRef.h"

#include <map>
#include <vector>

namespace Engine::Controller
{

class ControllerBlock : public Stage::Component
{
public:
    using BlockList = std::vector<Stage::WeakRef<Stage::GameObject>>;

    void Awake() override;
    void OnDestroy() override;

    // Adds the object under its kind, once.
    void Add(World::ItemName kind, Stage::GameObject* block);
    void Remove(World::ItemName kind, Stage::GameObject* block);
    // The kind's objects (empty for a kind never registered).
    const BlockList& GetBlocks(World::ItemName kind) const;

private:
    std::map<World::ItemName, BlockList> _blocks;
};

} // namespace Engine::Controller
