/*
 * Shows one chest's bag beside the player's own two. Build creates the chest view without a bag,
 * and Show names the bag just before the popup opens, so one popup serves all chests. The close
 * callback is kept here and not in PopupCommon, because Hide runs it before the popup is
 * deactivated.
 */
#include "game/Voxmire/UI/PopupChest.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Voxmire/UI/UiBag.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/Button.h"

#include <cctype>

namespace Voxmire::UI
{
using Engine::Defines::BagName;
using Engine::Defines::BagSlot;

namespace
{
// A chest's bag: the prefix and the chest's decimal id.
bool IsChestBag(const std::string& id)
{
    const std::string prefix = BagName::Chest;
    // At least one digit must follow the prefix: with "chest" as prefix, "chest12" passes while
    // "chest" and "chest1a" do not.
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return false;
    // The cast matters: std::isdigit is undefined for negative char values, which bytes above 127
    // can have.
    for (std::size_t i = prefix.size(); i < id.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return id.size() - prefix.size() <= 20;
}
} // namespace

void PopupChest::Build(Stage::GameObject& root)
{
    BeginPopupTemplate(root, "PopupChest");
    auto* popup = root.AddComponent<PopupChest>();
    popup->_bg = FindChild(root, "Bg");
    // The bag name stays empty until Show sets it.
    popup->_chest = AddBagView(root, "ChestGrid", "", 16, "ChestMarker");
    AddBagView(root, "Bag16", BagName::Bag16, BagSlot::Bag16, "Bag16Marker");
    AddBagView(root, "Bag8", BagName::Bag8, BagSlot::Bag8, "Bag8Marker");
    if (auto* close = FindWidget<Stage::Button>(root, "BtnClose"))
        close->onClick.Add(Stage::Delegate<void()>::Unique([popup] { popup->OnButtonHide(); }));
}

void PopupChest::Show(const std::string& chestId, std::function<void()> hideCallback)
{
    if (_chest != nullptr)
    {
        // The panel is off while its bag changes, so that it looks the new bag up when it shows.
        _chest->GetGameObject().SetActive(false);
        _chest->_bagName = chestId;
        _chest->GetGameObject().SetActive(true);
    }
    _hideCallback = std::move(hideCallback);
    // The base gets no callback, since Hide runs the stored one; passing it on as well would run
    // it twice.
    PopupCommon::Show(nullptr);
}

// The chest panel goes off first, then the callback runs, then the popup closes. During the
// callback the popup is therefore still active and counted, so the game is still paused. The
// callback is moved out and cleared first, so a nested Hide cannot run it again.
void PopupChest::Hide()
{
    if (_chest != nullptr) _chest->GetGameObject().SetActive(false);
    if (_hideCallback)
    {
        auto callback = std::move(_hideCallback);
        _hideCallback = nullptr;
        callback();
    }
    PopupCommon::Hide();
}

Stage::Json PopupChest::Describe() const
{
    Stage::Json shown = PopupCommon::Describe();
    shown.erase("texts");
    Stage::Json views = Stage::Json::array();
    std::vector<UiBagBase*> all;
    GetGameObject().GetComponentsInChildren<UiBagBase>(all);
    for (const auto* view : all) views.push_back(view->Describe());
    shown["views"] = views;
    return shown;
}

const PopupKind& PopupChest::Kind()
{
    static const PopupKind kind{
        Name, &PopupChest::Build,
        [](const std::string& arg, std::function<void()> hide) {
            // Checked before GetInstance, so a bad argument neither builds the popup nor changes
            // the chest on show.
            if (!IsChestBag(arg))
                throw BadPopupArgument("PopupChest shows a chest's bag (\"chest\" and its id), not \"" + arg + "\"");
            GetInstance()->Show(arg, std::move(hide));
        },
        &RegisteredPopup<PopupChest>};
    return kind;
}

} // namespace Voxmire::UI
