/*
 * Runs the life of a popup: creation from a template, showing, hiding and the bookkeeping around
 * them. CreatePopupFromTemplate instantiates the hidden object and calls Create, which registers
 * it and fetches the managers. Show stores the callback, raises the canvas and activates the
 * object; OnEnable then adds the popup to the shared counters in ManagerData. Hide merely
 * deactivates the object, and OnDisable takes the counts back and runs the callback. Create must
 * come before the first enable, because OnEnable counts nothing without ManagerData.
 */
#include "game/Voxmire/UI/PopupBase.h"

#include "game/Engine/Manager/ManagerAudio.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/IUrlOpener.h"
#include "game/Voxmire/UI/MyPrefabPath.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "kivo/Runtime/Kivo/IAdsManager.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/RectTransform.h"

#include <algorithm>
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{
using Engine::Manager::ServiceLocator;

namespace
{
// Gives null for a service that is not registered, where a bare GetService is reserved for
// services known to be there.
template <class T> T* Fetch() { return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr; }

// Later popups draw over earlier ones, whatever order they were built in.
int& TopOrder()
{
    // Show increments before it assigns, so the first popup shown gets 101, the next 102.
    static int order = 100;
    return order;
}

bool RectangleAdLoaded(const Engine::Managers::ManagerAdmob* ads)
{
    return ads != nullptr && ads->_adsManager && ads->_adsManager->RectangleAd() &&
           ads->_adsManager->RectangleAd()->IsLoaded();
}

// The promotion's store page: a setting of the content (https only).
std::string PromotionPage()
{
    // Read again at every call. A missing file, bad JSON or a missing or non-string storePage
    // gives an empty string, which OnBtnPromotionPressed takes as nothing to open.
    const auto text = Stage::Resources::LoadText("UI/Promotion");
    if (!text) return "";
    const auto json = Stage::ParseJson(*text, "UI/Promotion");
    if (!json || !json->is_object() || !json->contains("storePage") || !(*json)["storePage"].is_string()) return "";
    std::string page = (*json)["storePage"].get<std::string>();
    if (page.rfind("https://", 0) != 0)
    {
        Stage::Log::Warning("UI/Promotion: the store page is not an https address; the promotion opens nothing");
        return "";
    }
    return page;
}
} // namespace

bool OpenUrl(const std::string& url)
{
    auto* opener = Fetch<IUrlOpener>();
    if (opener == nullptr)
    {
        Stage::Log::Warning("no opener for addresses: " + url + " stays closed");
        return false;
    }
    return opener->OpenURL(url);
}

bool CreatePopupFromTemplate(const std::string& className)
{
    // at() throws std::out_of_range for an unknown class, before the template or the host is
    // looked at.
    const std::string& path = MyPrefabPath::dictionary().at(className);
    Stage::Host* host = ServiceLocator::GetHost();
    if (!Stage::Templates::Has(path) || host == nullptr)
    {
        Stage::Log::Error("Can't find prefab: " + path);
        return false;
    }
    Stage::GameObject* object = Stage::Templates::Instantiate(path, host->Scenes().ActiveScene());
    if (object == nullptr) return false;
    // Popup templates are built hidden: the creation step runs here, the enabled step on Show.
    for (auto* popup : object->GetComponents<PopupCommon>()) popup->Create();
    return true;
}

void PopupCommon::Create()
{
    // Create is reached both from CreatePopupFromTemplate and from Awake; the flag keeps the
    // second call from registering the popup twice.
    if (_created) return;
    _created = true;
    if (_isInstance) Register();
    // Fetched once: a manager that is not registered at this moment stays null for the popup's
    // whole life, hence the null checks further down.
    _mgData = Fetch<Managers::ManagerData>();
    _mgAudio = Fetch<Engine::Manager::ManagerAudio>();
    _mgEvent = Fetch<Engine::Manager::ManagerEvent>();
    _mgAd = Fetch<Engine::Managers::ManagerAdmob>();
    ConfigBackgroundScaler();
}

void PopupCommon::Show(std::function<void()> callbackHide)
{
    _callbackHide = std::move(callbackHide);
    // Showing a popup that is already up gives it a new order too, so it moves to the front.
    if (auto* canvas = GetComponent<Stage::Canvas>()) canvas->sortingOrder = ++TopOrder();
    FitToScreen();
    // An active popup is not activated again, so OnEnable does not count it twice.
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    // The placeholder stands in only while no rectangle advertisement is loaded.
    if (_ads != nullptr) _ads->SetActive(!RectangleAdLoaded(_mgAd));
}

void PopupCommon::Hide() { GetGameObject().SetActive(false); }

// Update calls this as well, so a resized window is fitted again. Across the long side there are
// referenceShortSide * across units, so the need in that direction is divided by across. For a
// 1200 by 600 panel on a 1024 by 768 screen, across is 1.333, needWide 1224 / 1.333 = 918 and
// needHigh 624, so the short side becomes 918. At 1920 by 1080 needWide is 688.5 and the minimum
// of 720 holds.
void PopupCommon::FitToScreen()
{
    auto* canvas = GetComponent<Stage::Canvas>();
    auto* panel = FindWidget<Stage::RectTransform>(GetGameObject(), "Panel");
    if (canvas == nullptr || panel == nullptr || !canvas->IsRoot()) return;
    constexpr float Margin = 24, Short = 720;
    const float w = canvas->ScreenWidth(), h = canvas->ScreenHeight();
    if (w <= 0 || h <= 0) return;
    // Canvas units across the short side so that the panel and a margin fit both ways.
    const float across = std::max(w, h) / std::min(w, h);
    const bool landscape = w >= h;
    const float needWide = (panel->sizeDelta.x + Margin) / (landscape ? across : 1.0f);
    const float needHigh = (panel->sizeDelta.y + Margin) / (landscape ? 1.0f : across);
    canvas->referenceShortSide = std::max({Short, needWide, needHigh});
}

void PopupCommon::OnBtnPromotionPressed()
{
    const std::string page = PromotionPage();
    if (!page.empty()) OpenUrl(page);
}

bool PopupCommon::Showing() const { return GetGameObject().ActiveInHierarchy() && Enabled(); }

void PopupCommon::OnEnable()
{
    _counted = true;
    if (_mgData == nullptr) return;
    // Pausing happens on the step from 0 to 1; further popups just raise the count.
    if (_isInstance && ++_mgData->popupCount == 1) GetHost().SetTimeScale(0);
    // The count rises even without an advertisement manager, so that OnDisable can take it back in
    // the same way.
    if (_showAd && _mgData->popupShowAd++ == 0 && _mgAd != nullptr) _mgAd->ShowRectangleAd();
}

void PopupCommon::OnDisable()
{
    if (!_counted) return;
    _counted = false;
    if (_mgData != nullptr)
    {
        // With two popups open, hiding one takes the count from 2 to 1 and the game stays paused;
        // hiding the other reaches 0 and time runs again. A count below zero is reset to 0.
        if (_isInstance && --_mgData->popupCount <= 0)
        {
            _mgData->popupCount = 0;
            GetHost().SetTimeScale(1);
        }
        if (_showAd && --_mgData->popupShowAd <= 0)
        {
            _mgData->popupShowAd = 0;
            if (_mgAd != nullptr) _mgAd->HideRectangleAd();
        }
    }
    if (_callbackHide)
    {
        // Moved out and cleared before the call, so a callback that shows this popup again can
        // store a new one without it being lost. The counters are already settled by then.
        auto callback = std::move(_callbackHide);
        _callbackHide = nullptr;
        callback();
    }
}

void PopupCommon::OnDestroy()
{
    // An object destroyed before its creation step never registered, so it has nothing to remove.
    if (_created && _isInstance) Unregister();
}

Stage::Json PopupCommon::Describe() const
{
    Stage::Json shown = Stage::Json::object();
    Stage::Json texts = Stage::Json::object();
    Stage::Json buttons = Stage::Json::array();
    std::vector<Stage::Text*> labels;
    GetGameObject().GetComponentsInChildren<Stage::Text>(labels);
    for (const auto* label : labels)
    {
        if (!label->Enabled() || label->text.empty()) continue;
        // Labels of the same name (a button's "Label") are told apart by their parent's name.
        const auto& o = label->GetGameObject();
        std::string key = o.name;
        // A button's label becomes "BtnClose/Label". For other names the first label keeps the
        // plain name and a later duplicate gets its parent's name in front.
        if ((key == "Label" || texts.contains(key)) && o.GetTransform().Parent())
            key = o.GetTransform().Parent()->GetGameObject().name + "/" + key;
        texts[key] = label->text;
    }
    std::vector<Stage::Button*> all;
    GetGameObject().GetComponentsInChildren<Stage::Button>(all);
    for (const auto* button : all)
        if (button->Enabled() && button->Interactable()) buttons.push_back(button->GetGameObject().name);
    shown["texts"] = texts;
    shown["buttons"] = buttons;
    return shown;
}

} // namespace Voxmire::UI
