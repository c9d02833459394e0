// The ordered recipe list. Order matters: the first recipe that matches wins.
// Its packaged text ("Data/RecipeData") holds one recipe object per line, with
// members in declared order and every number a JSON integer.
#pragma once

#include "game/Engine/Manager/Data/Recipe.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Manager
{

struct AllRecipe
{
    std::vector<Recipe> allRecipes;

    // The packaged form of the list.
    std::string ToText() const;
    // Reads the packaged form; none (with an error line naming what) for text that is not a recipe list.
    static std::optional<AllRecipe> FromText(std::string_view text, std::string_view what);
};

STAGE_JSON_DECLARE(AllRecipe)

} // namespace Engine::Manager
