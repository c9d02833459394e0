// Marks a block item as a door: using it opens or closes it on the side away
// from the player, and nothing else.
#pragma once

#include "game/Engine/Components/IActiveBlock.h"
#include "platform/stage/scene/Component.h"

namespace Engine::Components
{

class CmpDoor : public Stage::Component, public IActiveBlock
{
public:
    void OnActive(std::function<void()>) override {}
    void OnDeactivate() override {}
};

} // namespace Engine::Components
