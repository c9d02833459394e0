/*
 * Keeps one shared player on a persistent scene object and drives its music and sound sources.
 * Instance adds the component on first use, and Awake makes both sources through the factory, or
 * silent ones when none is set. The music switch and the play methods use those sources directly,
 * so Awake has to run before them.
 */
#include "kivo/Runtime/Kivo/Internal/AudioPlayer.h"

#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <cmath>
#include <stdexcept>

namespace Kivo::Internal
{
namespace
{
AudioPlayer* g_instance = nullptr;

AudioPlayer::SourceFactory& Factory()
{
    // Built on first use, so a factory set during another file's static initialisation is not
    // lost.
    static AudioPlayer::SourceFactory factory;
    return factory;
}

std::unique_ptr<IAudioSource> MakeSource(Stage::GameObject& object)
{
    if (Factory()) return Factory()(object);
    return std::make_unique<SilentAudioSource>();
}

bool Approximately(float a, float b)
{
    // The tolerance is a millionth of the larger value: 0.5 and 0.50001 differ, since 0.00001
    // exceeds 0.0000005. The tiny floor lets two zeros compare equal under the strict less-than.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8.0f);
}
} // namespace

AudioPlayer& AudioPlayer::Instance()
{
    if (g_instance != nullptr && !g_instance->IsDestroyed()) return *g_instance;
    auto* host = PluginManager::LibraryHost();
    if (host == nullptr) throw std::logic_error("Kivo: AudioPlayer exists only after PluginManager.InitializePlugins");
    auto* object = host->Scenes().PersistentScene().CreateObject("AudioPlayer");
    g_instance = object->AddComponent<AudioPlayer>();
    return *g_instance;
}

void AudioPlayer::SetSourceFactory(SourceFactory factory) { Factory() = std::move(factory); }

void AudioPlayer::Awake()
{
    // A repeated Awake keeps the sources and the music they hold.
    if (_bgmSource) return;
    _bgmSource = MakeSource(GetGameObject());
    _bgmSource->SetLoop(true);
    _oneShotSfxSource = MakeSource(GetGameObject());
    _bgmSource->SetMute(!_isMusicEnabled);
}

void AudioPlayer::OnDestroy()
{
    // A player that is no longer the shared one must not clear its successor's pointer.
    if (g_instance == this) g_instance = nullptr;
}

void AudioPlayer::SetIsMusicEnabled(bool value)
{
    if (value == _isMusicEnabled) return;
    _isMusicEnabled = value;
    _bgmSource->SetMute(!value);
}

void AudioPlayer::SetIsSoundEnabled(bool value)
{
    if (value == _isSoundEnabled) return;
    _isSoundEnabled = value;
}

void AudioPlayer::SetMusicVolume(float value)
{
    if (Approximately(value, _bgmVolume)) return;
    _bgmVolume = value;
}

void AudioPlayer::SetSoundVolume(float value)
{
    if (Approximately(value, _sfxVolume)) return;
    _sfxVolume = value;
}

void AudioPlayer::PlayMusic(std::shared_ptr<const AudioClip> clip)
{
    // Clips are compared by pointer, not by name, so asking for the current clip again does not
    // restart it.
    if (clip == _bgmSource->Clip()) return;
    _bgmSource->SetClip(std::move(clip));
    _bgmSource->Play();
}

void AudioPlayer::PlaySound(std::shared_ptr<const AudioClip> clip, float volume)
{
    if (!_isSoundEnabled) return;
    _oneShotSfxSource->PlayOneShot(std::move(clip), volume);
}

} // namespace Kivo::Internal
