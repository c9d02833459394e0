// One recipe: the station, how many units it makes, the result, and one
// element per ingredient unit (positions do not matter; tags stand for families).
#pragma once

#include "game/Engine/Manager/Data/CraftTag.h"
#include "game/World/ItemName.h"
#include "platform/stage/storage/Json.h"

#include <vector>

namespace Engine::Manager
{

struct Recipe
{
    CraftTag craftTag = CraftTag::Craft4;
    int quantity = 0;
    World::ItemName result = World::ItemName::unknown;
    std::vector<World::ItemName> itemNames;
};

STAGE_JSON_DECLARE(Recipe)

} // namespace Engine::Manager
