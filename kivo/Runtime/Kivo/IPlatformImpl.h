/*
 * Answers questions about the app version, the display and the network. The connection test is
 * awaited, while the other queries return their value directly.
 */
#pragma once

#include "platform/stage/tasks/Task.h"

#include <string>
#include <utility>

namespace Kivo
{

class IPlatformImpl
{
public:
    virtual ~IPlatformImpl() = default;
    virtual std::string GetVersionName() = 0;
    virtual std::string GetVersionCode() = 0;
    virtual float GetDensity() = 0;
    virtual std::pair<int, int> GetViewSize() = 0;
    virtual Stage::Task<bool> TestConnection(std::string hostName, float timeOut) = 0;
};

} // namespace Kivo
