// A simple music-and-sounds player for games that have no audio manager of
// their own: one shared instance on the scene object "AudioPlayer", which
// survives scene changes. It drives two audio sources: a looping one for
// music (muted while music is off) and one for one-shot sounds. The volumes
// are kept for the game to read; they are not applied to the sources.
//
// The sources are the engine's; until a host supplies them (SetSourceFactory)
// the player uses silent ones that only keep their state.
#pragma once

#include "platform/stage/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kivo::Internal
{

struct AudioClip
{
    std::string Name;
};

class IAudioSource
{
public:
    virtual ~IAudioSource() = default;
    virtual void SetLoop(bool loop) = 0;
    virtual void SetMute(bool mute) = 0;
    virtual bool Mute() const = 0;
    virtual void SetClip(std::shared_ptr<const AudioClip> clip) = 0;
    virtual const std::shared_ptr<const AudioClip>& Clip() const = 0;
    virtual void Play() = 0;
    virtual void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) = 0;
};

// A source that plays nothing and remembers what it was told.
class SilentAudioSource : public IAudioSource
{
public:
    void SetLoop(bool loop) override { _loop = loop; }
    bool Loop() const { return _loop; }
    void SetMute(bool mute) override { _mute = mute; }
    bool Mute() const override { return _mute; }
    void SetClip(std::shared_ptr<const AudioClip> clip) override { _clip = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const override { return _clip; }
    void Play() override { ++_plays; }
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override
    {
        _oneShots.push_back({std::move(clip), volume});
    }
    int Plays() const { return _plays; }
    const std::vector<std::pair<std::shared_ptr<const AudioClip>, float>>& OneShots() const { return _oneShots; }

private:
    bool _loop = false;
    bool _mute = false;
    std::shared_ptr<const AudioClip> _clip;
    int _plays = 0;
    std::vector<std::pair<std::shared_ptr<const AudioClip>, float>> _oneShots;
};

class AudioPlayer : public Stage::Component
{
public:
    using SourceFactory = std::function<std::unique_ptr<IAudioSource>(Stage::GameObject&)>;

    // The shared player, made on first use on the persistent scene of the library's host.
    static AudioPlayer& Instance();
    // How players made from now on get their sources (the engine's audio); empty: silent sources.
    static void SetSourceFactory(SourceFactory factory);

    void Awake() override;
    void OnDestroy() override;

    bool IsMusicEnabled() const { return _isMusicEnabled; }
    void SetIsMusicEnabled(bool value);
    bool IsSoundEnabled() const { return _isSoundEnabled; }
    void SetIsSoundEnabled(bool value);
    float MusicVolume() const { return _bgmVolume; }
    void SetMusicVolume(float value);
    float SoundVolume() const { return _sfxVolume; }
    void SetSoundVolume(float value);

    // Starts the clip as music unless it already is the music.
    void PlayMusic(std::shared_ptr<const AudioClip> clip);
    // Plays the clip once, when sound is on.
    void PlaySound(std::shared_ptr<const AudioClip> clip, float volume);

    IAudioSource& MusicSource() { return *_bgmSource; }
    IAudioSource& SoundSource() { return *_oneShotSfxSource; }

private:
    bool _isMusicEnabled = true;
    bool _isSoundEnabled = true;
    float _bgmVolume = 1.0f;
    float _sfxVolume = 1.0f;
    std::unique_ptr<IAudioSource> _bgmSource;
    std::unique_ptr<IAudioSource> _oneShotSfxSource;
};

} // namespace Kivo::Internal
