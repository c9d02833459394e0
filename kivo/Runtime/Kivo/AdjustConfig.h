// How the attribution service is started; setters chain.
#pragma once

#include <string>

namespace Kivo
{

enum class AdjustEnvironment
{
    Sandbox = 0,
    Production = 1,
};

enum class AdjustLogLevel
{
    Verbose = 0,
    Debug = 1,
    Info = 2,
    Warn = 3,
    Error = 4,
    Assert = 5,
    Suppress = 6,
};

class AdjustConfig
{
public:
    // Returns a reference to this object, so a chain begun on a temporary must be copied before
    // the statement ends.
    AdjustConfig& SetToken(std::string token);
    AdjustConfig& SetEnvironment(AdjustEnvironment environment);

    const std::string& Token() const { return _token; }
    AdjustEnvironment Environment() const { return _environment; }
    AdjustLogLevel LogLevel() const { return _logLevel; }
    bool EventBufferingEnabled() const { return _eventBufferingEnabled; }

private:
    std::string _token;
    // Production has to be chosen explicitly.
    AdjustEnvironment _environment = AdjustEnvironment::Sandbox;
    // This and the buffering flag have no setter, so they keep their defaults.
    AdjustLogLevel _logLevel = AdjustLogLevel::Verbose;
    bool _eventBufferingEnabled = false;
};

} // namespace Kivo
