// The game's one sound service. It owns the persistent "audio" object with two
// looping sources, one for effects heard everywhere and one for music, and up
// to 11 positional effect channels ("Channel 0" .. "Channel 10", children of
// "audio") for sounds that come from a place. A positional one-shot holds its
// channel for the clip's length of real time, so channels also free up while
// a popup pauses the game; when all 11 are busy the sound is dropped. The two
// volumes are stored settings ("audioVolume", "musicVolume", default 100; the
// sources clamp them to 0..1). The clips are content (SoundBank, made at
// start). Main thread only.
#pragma once

#include "game/Engine/Manager/IManager.h"
#include "game/Engine/Manager/SoundBank.h"
#include "platform/stage/audio/AudioClip.h"
#include "platform/stage/scene/WeakRef.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Stage
{
class AudioSource;
class GameObject;
} // namespace Stage

namespace Engine::Manager
{

enum class AudioState : int
{
    Pause = 0,
    Resume = 1,
    Stop = 2,
};

class ManagerAudio : public IManager
{
public:
    static constexpr int MaxSpatialChannels = 11;
    static constexpr const char* AudioVolumeKey = "audioVolume";
    static constexpr const char* MusicVolumeKey = "musicVolume";

    ManagerAudio();
    ~ManagerAudio() override;

    // Effects and music volume as last read or set.
    float audioVolume = 100;
    float musicVolume = 100;
    // The positional channels; the index is the channel number.
    std::vector<Stage::WeakRef<Stage::AudioSource>> spatialSfxSources;

    // Makes the clips, the sound object and its two sources, then applies the stored volumes.
    void Initialize() override;
    void CreateAudioObject();
    void UpdateSoundVolume();
    void SetAudioVolume(float v);
    void SetMusicVolume(float v);
    float GetAudioVolume() const;
    float GetMusicVolume() const;

    // Once over whatever plays on the effects source, or (loop) as its looping clip.
    void PlayAudio(const Stage::AudioClipRef& clip, bool loop);
    // A positional one-shot on a free channel; dropped when all channels are busy.
    void PlayAudio(const Stage::AudioClipRef& clip, const glm::vec3& position);
    void PlayMusic(const Stage::AudioClipRef& clip, bool loop);
    void StopMusic();
    void SetAudioState(AudioState state);
    void SetMusicState(AudioState state);
    // The first free channel, a new one while there are fewer than 11, else -1.
    int GetAvailableSpatialChannel();

    // The game's sounds by name, and playing one of them from a place: a sound the bank marks
    // global plays on the effects source, any other on a positional channel.
    const SoundBank& Sounds() const { return _sounds; }
    Stage::AudioClipRef GetClip(std::string_view name) const { return _sounds.Clip(name); }
    void PlayAt(const Stage::AudioClipRef& clip, const glm::vec3& position);
    void PlaySound(std::string_view name, const glm::vec3& position);

    Stage::AudioSource* AudioSource() const { return _audio.Get(); }
    Stage::AudioSource* MusicSource() const { return _music.Get(); }
    Stage::GameObject* AudioObject() const { return _object.Get(); }

private:
    SoundBank _sounds;
    Stage::WeakRef<Stage::GameObject> _object;
    Stage::WeakRef<Stage::AudioSource> _audio;
    Stage::WeakRef<Stage::AudioSource> _music;
};

} // namespace Engine::Manager
