/*
 * Moves a voxel world's sound set over to the registered audio manager. Clips are looked up by
 * name in the manager's bank and put into the world's slots, then playback is routed to the
 * manager, and last the game's music is started.
 */
#include "game/World/WorldAudio.h"

#include "game/Engine/Manager/ManagerAudio.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/voxel/WorldSounds.h"

namespace World
{
using Engine::Manager::ManagerAudio;
using Engine::Manager::ServiceLocator;

void UseGameAudio(Voxel::WorldSounds& sounds)
{
    if (!ServiceLocator::ServiceAvailable<ManagerAudio>()) return;
    auto* audio = ServiceLocator::GetService<ManagerAudio>();
    const auto& bank = audio->Sounds();
    // A name the bank lacks leaves its slot untouched, so that sound keeps the clip it already
    // had.
    const auto take = [&bank](Stage::AudioClipRef& slot, const char* name) {
        if (const auto* sound = bank.Find(name)) slot = sound->clip;
    };
    take(sounds.woosh, "woosh");
    take(sounds.hit, "impact");
    take(sounds.destroy, "break");
    take(sounds.build, "build");
    take(sounds.pickup, "pickup");
    take(sounds.step, "footstep");
    take(sounds.splash, "swim");
    take(sounds.eat, "eat");
    take(sounds.shoot, "bow_shoot");
    // The audio manager outlives every world: it lives as long as the registry.
    sounds.player = [audio](const Stage::AudioClipRef& clip, const glm::vec3& at, float) { audio->PlayAt(clip, at); };
    // Stops at the first entry flagged as music, so at most one track starts.
    for (const auto& [name, sound] : bank.Sounds())
        if (sound.music)
        {
            audio->PlayMusic(sound.clip, true);
            break;
        }
}

} // namespace World
