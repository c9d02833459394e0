// The library's logger: "tag: message" lines into the engine log, written
// at every level up to Warning and not at all at Error.
#pragma once

#include "kivo/Runtime/Kivo/ILogger.h"

#include <string>

namespace Kivo
{

enum class LogLevel
{
    Verbose = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
};

class Logger : public ILogger
{
public:
    explicit Logger(std::string tag, Kivo::LogLevel level = Kivo::LogLevel::Verbose);

    void Debug(std::string_view message) override;

    Kivo::LogLevel LogLevel() const { return _logLevel; }
    void SetLogLevel(Kivo::LogLevel value) { _logLevel = value; }

private:
    std::string _tag;
    Kivo::LogLevel _logLevel;
};

} // namespace Kivo
