// Kivo's native half for a game's host: the desktop's C++ simulation
// ("desktop"), or Kivo's Java half on the process's embedded JVM ("java", in
// builds with VOXMIRE_KIVO_JAVA), with the same simulated SDKs behind it. The
// process chooses once (voxmire --native-half=...) before any game starts.
#pragma once

#include "kivo/Runtime/Kivo/INativeHalf.h"

#include <memory>
#include <string>

namespace Stage
{
class Host;
}

namespace Voxmire
{

// Throws std::invalid_argument for a name that is not a native half of this build.
std::shared_ptr<Kivo::Internal::INativeHalf> MakeNativeHalf(const std::string& name, Stage::Host& host);

// The names this build can make.
bool IsNativeHalf(const std::string& name);

// The choice for games made without one (default "desktop").
void SetDefaultNativeHalf(std::string name);
std::string DefaultNativeHalf();

} // namespace Voxmire
