// Developer tool: builds the game's recipe list in code and writes it in the
// packaged form, so the shipped "Data/RecipeData" can be regenerated and
// checked. A scene holds it only when a developer wants the file.
#pragma once

#include "game/Engine/Manager/Data/AllRecipe.h"
#include "platform/stage/scene/Component.h"

#include <filesystem>

namespace Engine::Utils
{

class ExportCraftData : public Stage::Component
{
public:
    // The folder "data.json" is written to (the application's persistent data folder).
    std::filesystem::path persistentDataPath;

    void Start() override;

    // The recipe list, in its fixed order.
    static Engine::Manager::AllRecipe InitData();
    // Writes the list's text to persistentDataPath/"data.json" and logs where; false when it cannot.
    bool ExportData(const Engine::Manager::AllRecipe& list) const;
};

} // namespace Engine::Utils
