/*
 * Each setter stores its value and returns the same object, not a copy.
 */
#include "kivo/Runtime/Kivo/AdjustConfig.h"

namespace Kivo
{

AdjustConfig& AdjustConfig::SetToken(std::string token)
{
    _token = std::move(token);
    return *this;
}

AdjustConfig& AdjustConfig::SetEnvironment(AdjustEnvironment environment)
{
    _environment = environment;
    return *this;
}

} // namespace Kivo
