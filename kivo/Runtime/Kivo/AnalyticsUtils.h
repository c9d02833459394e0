/*
 * Stateless helpers that give analytics events their names and texts.
 */
#pragma once

#include "kivo/Runtime/Kivo/AdResult.h"

#include <string>

namespace Kivo
{

class AnalyticsUtils
{
public:
    // "kivo_" + name.
    static std::string MakeLibraryEvent(const std::string& name);
    // Only full-screen formats have texts of their own.
    static std::string ParseAdFormat(AdFormat format);
    static std::string ParseAdResult(AdResult result);
};

} // namespace Kivo
