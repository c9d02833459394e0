/*
 * Writes the recipe list as JSON text and reads it back. Reading is all or nothing: a single
 * recipe that cannot be converted makes FromText log an error and return none, not a shortened
 * list.
 */
#include "game/Engine/Manager/Data/AllRecipe.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

namespace Engine::Manager
{

STAGE_JSON_DEFINE(AllRecipe, allRecipes)

std::string AllRecipe::ToText() const
{
    std::string text = "{\"allRecipes\":[\n";
    for (std::size_t i = 0; i < allRecipes.size(); ++i)
    {
        text += Stage::Json(allRecipes[i]).dump();
        // JSON allows no comma after the last entry; an empty list still gives valid text, with
        // "]}" on the second line.
        text += i + 1 < allRecipes.size() ? ",\n" : "\n";
    }
    text += "]}\n";
    return text;
}

std::optional<AllRecipe> AllRecipe::FromText(std::string_view text, std::string_view what)
{
    const auto json = Stage::ParseJson(text, what);
    if (!json || !json->is_object() || !json->contains("allRecipes") || !(*json)["allRecipes"].is_array())
    {
        Stage::Log::Error("recipes: " + std::string(what) + " is not a recipe list");
        return std::nullopt;
    }
    try
    {
        return json->get<AllRecipe>();
    }
    catch (const Stage::Json::exception& e)
    {
        Stage::Log::Error("recipes: " + std::string(what) + " holds a bad recipe: " + e.what());
        return std::nullopt;
    }
}

} // namespace Engine::Manager
