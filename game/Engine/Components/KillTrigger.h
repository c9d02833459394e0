#pragma once

#include "platform/stage/scene/Component.h"

namespace Engine::Components
{

// What an entity's death sets off when it dies with its trigger (for example dropping loot).
class KillTrigger : public Stage::Component
{
public:
    virtual void Trigger() = 0;
};

} // namespace Engine::Components
