#pragma once

#include "kivo/Runtime/Kivo/IService.h"

#include <source_location>
#include <string_view>

namespace Kivo
{

class ILogManager : public virtual IService
{
public:
    virtual void Log(std::string_view message, std::string_view memberName, std::string_view sourceFilePath,
                     int sourceLineNumber) = 0;

    // The caller's member, file and line, as the call site gives them.
    void Log(std::string_view message, std::source_location where = std::source_location::current())
    {
        Log(message, where.function_name(), where.file_name(), static_cast<int>(where.line()));
    }
};

} // namespace Kivo
