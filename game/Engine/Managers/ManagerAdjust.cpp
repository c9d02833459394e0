/*
 * Reads the attribution settings from a packaged resource, validates them and starts the plug-in
 * with them. Initialize runs the steps in order and gives up at the first that fails, leaving a
 * log line and no exception of its own. ReadConfig works on text alone, so it needs neither the
 * resource nor the services library.
 */
#include "game/Engine/Managers/ManagerAdjust.h"

#include "kivo/Runtime/Kivo/IAdjust.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <algorithm>

namespace Engine::Managers
{

bool ManagerAdjust::IsAppToken(std::string_view token)
{
    // The character ranges are spelled out so that the result does not depend on the locale:
    // "abc123def456" passes, while a capital letter or a thirteenth character fails.
    return token.size() == 12 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::optional<Kivo::AdjustConfig> ManagerAdjust::ReadConfig(std::string_view text, std::string_view what)
{
    const auto json = Stage::ParseJson(text, what);
    const std::string where(what);
    if (!json || !json->is_object())
    {
        Stage::Log::Error("attribution: " + where + " is not a JSON object; attribution stays off");
        return std::nullopt;
    }
    const auto token = json->find("app_token");
    // The type test must come before get, which throws on a value that is not a string.
    if (token == json->end() || !token->is_string() || !IsAppToken(token->get<std::string>()))
    {
        Stage::Log::Error("attribution: " + where +
                          " needs \"app_token\" of 12 lower-case letters and digits; attribution stays off");
        return std::nullopt;
    }
    // Unlike the token, a bad environment does not stop the start: a missing, mistyped or unknown
    // value leaves production in place, and the last two are logged.
    auto environment = Kivo::AdjustEnvironment::Production;
    if (const auto e = json->find("environment"); e != json->end())
    {
        if (e->is_string() && e->get<std::string>() == "sandbox")
            environment = Kivo::AdjustEnvironment::Sandbox;
        else if (!e->is_string() || e->get<std::string>() != "production")
            Stage::Log::Error("attribution: " + where +
                              " \"environment\" must be \"production\" or \"sandbox\"; production is used");
    }
    Kivo::AdjustConfig config;
    config.SetToken(token->get<std::string>()).SetEnvironment(environment);
    return config;
}

void ManagerAdjust::Initialize()
{
    const auto text = Stage::Resources::LoadText("Data/adjust");
    if (!text)
    {
        Stage::Log::Error("attribution: the resource Data/adjust cannot be read; attribution stays off");
        return;
    }
    const auto config = ReadConfig(*text, "Data/adjust");
    if (!config) return;
    // Checked after the settings are read, so a mistake in the resource is logged even when the
    // library is not running.
    if (!Kivo::PluginManager::IsInitialized())
    {
        Stage::Log::Warning("attribution: the services library has not started; attribution stays off");
        return;
    }
    Kivo::PluginManager::CreatePlugin<Kivo::IAdjust>()->Initialize(*config);
}

} // namespace Engine::Managers
