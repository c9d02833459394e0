// One game as its parts see each other: the seed a new game generates, and the
// game scene's world and player while they exist. The game shell
// (Voxmire::GameApp) owns the one session of a process and hands it to what
// needs the running game: the world and the player (which find each other
// through it), the headless runner's commands, the desktop client, the state
// snapshot. Nothing here is static: two games (two tests) never share one.
#pragma once

#include <cstdint>

namespace World
{

class GameWorld;
class GamePlayer;

class GameSession
{
public:
    GameSession() = default;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The seed of the world a new game generates (a continued game takes its save's).
    std::uint64_t Seed() const { return _seed; }
    void SetSeed(std::uint64_t seed) { _seed = seed; }

    // The game scene's world and player; null outside the game scene.
    GameWorld* GetGameWorld() const { return _world; }
    GamePlayer* GetGamePlayer() const { return _player; }

    // Called by the world and the player when they are built and destroyed; leaving
    // clears the slot only when it still holds that very object.
    void Enter(GameWorld& world) { _world = &world; }
    void Leave(const GameWorld& world);
    void Enter(GamePlayer& player) { _player = &player; }
    void Leave(const GamePlayer& player);

private:
    std::uint64_t _seed = 0;
    GameWorld* _world = nullptr;
    GamePlayer* _player = nullptr;
};

} // namespace World
