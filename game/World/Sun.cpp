/*
 * Recolours a directional light from the hour of the world clock. Start looks up the services and
 * subscribes to two notices, Update then chooses between a gradual Step and an immediate
 * ForceUpdateLight, and OnDestroy takes the subscriptions back. The progress of a blend lives in
 * two floats of the player data, which SetLightColor advances through a reference. Lookups may
 * give null, so the methods test the services before using them.
 */
#include "game/World/Sun.h"

#include "game/Engine/Controller/ControllerBooster.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Light.h"
#include "platform/stage/core/Log.h"
#include "platform/voxel/World.h"

#include <algorithm>
#include <cmath>

namespace World
{
using Engine::Manager::ManagerEvent;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;

namespace
{
template <class T> T* Find() { return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr; }
} // namespace

void Sun::Awake()
{
    // A light assigned beforehand is left as it is, its type included.
    if (!_light)
    {
        auto* light = GetGameObject().GetComponent<Stage::Light>();
        if (light == nullptr) light = GetGameObject().AddComponent<Stage::Light>();
        light->type = Stage::LightType::Directional;
        _light = light;
    }
}

void Sun::Start()
{
    // Looked up before the world, because ForceUpdateLight may run from within this method and
    // reach Step, which does nothing without the player data.
    _mgData = Find<::Managers::ManagerData>();
    _worldEnv = Find<Voxel::World>();
    _boosterController = Find<Engine::Controller::ControllerBooster>();
    if (_worldEnv == nullptr) Stage::Log::Warning("the sun has no world to follow");
    else
    {
        _worldEnv->onInitialised.Add(Stage::Delegate<void()>::Member<&Sun::ForceUpdateLight>(this));
        // A world initialised earlier may have sent its notice before this subscription, so the
        // light is set directly.
        if (_worldEnv->IsInitialised()) ForceUpdateLight();
    }
    if (auto* events = Find<ManagerEvent>())
    {
        events->AddListener(MyEventID::ActiveBoosterNightVision,
                            ManagerEvent::Listener::Member<&Sun::ActiveBoosterNightVision>(this));
        _listening = true;
    }
}

void Sun::OnDestroy()
{
    if (_listening)
        if (auto* events = Find<ManagerEvent>())
            events->RemoveListener(MyEventID::ActiveBoosterNightVision,
                                   ManagerEvent::Listener::Member<&Sun::ActiveBoosterNightVision>(this));
    _listening = false;
    // The world may already be gone with its scene; remove the notice only from the live one.
    if (_worldEnv != nullptr && Find<Voxel::World>() == _worldEnv)
        _worldEnv->onInitialised.Remove(Stage::Delegate<void()>::Member<&Sun::ForceUpdateLight>(this));
    _worldEnv = nullptr;
}

float Sun::EvaluateCurve(float progress) const
{
    if (_lightCurve.empty()) return progress;
    if (progress <= _lightCurve.front().x) return _lightCurve.front().y;
    for (std::size_t i = 1; i < _lightCurve.size(); ++i)
    {
        const auto& a = _lightCurve[i - 1];
        const auto& b = _lightCurve[i];
        // The points must be in ascending order of progress. Between (0, 0) and (0.5, 0.8), a
        // progress of 0.25 gives 0.8 * 0.25 / 0.5 = 0.4. The width test keeps two points at the
        // same progress from dividing by zero.
        if (progress <= b.x)
            return b.x > a.x ? a.y + (b.y - a.y) * (progress - a.x) / (b.x - a.x) : b.y;
    }
    return _lightCurve.back().y;
}

bool Sun::NightVision() const
{
    return _boosterController != nullptr &&
           _boosterController->IsBoosterActivating(Engine::Defines::Booster::potion_of_night_vision);
}

void Sun::ActiveBoosterNightVision()
{
    if (auto* light = _light.Get()) light->color = _daylightColor;
}

void Sun::SetLightColor(const Stage::Color& start, const Stage::Color& end, float& progress)
{
    const float speed = _worldEnv != nullptr ? _worldEnv->Clock().DayCycleSpeed() : 0.0f;
    // Progress grows by the clock's own advance, so with a duration of 1 a blend lasts one game
    // hour, or 50 s at 0.02 hours per second.
    progress += static_cast<float>(GetHost().GetTime().deltaTime) * speed;
    if (auto* light = _light.Get()) light->color = Stage::Color::Lerp(start, end, EvaluateCurve(progress));
    progress = std::min(progress, _transitionDuration);
}

void Sun::Step()
{
    if (_mgData == nullptr || _worldEnv == nullptr) return;
    const float t = _worldEnv->Clock().TimeOfDay();
    // References into the player data, so every change is stored there at once. Each float serves
    // both a dawn and a dusk blend; without the resets in the hours between, the second blend
    // would start already finished.
    float& day = _mgData->dayTransitionDuration;
    float& night = _mgData->nightTransitionDuration;
    if (_worldEnv->Clock().IsDay())
    {
        if (t <= 6)
            SetLightColor(_sunriseColor, _daylightColor, day);
        else if (t < 17)
            day = night = 0;
        else
            SetLightColor(_daylightColor, _sunsetColor, day);
    }
    else if (t >= 4 && t <= 5)
        SetLightColor(_nightColor, _sunriseColor, night);
    else if (t >= 18 && t <= 19)
        SetLightColor(_sunsetColor, _nightColor, night);
    else
        day = night = 0;
}

bool Sun::ClockJumped()
{
    const float t = _worldEnv->Clock().TimeOfDay();
    const float last = _lastHours;
    _lastHours = t;
    if (last < 0) return false;
    // How far the clock went forward since the last frame, across midnight too; a frame moves it
    // by its game time times the day-cycle speed, a jump (setting the time) by anything.
    const float moved = std::fmod(t - last + 24.0f, 24.0f);
    const float expected = static_cast<float>(GetHost().GetTime().deltaTime) * _worldEnv->Clock().DayCycleSpeed();
    // From 23.9 to 0.1 the clock moved 0.2 hours, so midnight is no jump. Setting it back from 12
    // to 11 counts as 23 hours forward and is one.
    return moved > std::max(JumpHours, 4.0f * expected);
}

void Sun::Update()
{
    if (_worldEnv == nullptr || !_worldEnv->IsInitialised()) return;
    // Runs before the night vision test so that the last hour keeps following the clock; otherwise
    // the end of night vision would look like a jump.
    const bool jumped = ClockJumped();
    if (NightVision()) return; // the light keeps the daylight colour given at activation
    if (jumped)
        ForceUpdateLight(); // a set clock gets the light of its hour, as at the start
    else
        Step();
}

void Sun::ForceUpdateLight()
{
    if (_worldEnv == nullptr) return;
    const float t = _worldEnv->Clock().TimeOfDay();
    // Makes the next ClockJumped measure from this hour.
    _lastHours = t;
    auto* light = _light.Get();
    // The hours around dawn and dusk are left to Step, since their colour depends on the stored
    // progress.
    if (t > 5 && t < 18)
    {
        if (light) light->color = _daylightColor;
    }
    else if ((t > 19 && t <= 24) || (t >= 0 && t < 4))
    {
        if (light) light->color = _nightColor;
    }
    else
        Step();
}

} // namespace World
