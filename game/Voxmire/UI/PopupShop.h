// The coin shop: a popup with no logic of its own; its entries
// (PopupShopCoinPack) are the five packs sold in the store and the free pack
// earned with a rewarded video.
#pragma once

#include "game/Voxmire/UI/PopupBase.h"

namespace Voxmire::UI
{

struct PopupKind;

class PopupShop : public PopupBase<PopupShop>
{
public:
    static constexpr const char* Name = "PopupShop";
    // The entries' objects: "Pack1" .. "Pack5" for the store's products in order, then "PackFree".
    static constexpr int PaidPacks = 5;

    Stage::Json Describe() const override;
    static void BuildTemplate(Stage::GameObject& root);
    // Its entry in the table of popup kinds.
    static const PopupKind& Kind();
};

} // namespace Voxmire::UI
