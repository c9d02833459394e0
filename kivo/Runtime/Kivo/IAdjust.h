/*
 * Starts the Adjust plug-in from an AdjustConfig; Initialize returns nothing to await.
 */
#pragma once

#include "kivo/Runtime/Kivo/AdjustConfig.h"
#include "kivo/Runtime/Kivo/IPlugin.h"

namespace Kivo
{

class IAdjust : public IPlugin
{
public:
    virtual void Initialize(const AdjustConfig& config) = 0;
};

} // namespace Kivo
