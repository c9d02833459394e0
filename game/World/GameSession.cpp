/*
 * Clears a slot by address, so a late Leave spares a successor.
 */
#include "game/World/GameSession.h"

namespace World
{

void GameSession::Leave(const GameWorld& world)
{
    if (_world == &world) _world = nullptr;
}

void GameSession::Leave(const GamePlayer& player)
{
    if (_player == &player) _player = nullptr;
}

} // namespace World
