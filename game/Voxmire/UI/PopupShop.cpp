/*
 * Builds the coin shop from a layout and reports what it offers. BuildTemplate pairs the store's
 * product IDs with coin amounts from CoinPacks and gives each pair to BindPack, which attaches a
 * PopupShopCoinPack to the matching layout entry. From then on the entries handle price, purchase
 * and credit themselves. An empty product ID marks the free pack throughout.
 */
#include "game/Voxmire/UI/PopupShop.h"

#include "game/Engine/Manager/CoinPacks.h"
#include "game/Engine/Manager/IAPIds.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/PopupShopCoinPack.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{

namespace
{
void BindPack(Stage::GameObject& root, const std::string& entryName, std::string productID, int amount)
{
    Stage::GameObject* entry = FindChild(root, entryName);
    if (entry == nullptr)
    {
        // One missing entry costs only that pack; the caller goes on to bind the others.
        Stage::Log::Error("the coin shop's layout has no entry " + entryName);
        return;
    }
    auto* pack = entry->AddComponent<PopupShopCoinPack>();
    // Has to be set before IsFree is asked below, since that looks only at this ID to choose the
    // click handler.
    pack->_productID = std::move(productID);
    pack->_amount = amount;
    pack->_txtAmount = FindWidget<Stage::Text>(*entry, "TextAmount");
    pack->_txtCost = FindWidget<Stage::Text>(*entry, "TextCost");
    // A paid pack buys with money, the free one with a rewarded video.
    if (pack->IsFree())
        OnClick<&PopupShopCoinPack::BuyByRewadedAd>(*entry, "ButtonBuy", pack);
    else
        OnClick<&PopupShopCoinPack::BuyByMoney>(*entry, "ButtonBuy", pack);
}
} // namespace

Stage::Json PopupShop::Describe() const
{
    Stage::Json shown = PopupCommon::Describe();
    Stage::Json packs = Stage::Json::array();
    std::vector<PopupShopCoinPack*> entries;
    // Read from the live components, so the cost is the text on screen at that moment. A pack
    // without a cost label reports an empty string.
    GetGameObject().GetComponentsInChildren<PopupShopCoinPack>(entries);
    for (const auto* pack : entries)
        packs.push_back({{"entry", pack->GetGameObject().name},
                         {"productId", pack->_productID},
                         {"amount", pack->_amount},
                         {"cost", pack->_txtCost != nullptr ? pack->_txtCost->text : ""}});
    shown["packs"] = packs;
    return shown;
}

void PopupShop::BuildTemplate(Stage::GameObject& root)
{
    BeginPopupTemplate(root, Name);
    auto* popup = root.AddComponent<PopupShop>();
    popup->_bg = FindChild(root, "Bg");
    const auto coins = Engine::Manager::CoinPacks::Load();
    for (int i = 0; i < PaidPacks; ++i)
    {
        // Index 0 is the first store product and goes to entry "Pack1", index 4 to "Pack5".
        // IAPIds::All must therefore hold at least PaidPacks IDs, in the layout's order.
        const std::string id = Engine::Manager::IAPIds::All[static_cast<std::size_t>(i)];
        BindPack(root, "Pack" + std::to_string(i + 1), id, coins.Amount(id).value_or(0));
    }
    BindPack(root, "PackFree", "", coins.FreeAmount());
    OnClick<&PopupShop::OnButtonHide>(root, "ButtonClose", popup);
}

const PopupKind& PopupShop::Kind()
{
    static const PopupKind kind{Name, &PopupShop::BuildTemplate, [](const std::string&, std::function<void()> hide) { GetInstance()->Show(std::move(hide)); }, &RegisteredPopup<PopupShop>};
    return kind;
}

} // namespace Voxmire::UI
