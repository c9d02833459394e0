/*
 * Builds each line in one buffer and hands it to the engine log, after a level check.
 */
#include "kivo/Runtime/Kivo/Logger.h"

#include "platform/stage/core/Log.h"

namespace Kivo
{

Logger::Logger(std::string tag, Kivo::LogLevel level) : _tag(std::move(tag)), _logLevel(level) {}

void Logger::Debug(std::string_view message)
{
    // The levels compare by number: Warning (3) still writes, Error (4) returns before a line is
    // built.
    if (static_cast<int>(_logLevel) > static_cast<int>(Kivo::LogLevel::Warning)) return;
    std::string line;
    line.reserve(_tag.size() + 2 + message.size());
    line.append(_tag).append(": ").append(message);
    Stage::Log::Debug(line);
}

} // namespace Kivo
