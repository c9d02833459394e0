// Wear of the selected item. Each ReduceDurability (a successful hit on a
// block or block item, a blow on a creature with the use button, a bow shot)
// takes one point of durability from the selected hot-bar slot, whatever it
// holds; at 0 the slot is cleared, nothing is selected any more and the bag
// views redraw. A decrease that leaves some durability raises nothing.
#pragma once

#include "platform/stage/scene/Component.h"

namespace Engine::Controller
{

class ControllerGamePlay : public Stage::Component
{
public:
    void Start() override;
    void OnDestroy() override;

    void ReduceDurability();

private:
    bool _listening = false;
};

} // namespace Engine::Controller
