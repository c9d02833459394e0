/*
 * Gives the AdColony plug-in its own type, adding no operations to IPlugin.
 */
#pragma once

#include "kivo/Runtime/Kivo/IPlugin.h"

namespace Kivo
{

class IAdColony : public IPlugin
{
};

} // namespace Kivo
