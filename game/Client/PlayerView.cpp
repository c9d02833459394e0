#include "game/Client/PlayerView.h"

#include "game/World/GamePlayer.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/voxel/VoxelPlayer.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Voxmire::Client
{

PlayerView::PlayerView(::World::GamePlayer& player) : _player(player)
{
    auto& controller = _player.Controller();
    auto& scene = controller.GetGameObject().GetScene();
    auto* o = &controller.GetGameObject();
    auto* hand = scene.CreateObject("Hand", &controller.MainCamera()->GetTransform());
    hand->GetTransform().localPosition = {0.62f, -0.5f, 0.95f};
    hand->GetTransform().localScale = glm::vec3(0.45f);
    _hand = hand->AddComponent<Stage::MeshRenderer>();
    auto* body = scene.CreateObject("Body", &o->GetTransform());
    body->GetTransform().localPosition = {0, -0.9f, 0};
    _body = body->AddComponent<Stage::MeshRenderer>("player");
    _body->SetEnabled(false);
    // The item in hand as others see it: at the right hand, held forward.
    auto* held = scene.CreateObject("HandThird", &body->GetTransform());
    held->GetTransform().localPosition = {0.4f, 0.75f, 0.25f};
    held->GetTransform().localScale = glm::vec3(0.8f);
    _heldThird = held->AddComponent<Stage::MeshRenderer>();
    _heldThird->SetEnabled(false);
}

bool PlayerView::ThirdPerson() const { return _third; }

void PlayerView::ToggleView()
{
    _third = !_third;
    if (auto* cam = _player.Controller().MainCamera())
        cam->GetTransform().localPosition = _third ? glm::vec3(0.0f, 1.2f, -4.0f) : glm::vec3(0.0f, 0.8f, 0.0f);
    if (_body) _body->SetEnabled(_third);
}

void PlayerView::Update(float dt)
{
    auto& controller = _player.Controller();
    const auto slot = _player.Player().GetSelectedItem();
    _hand->SetEnabled(!_third && !slot.IsEmpty());
    _heldThird->SetEnabled(_third && !slot.IsEmpty());
    if (!slot.IsEmpty())
    {
        const std::string icon = slot.definition->icon.empty() ? slot.definition->voxelTypeName : slot.definition->icon;
        _hand->SetModel("item:" + icon);
        _heldThird->SetModel("item:" + icon);
    }
    _swing = controller.IsFiring() ? _swing + dt : 0.0f;
    const float swing = controller.IsFiring() ? std::sin(_swing * 14.0f) * 25.0f : 0.0f;
    _hand->GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(-10.0f - swing, -20.0f, 0)));
    const bool walking = glm::length(glm::vec2(controller.Velocity().x, controller.Velocity().z)) > 0.5f;
    if ((_body->AnimationState() == "Walk") != walking) _body->SetAnimationState(walking ? "Walk" : "Idle");
    _body->SetAnimationTime(_body->AnimationTime() + dt);
    _body->SetPartRotation("head", {controller.Pitch() * 0.6f, 0, 0});
}

} // namespace Voxmire::Client
