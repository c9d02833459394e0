/*
 * Keeps the table of popup kinds and does by name what would otherwise need each popup's class:
 * registering templates, opening, and listing what is showing. RegisterPopupTemplates has to run
 * before a popup's template is needed; it also offers PopupsByName as the World::IPopups service,
 * whose calls end in OpenPopup and from there in the kind's own open function. ShowingPopups goes
 * through the same table, so a popup without an entry can be neither opened by name nor seen in
 * the snapshot that PopupsState makes.
 */
#include "game/Voxmire/UI/PopupKinds.h"

#include "game/Voxmire/UI/MyPrefabPath.h"
#include "game/Voxmire/UI/PopupBag.h"
#include "game/Voxmire/UI/PopupChest.h"
#include "game/Voxmire/UI/PopupConfirm.h"
#include "game/Voxmire/UI/PopupConfirmOk.h"
#include "game/Voxmire/UI/PopupContinue.h"
#include "game/Voxmire/UI/PopupQuickCraft.h"
#include "game/Voxmire/UI/PopupRate.h"
#include "game/Voxmire/UI/PopupSettings.h"
#include "game/Voxmire/UI/PopupShop.h"
#include "game/Voxmire/UI/PopupShopBooster.h"
#include "game/Voxmire/UI/PopupVictory.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/RectTransform.h"

#include <algorithm>

namespace Voxmire::UI
{

namespace
{
// The popups by name for the game's other parts.
class PopupsByName final : public World::IPopups
{
public:
    bool ShowPopup(std::string_view className, std::string_view argument, std::function<void()> callbackHide) override
    {
        try
        {
            // Only BadPopupArgument becomes a logged error and false; other exceptions pass
            // through to the caller. For an unknown name the hide callback is dropped without
            // being called.
            OpenPopup(className, std::string(argument), std::move(callbackHide));
            return true;
        }
        catch (const BadPopupArgument& e)
        {
            Stage::Log::Error(std::string("popup ") + std::string(className) + ": " + e.what());
            return false;
        }
    }
};
} // namespace

std::span<const PopupKind> AllPopupKinds()
{
    // Built on the first call and not changed afterwards, so the returned span and the pointers
    // from FindPopupKind stay valid while the program runs.
    static const std::vector<PopupKind> kinds{
        PopupBag::Kind(),
        PopupChest::Kind(),
        PopupQuickCraft::Kind(),
        PopupContinue::Kind(), PopupVictory::Kind(), PopupSettings::Kind(), PopupRate::Kind(),
        PopupShop::Kind(), PopupShopBooster::Kind(), PopupConfirm::Kind(), PopupConfirmOk::Kind(),
    };
    return kinds;
}

const PopupKind* FindPopupKind(std::string_view name)
{
    for (const auto& kind : AllPopupKinds())
        if (kind.name == name) return &kind;
    return nullptr;
}

void RegisterPopupTemplates()
{
    // Static because the service locator is given its address and uses it long after this function
    // returns.
    static PopupsByName byName;
    if (!Engine::Manager::ServiceLocator::ServiceAvailable<World::IPopups>())
        Engine::Manager::ServiceLocator::AddService<World::IPopups>(&byName);
    for (const auto& kind : AllPopupKinds())
    {
        // at() throws std::out_of_range for a kind whose name has no path in MyPrefabPath, so a
        // new popup needs an entry there as well as in the table above.
        const std::string& path = MyPrefabPath::dictionary().at(std::string(kind.name));
        if (!Stage::Templates::Has(path)) Stage::Templates::Register(path, kind.build);
    }
}

void OpenPopup(std::string_view name, const std::string& arg, std::function<void()> callbackHide)
{
    const PopupKind* kind = FindPopupKind(name);
    if (kind == nullptr) throw BadPopupArgument("no popup \"" + std::string(name) + "\"");
    kind->open(arg, std::move(callbackHide));
}


std::vector<PopupCommon*> ShowingPopups()
{
    std::vector<std::pair<int, PopupCommon*>> showing;
    for (const auto& kind : AllPopupKinds())
        if (PopupCommon* popup = kind.registered(); popup != nullptr && popup->Showing())
        {
            const auto* canvas = popup->GetComponent<Stage::Canvas>();
            showing.emplace_back(canvas ? canvas->sortingOrder : 0, popup);
        }
    // BeginPopupTemplate gives every popup order 100, so ties are usual unless an order is changed
    // later; the stable sort keeps tied popups in table order. Orders 101, 100, 100 come out as
    // the two at 100, then the one at 101.
    std::stable_sort(showing.begin(), showing.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PopupCommon*> out;
    for (const auto& [order, popup] : showing) out.push_back(popup);
    return out;
}

Stage::Json PopupsState()
{
    Stage::Json popups = Stage::Json::array();
    for (const auto* popup : ShowingPopups())
        popups.push_back({{"name", popup->ClassName()}, {"shows", popup->Describe()}});
    return popups;
}

Stage::GameObject& BeginPopupTemplate(Stage::GameObject& root, const std::string& layout)
{
    // Hidden before anything is added, so the canvas and the layout are built on an inactive
    // object. The layout comes last, and callers look up its children by name once this returns.
    root.SetActive(false);
    auto* canvas = root.AddComponent<Stage::Canvas>();
    canvas->sortingOrder = 100;
    root.AddComponent<Stage::RectTransform>()->Stretch();
    BuildLayout(root, layout);
    return root;
}

} // namespace Voxmire::UI
