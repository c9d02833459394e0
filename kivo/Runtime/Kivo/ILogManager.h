#pragma once

#include "kivo/Runtime/Kivo/IService.h"

#include <string_view>

namespace Kivo
{

// The place of a call, taken where the call is written (the compilers' built-ins
// serve where the standard library's source_location is not usable).
struct CallSite
{
    const char* function = "";
    const char* file = "";
    int line = 0;

    static constexpr CallSite Current(const char* function = __builtin_FUNCTION(),
                                      const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        return {function, file, line};
    }
};

class ILogManager : public virtual IService
{
public:
    virtual void Log(std::string_view message, std::string_view memberName, std::string_view sourceFilePath,
                     int sourceLineNumber) = 0;

    // The caller's member, file and line, as the call site gives them.
    void Log(std::string_view message, CallSite where = CallSite::Current())
    {
        Log(message, where.function, where.file, where.line);
    }
};

} // namespace Kivo
