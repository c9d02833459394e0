// The log manager used when the game gives none: one engine log line
// "file:line: member: message" (the file without its folders).
#pragma once

#include "kivo/Runtime/Kivo/ILogManager.h"

namespace Kivo
{

class NullLogManager : public ILogManager
{
public:
    using ILogManager::Log;
    void Log(std::string_view message, std::string_view memberName, std::string_view sourceFilePath,
             int sourceLineNumber) override;
};

} // namespace Kivo
