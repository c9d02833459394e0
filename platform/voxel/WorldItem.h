// A recoverable item lying in the world (dropped, thrown or put). It keeps
// its definition and quantity, lives 180 s, and is drawn to the player and
// collected by the rules below, checked every frame:
//  - below world height -1000 it is destroyed;
//  - nothing more unless it can be picked on approach (and has a definition) or is attracted;
//  - auto-rotating items spin about the vertical axis at 40 degrees per second;
//  - unless attracted, the rest runs on every 10th frame only;
//  - past its destruction time it is destroyed; otherwise, with d the way to the player: an
//    attracted item moves by d x 0.25; in its first second nothing more happens; farther than
//    0.9 it is attracted, within 5, exactly while the player's bags can take it; closer than 0.9
//    the player picks it up, the inventory display is refreshed and the object is destroyed (an
//    item neither persistent nor destroyable is only deactivated). When the bags take only part of
//    it, the rest stays lying here with the quantity left.
// Its body waits without gravity until its chunk is in the world.
#pragma once

#include "platform/stage/scene/Component.h"

namespace Voxel
{

struct ItemDefinition;
class WorldItems;

class WorldItem : public Stage::Component
{
public:
    static constexpr float Lifetime = 180.0f;

    const ItemDefinition* definition = nullptr;
    float quantity = 1.0f;
    bool canPickOnApproach = false;
    bool persistent = true;
    bool destroyable = true;
    bool autoRotate = false;
    double creationTime = 0.0;
    double destructionTime = 0.0;

    bool IsAttracted() const { return _attracted; }
    void SetAttracted(bool attracted);
    // Picked by hand (the crosshair): attracted when its definition can be picked.
    void PickByHand();
    WorldItems* Items() const { return _items; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class WorldItems;
    void Collect();
    WorldItems* _items = nullptr;
    int _frame = 0;
    bool _attracted = false;
    bool _gravityOn = false;
};

} // namespace Voxel
