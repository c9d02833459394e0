/*
 * Fills the booster shop from the content file Data/BoosterPacks and keeps its day label current.
 * The file is read and checked while the template is built; each accepted pack is then written
 * into the layout entry with the same position. The entries carry out the purchases themselves, so
 * the popup only refreshes the day on opening and describes its packs.
 */
#include "game/Voxmire/UI/PopupShopBooster.h"

#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/PopupShopBoosterPack.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{

namespace
{
// One accepted pack. Its title may be empty, while booster and cost have passed the checks in
// LoadPacks.
struct PackEntry
{
    std::string booster;
    std::string title;
    int cost = 0;
};

// Data/BoosterPacks: a pack without a name, or with a cost that is not a whole number from 0 to
// 1,000,000, is logged and left out.
std::vector<PackEntry> LoadPacks()
{
    std::vector<PackEntry> packs;
    const auto text = Stage::Resources::LoadText("Data/BoosterPacks");
    const auto json = text ? Stage::ParseJson(*text, "Data/BoosterPacks") : std::nullopt;
    // The tests run left to right, each guarding the next: "packs" is looked up only in a parsed
    // object. A failure gives an empty list, so the popup still opens, with no packs bound.
    if (!json || !json->is_object() || !json->contains("packs") || !(*json)["packs"].is_array())
    {
        Stage::Log::Error("Data/BoosterPacks cannot be read: the booster shop sells nothing");
        return packs;
    }
    for (const auto& p : (*json)["packs"])
    {
        // The type tests come before the reads they protect. The cost is compared as long long, so
        // a huge number is refused before the cast to int below: 1000000 passes, 1000001 and 12.5
        // do not.
        if (!p.is_object() || !p.contains("booster") || !p["booster"].is_string() || !p.contains("cost") ||
            !p["cost"].is_number_integer() || p["cost"].get<long long>() < 0 || p["cost"].get<long long>() > 1000000)
        {
            Stage::Log::Error("Data/BoosterPacks: a pack is not a booster name with a whole cost; left out");
            continue;
        }
        // A missing title, or one that is not a string, does not reject the pack; its label just
        // stays blank.
        const std::string title = p.contains("title") && p["title"].is_string() ? p["title"].get<std::string>() : "";
        packs.push_back({p["booster"].get<std::string>(), title, static_cast<int>(p["cost"].get<long long>())});
    }
    return packs;
}
} // namespace

void PopupShopBooster::OnEnable()
{
    PopupCommon::OnEnable();
    // Read anew at each enable, because the day moves on while the popup object lives. Day 4 shows
    // "DAY 4".
    if (_txtDay != nullptr && _mgData != nullptr) _txtDay->text = "DAY " + std::to_string(_mgData->day);
}

Stage::Json PopupShopBooster::Describe() const
{
    Stage::Json shown = PopupCommon::Describe();
    Stage::Json packs = Stage::Json::array();
    std::vector<PopupShopBoosterPack*> entries;
    GetGameObject().GetComponentsInChildren<PopupShopBoosterPack>(entries);
    for (const auto* pack : entries)
        packs.push_back({{"entry", pack->GetGameObject().name}, {"booster", pack->_boosterName}, {"cost", pack->_cost}});
    shown["packs"] = packs;
    return shown;
}

void PopupShopBooster::BuildTemplate(Stage::GameObject& root)
{
    BeginPopupTemplate(root, Name);
    auto* popup = root.AddComponent<PopupShopBooster>();
    popup->_bg = FindChild(root, "Bg");
    popup->_txtDay = FindWidget<Stage::Text>(root, "TextDay");
    const auto packs = LoadPacks();
    for (std::size_t i = 0; i < packs.size(); ++i)
    {
        // Positions count accepted packs, not those in the file: if the second of three is left
        // out, the third lands in Booster1.
        Stage::GameObject* entry = FindChild(root, "Booster" + std::to_string(i));
        if (entry == nullptr)
        {
            Stage::Log::Error("the booster shop's layout has no entry Booster" + std::to_string(i));
            // With more packs than layout entries, the surplus is logged and skipped.
            continue;
        }
        auto* pack = entry->AddComponent<PopupShopBoosterPack>();
        pack->_boosterName = packs[i].booster;
        pack->_cost = packs[i].cost;
        pack->_txtCost = FindWidget<Stage::Text>(*entry, "TextCost");
        // The booster's name doubles as the name of its picture, so renaming a booster in the
        // content also needs a sprite of that name.
        if (auto* icon = FindWidget<Stage::Image>(*entry, "Icon")) icon->sprite = packs[i].booster;
        if (auto* label = FindWidget<Stage::Text>(*entry, "TextName")) label->text = packs[i].title;
        OnClick<&PopupShopBoosterPack::OnButtonBuyByCoin>(*entry, "ButtonBuyByCoin", pack);
        OnClick<&PopupShopBoosterPack::OnButtonBuyByRewardedAd>(*entry, "ButtonBuyByAd", pack);
    }
    OnClick<&PopupShopBooster::OnButtonHide>(root, "ButtonClose", popup);
}

const PopupKind& PopupShopBooster::Kind()
{
    static const PopupKind kind{Name, &PopupShopBooster::BuildTemplate, [](const std::string&, std::function<void()> hide) { GetInstance()->Show(std::move(hide)); }, &RegisteredPopup<PopupShopBooster>};
    return kind;
}

} // namespace Voxmire::UI
