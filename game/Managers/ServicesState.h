// The services' part of a state snapshot (key "services"): the time scale,
// the boosters' time left, the sun's colour, the store's readiness, prices
// and open dialogue, whether the full-screen ads are ready, the volumes and
// the positional channels in use.
#pragma once

#include "platform/stage/storage/Json.h"

namespace Managers
{

void AddServicesToState(Stage::Json& state);

} // namespace Managers
