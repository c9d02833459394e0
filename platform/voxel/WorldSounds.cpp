/*
 * Fills the clip members with synthesised sounds, then counts each requested clip before handing
 * it to the player callback or, without one, to the host's audio system.
 */
#include "platform/voxel/WorldSounds.h"

#include "platform/stage/audio/AudioSystem.h"
#include "platform/stage/audio/SoundSynth.h"

namespace Voxel
{

WorldSounds::WorldSounds()
{
    const Stage::SoundSynth synth;
    woosh = synth.Woosh();
    hit = synth.Thud();
    destroy = synth.Crunch();
    build = synth.Click();
    pickup = synth.Pop();
    step = synth.Step();
    splash = synth.Splash();
    eat = synth.Munch();
    shoot = synth.Twang();
}

void WorldSounds::Play(Stage::Host& host, const Stage::AudioClipRef& clip, const glm::vec3& at, float volume) const
{
    if (!clip) return;
    // Counting comes before routing, so the totals grow even when nothing can play the sound.
    ++_played;
    if (clip == woosh) ++_wooshes;
    ++_byClip[clip.get()];
    if (player)
        player(clip, at, volume);
    else if (auto* audio = Stage::AudioSystem::Of(&host))
        audio->PlayClipAtPoint(clip, at, volume);
}

int WorldSounds::PlayedCount(const Stage::AudioClipRef& clip) const
{
    // Uses find because operator[] would add an entry to the mutable map.
    auto it = _byClip.find(clip.get());
    return it == _byClip.end() ? 0 : it->second;
}

} // namespace Voxel
