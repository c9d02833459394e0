// The booster shop: the three potions (PopupShopBoosterPack entries) and the
// day label, "DAY " and the current day, refreshed each time it opens.
#pragma once

#include "game/Voxmire/UI/PopupBase.h"

namespace Stage
{
class Text;
}

namespace Voxmire::UI
{

struct PopupKind;

class PopupShopBooster : public PopupBase<PopupShopBooster>
{
public:
    static constexpr const char* Name = "PopupShopBooster";

    Stage::Text* _txtDay = nullptr;

    void OnEnable() override;

    Stage::Json Describe() const override;
    // The entries "Booster0".. are the packs of content Data/BoosterPacks in order.
    static void BuildTemplate(Stage::GameObject& root);
    // Its entry in the table of popup kinds.
    static const PopupKind& Kind();
};

} // namespace Voxmire::UI
