/*
 * Poses the player's models each frame from the controller's state: the arms turn about the rest
 * rotation captured at construction, and the body, where there is one, gets its walk or idle
 * state, its clock and its head pitch.
 */
#include "game/Client/PlayerView.h"

#include "game/World/GamePlayer.h"
#include "game/World/PlayFirstPersonController.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/MeshRenderer.h"

#include <cmath>

namespace Voxmire::Client
{

PlayerView::PlayerView(::World::GamePlayer& player) : _player(player)
{
    auto& controller = _player.PlayerController();
    _arms = controller.firstPlayer;
    if (_arms) _armsRest = _arms->GetTransform().localRotation;
    _body = controller.thirdPlayer ? controller.thirdPlayer->GetComponent<Stage::MeshRenderer>() : nullptr;
}

bool PlayerView::ThirdPerson() const { return _player.PlayerController().IsThirdPerson(); }

void PlayerView::ToggleView() { _player.PlayerController().ToggleThirdPerson(); }

void PlayerView::Update(float dt)
{
    auto& controller = _player.PlayerController();
    _swing = controller.IsFiring() ? _swing + dt : 0.0f;
    // The phase restarts from 0 once hitting stops; sin(14 t) * 25 swings the arms up to 25
    // degrees either way, one cycle in about 0.45 s.
    const float swing = controller.IsFiring() ? std::sin(_swing * 14.0f) * 25.0f : 0.0f;
    if (_arms) _arms->GetTransform().localRotation = _armsRest * glm::quat(glm::radians(glm::vec3(-swing, 0.0f, 0.0f)));
    if (_body == nullptr) return;
    const bool walking = glm::length(glm::vec2(controller.Velocity().x, controller.Velocity().z)) > 0.5f;
    // Set only when walking starts or stops, not again every frame.
    if ((_body->AnimationState() == "Walk") != walking) _body->SetAnimationState(walking ? "Walk" : "Idle");
    _body->SetAnimationTime(_body->AnimationTime() + dt);
    _body->SetPartRotation("head", {controller.Pitch() * 0.6f, 0, 0});
}

} // namespace Voxmire::Client
