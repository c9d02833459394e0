// The ears of the scene (usually on the main camera): positional sources are
// heard from its position, panned by its right-hand direction.
#pragma once

#include "platform/stage/scene/Component.h"

namespace Stage
{

class AudioListener : public Component
{
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Stage
