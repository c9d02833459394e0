// The player as the window shows it. The models are the game's own: the body
// (drawn in third person, with the item in its hand) and the arms under the
// camera (drawn in first person, with the item in hand); which of them shows,
// and where the camera sits, is the player controller's view state, the one
// the game and the runner use. The window's view key goes through it. Added
// here is only the posing the game does not do: the arms' swing while hit is
// held, the body's walk and its head following the camera's pitch.
// Headless: it sets render state only.
#pragma once

#include <glm/gtc/quaternion.hpp>

namespace Stage
{
class GameObject;
class MeshRenderer;
}

namespace World
{
class GamePlayer;
}

namespace Voxmire::Client
{

class PlayerView
{
public:
    explicit PlayerView(::World::GamePlayer& player);
    PlayerView(const PlayerView&) = delete;
    PlayerView& operator=(const PlayerView&) = delete;

    // The player controller's view.
    bool ThirdPerson() const;
    void ToggleView();
    // Every frame: the poses follow the player.
    void Update(float dt);

private:
    ::World::GamePlayer& _player;
    Stage::GameObject* _arms = nullptr;
    glm::quat _armsRest{1.0f, 0.0f, 0.0f, 0.0f};
    Stage::MeshRenderer* _body = nullptr;
    float _swing = 0;
};

} // namespace Voxmire::Client
