// The player as the window shows it: the view switch (first or third person)
// and the animation of the player's models that the game does not pose itself:
// the held item's swing while hit is held, the body's walk and its head
// following the camera's pitch. Headless: it sets render state only.
#pragma once

namespace Stage
{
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

    bool ThirdPerson() const;
    void ToggleView();
    // Every frame: the models follow the player.
    void Update(float dt);

private:
    ::World::GamePlayer& _player;
    Stage::MeshRenderer* _hand = nullptr;
    Stage::MeshRenderer* _body = nullptr;
    Stage::MeshRenderer* _heldThird = nullptr;
    float _swing = 0;
    bool _third = false;
};

} // namespace Voxmire::Client
