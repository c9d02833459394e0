// The voxel world's sounds (refused action, hit, break, build, pick-up,
// steps, water, eating, the bow), played at a point through the host's sound system, or
// nowhere when there is none; a game that has its own sound service hands
// them to it instead (player). Clips come from the synthesiser by default.
#pragma once

#include "platform/stage/audio/AudioClip.h"

#include <functional>
#include <glm/vec3.hpp>
#include <map>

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

    Stage::AudioClipRef woosh, hit, destroy, build, pickup, step, splash, eat, shoot;
    // When set, every sound goes here (clip, where, the world's volume for it) instead of the sound system.
    std::function<void(const Stage::AudioClipRef&, const glm::vec3&, float)> player;

    void Play(Stage::Host& host, const Stage::AudioClipRef& clip, const glm::vec3& at, float volume = 1.0f) const;
    // How many sounds were asked for (tests and the runner read it).
    int PlayedCount() const { return _played; }
    int WooshCount() const { return _wooshes; }
    // How many times one of the clips above was asked for.
    int PlayedCount(const Stage::AudioClipRef& clip) const;

private:
    mutable int _played = 0;
    mutable int _wooshes = 0;
    mutable std::map<const void*, int> _byClip;
};

} // namespace Voxel
