// Starts the Adjust attribution service through the services library's
// plug-in. The app token and the environment are settings of the packaged
// resource "Data/adjust" (beside the ads configuration), not code; a missing
// or malformed token is logged and attribution stays off.
#pragma once

#include "game/Engine/Manager/IManager.h"
#include "kivo/Runtime/Kivo/AdjustConfig.h"

#include <optional>
#include <string_view>

namespace Engine::Managers
{

class ManagerAdjust : public Engine::Manager::IManager
{
public:
    void Initialize() override;

    // The start-up record read from the resource's text; nullopt (with an error line) when it is unusable.
    static std::optional<Kivo::AdjustConfig> ReadConfig(std::string_view text, std::string_view what);
    // 12 lower-case letters and digits.
    static bool IsAppToken(std::string_view token);
};

} // namespace Engine::Managers
