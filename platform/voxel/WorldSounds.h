// The voxel world's sounds (refused action, hit, break, build, pick-up,
// steps, water), played at a point through the host's sound system, or
// nowhere when there is none. Clips come from the synthesiser by default.
#pragma once

#include "platform/stage/audio/AudioClip.h"

#include <glm/vec3.hpp>

namespace Stage
{
class Host;
}

namespace Voxel
{

class WorldSounds
{
public:
    // Makes the default clips.
    WorldSounds();

    Stage::AudioClipRef woosh, hit, destroy, build, pickup, step, splash;

    void Play(Stage::Host& host, const Stage::AudioClipRef& clip, const glm::vec3& at, float volume = 1.0f) const;
    // How many sounds were asked for (tests and the runner read it).
    int PlayedCount() const { return _played; }
    int WooshCount() const { return _wooshes; }

private:
    mutable int _played = 0;
    mutable int _wooshes = 0;
};

} // namespace Voxel
