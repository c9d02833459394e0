// The hot bar (bag "bag8"): icons and counts; pressing a slot starts a ring
// that fills in one second of holding, after which the slot's whole stack is
// thrown into the world; releasing earlier makes the slot the held item (an
// empty slot holds nothing). ThrowCurrentItem empties the held slot.
#pragma once

#include "game/Voxmire/UI/UiBagBase.h"

namespace Voxmire::UI
{

class UIBag9 : public UiBagBase
{
public:
    std::vector<Stage::Text*> _txtQuantity;
    Stage::Image* _progress = nullptr; // the radial fill
    bool _holding = false;
    int _indexInUiCurrent = -1;

    void BindGrid(Stage::GameObject& grid);

    void PointerDown(int i) override { SelectItem(i); }
    void PointerUp(int i) override { OnPointerUp(i); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void UpdateItem(const World::InventoryItem& item, int index) override;
    void SelectItem(int index) override;
    void OnPointerUp(int index);
    void OnThrowCurrentItem();

private:
    char _throwKey = 0;
    int _framed = -2; // the slot framed as the one in hand
};

} // namespace Voxmire::UI
