#pragma once

#include "kivo/Runtime/Kivo/IService.h"

#include <string_view>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace Kivo
{

class ILogManager : public virtual IService
{
public:
    virtual void Log(std::string_view message, std::string_view memberName, std::string_view sourceFilePath,
                     int sourceLineNumber) = 0;

    // The caller's member, file and line, as the call site gives them.
#ifdef __cpp_lib_source_location
    void Log(std::string_view message, std::source_location where = std::source_location::current())
    {
        Log(message, where.function_name(), where.file_name(), static_cast<int>(where.line()));
    }
#else
    // Compilers whose library has no source_location (clang 14 with libstdc++ 12) still
    // give the call site through their builtins.
    void Log(std::string_view message, const char* memberName = __builtin_FUNCTION(),
             const char* sourceFilePath = __builtin_FILE(), int sourceLineNumber = __builtin_LINE())
    {
        Log(message, std::string_view(memberName), std::string_view(sourceFilePath), sourceLineNumber);
    }
#endif
};

} // namespace Kivo
