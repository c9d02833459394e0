/*
 * Formats each log call as a single info line in the engine log; an empty message also drops the
 * separator before it.
 */
#include "kivo/Runtime/Kivo/NullLogManager.h"

#include "platform/stage/core/Log.h"

#include <string>

namespace Kivo
{

void NullLogManager::Log(std::string_view message, std::string_view memberName, std::string_view sourceFilePath,
                         int sourceLineNumber)
{
    // Accepts both slash styles: "src/Game.cpp" gives "Game.cpp", and a path with no slash is kept
    // whole.
    const auto slash = sourceFilePath.find_last_of("/\\");
    const auto fileName = slash == std::string_view::npos ? sourceFilePath : sourceFilePath.substr(slash + 1);
    std::string line;
    line.append(fileName).append(":").append(std::to_string(sourceLineNumber)).append(": ").append(memberName);
    if (!message.empty()) line.append(": ").append(message);
    Stage::Log::Info(line);
}

} // namespace Kivo
