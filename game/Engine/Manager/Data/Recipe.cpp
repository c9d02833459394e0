/*
 * Gives Recipe its JSON form from the four fields named here.
 */
#include "game/Engine/Manager/Data/Recipe.h"

#include "platform/stage/storage/JsonCodec.h"

namespace Engine::Manager
{

STAGE_JSON_DEFINE(Recipe, craftTag, quantity, result, itemNames)

} // namespace Engine::Manager
