/*
 * Takes debug text as a string_view, so an implementation that keeps a message must copy it.
 */
#pragma once

#include <string_view>

namespace Kivo
{

class ILogger
{
public:
    virtual ~ILogger() = default;
    virtual void Debug(std::string_view message) = 0;
};

} // namespace Kivo
