// The sun light of the game scene: its colour follows the world's clock, with
// blended transitions at dawn (night → sunrise → daylight) and dusk (daylight
// → sunset → night) whose progress is kept with the player data, and it stays
// at the daylight colour while night vision runs. The renderer lights the
// world with it (the scene's directional light). On the world's initialised
// notice, and when the clock is set to another hour (a jump, not the clock
// running), the light is set for the current time at once.
#pragma once

#include "platform/stage/core/Color.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/WeakRef.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Stage
{
class Light;
}

namespace Voxel
{
class World;
}

namespace Managers
{
class ManagerData;
}

namespace Engine::Controller
{
class ControllerBooster;
}

namespace World
{

class Sun : public Stage::Component
{
public:
    // The directional light; made on this object when not given.
    Stage::WeakRef<Stage::Light> _light;
    Stage::Color _daylightColor = Stage::Color::White();
    Stage::Color _nightColor = Stage::Color::Black();
    Stage::Color _sunsetColor{210.0f / 255.0f, 151.0f / 255.0f, 88.0f / 255.0f, 1.0f};
    Stage::Color _sunriseColor{210.0f / 255.0f, 151.0f / 255.0f, 88.0f / 255.0f, 1.0f};
    // The upper limit of a transition's progress.
    float _transitionDuration = 1;
    // Maps progress to the blend factor: points (progress, factor) joined by straight lines, held flat
    // beyond the ends.
    std::vector<glm::vec2> _lightCurve{{0.0f, 0.0f}, {1.0f, 1.0f}};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Night vision's listener: the light takes the daylight colour at once.
    void ActiveBoosterNightVision();
    // Sets the light for the current time (the world's initialised notice).
    void ForceUpdateLight();

    Stage::Light* Light() const { return _light.Get(); }
    float EvaluateCurve(float progress) const;

private:
    // A clock moved further than the frame can move it counts as set.
    static constexpr float JumpHours = 0.25f;
    bool ClockJumped();
    void Step();
    void SetLightColor(const Stage::Color& start, const Stage::Color& end, float& progress);
    bool NightVision() const;

    Voxel::World* _worldEnv = nullptr;
    ::Managers::ManagerData* _mgData = nullptr;
    Engine::Controller::ControllerBooster* _boosterController = nullptr;
    bool _listening = false;
    float _lastHours = -1;
};

} // namespace World
