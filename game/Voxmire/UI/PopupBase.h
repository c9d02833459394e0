// The base of every modal screen: a popup is one scene object per class,
// built on first request from the template whose path MyPrefabPath names for
// the class, registered in the service registry under its own class while it
// exists, shown by activating it and hidden by deactivating it.
//
// While any registered popup is showing the game is paused (time scale 0);
// popups that want the rectangle advertisement share a counter that keeps it
// up while at least one of them is open. Both counters live in ManagerData.
// A hide callback runs once, when the popup is next hidden. Main thread only.
#pragma once

#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/storage/Json.h"

#include <functional>
#include <string>

namespace Stage
{
class RectTransform;
class GameObject;
} // namespace Stage

namespace Managers
{
class ManagerData;
}
namespace Engine::Manager
{
class ManagerAudio;
class ManagerEvent;
} // namespace Engine::Manager
namespace Engine::Managers
{
class ManagerAdmob;
}

namespace Voxmire::UI
{

// What every popup class shares, whatever its class: the counters, the hide callback, the
// promotion placeholder. PopupBase<T> adds the single instance by class.
class PopupCommon : public Stage::Component
{
public:
    // Set on the template.
    Stage::GameObject* _bg = nullptr;      // the dimmed background
    Stage::GameObject* _ads = nullptr;     // the promotion placeholder (optional)
    Stage::RectTransform* _bgScaler = nullptr;
    bool _isInstance = true; // registers itself and counts toward pausing
    bool _showAd = false;    // wants the rectangle advertisement while open

    // The popup's class name ("PopupBag").
    virtual const char* ClassName() const = 0;

    // Remembers callbackHide (replacing an earlier one) and activates the popup.
    virtual void Show(std::function<void()> callbackHide);
    virtual void Hide();
    void OnButtonHide() { Hide(); }
    // Opens the store page of another of the studio's games.
    void OnBtnPromotionPressed();

    // Whether the popup is active and enabled.
    bool Showing() const;
    // What the popup shows, for the runner's snapshot: by default its visible labels by name and
    // its usable buttons; a popup adds what its own widgets mean.
    virtual Stage::Json Describe() const;

    // The creation step: registration, the managers, the background's scaler. Runs once, when the
    // object is first active or when CreateInstance builds it (templates are built hidden).
    void Create();

    void Awake() override { Create(); }
    void OnEnable() override;
    void Update() override { FitToScreen(); }
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void Register() = 0;
    virtual void Unregister() = 0;
    // A hook of the creation step; nothing by default.
    virtual void ConfigBackgroundScaler() {}
    // A screen narrower than the popup's "Panel" (a 4:3 tablet or window) gets more canvas units
    // across, so the whole panel shows, smaller; wider screens keep the layout's size.
    void FitToScreen();

    std::function<void()> _callbackHide;
    Managers::ManagerData* _mgData = nullptr;
    Engine::Manager::ManagerAudio* _mgAudio = nullptr;
    Engine::Manager::ManagerEvent* _mgEvent = nullptr;
    Engine::Managers::ManagerAdmob* _mgAd = nullptr;

private:
    bool _created = false;
    bool _counted = false; // this enable was counted (a disable without an enable counts nothing)
};

// Builds the popup of a class from its template; false (with "Can't find prefab: " and the path
// in the log) when the template does not exist. The class name must be in MyPrefabPath.
bool CreatePopupFromTemplate(const std::string& className);

template <class T> class PopupBase : public PopupCommon
{
public:
    // The registered popup, built from its template when there is none; the registry's
    // ServiceNotAvailable when it could not be built.
    static T* GetInstance()
    {
        if (!Engine::Manager::ServiceLocator::ServiceAvailable<T>()) CreateInstance();
        return Engine::Manager::ServiceLocator::GetService<T>();
    }
    static void CreateInstance() { CreatePopupFromTemplate(T::Name); }
    static bool IsShowing()
    {
        if (!Engine::Manager::ServiceLocator::ServiceAvailable<T>()) return false;
        return Engine::Manager::ServiceLocator::GetService<T>()->Showing();
    }
    const char* ClassName() const override { return T::Name; }

protected:
    void Register() override { Engine::Manager::ServiceLocator::AddService<T>(static_cast<T*>(this)); }
    void Unregister() override { Engine::Manager::ServiceLocator::RemoveService<T>(static_cast<T*>(this)); }
};

} // namespace Voxmire::UI
