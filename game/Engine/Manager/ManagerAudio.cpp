/*
 * Plays effects, music and positional sounds and keeps their volumes in the stored settings.
 * Initialize has to run first: it makes the persistent object and the two sources that the other
 * methods reach through weak references, and when a source is gone, playing on it does nothing.
 * PlaySound and PlayAt choose between the shared effects source and a positional channel, which is
 * claimed by making its object active and released by a timer that makes it inactive.
 */
#include "game/Engine/Manager/ManagerAudio.h"

#include "platform/stage/audio/AudioSource.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/storage/StoredSettings.h"

#include <cmath>
#include <string>

namespace Engine::Manager
{

ManagerAudio::ManagerAudio() = default;
ManagerAudio::~ManagerAudio() = default;

void ManagerAudio::Initialize()
{
    _sounds = SoundBank::Load();
    CreateAudioObject();
    // Last, because it sets the volume on the sources CreateAudioObject just made.
    UpdateSoundVolume();
}

void ManagerAudio::CreateAudioObject()
{
    auto* host = Stage::Host::Current();
    if (host == nullptr)
    {
        Stage::Log::Error("audio: there is no host to make the sound object on; the game is silent");
        return;
    }
    auto* object = host->Scenes().ActiveScene().CreateObject("audio");
    host->Scenes().DontDestroyOnLoad(object);
    auto* audio = object->AddComponent<Stage::AudioSource>();
    audio->loop = true;
    auto* music = object->AddComponent<Stage::AudioSource>();
    music->loop = true;
    _object = object;
    _audio = audio;
    _music = music;
}

void ManagerAudio::UpdateSoundVolume()
{
    auto& settings = Stage::StoredSettings::Shared();
    audioVolume = settings.GetFloat(AudioVolumeKey, 100);
    musicVolume = settings.GetFloat(MusicVolumeKey, 100);
    if (auto* audio = _audio.Get()) audio->SetVolume(audioVolume);
    if (auto* music = _music.Get()) music->SetVolume(musicVolume);
}

void ManagerAudio::SetAudioVolume(float v)
{
    if (auto* audio = _audio.Get()) audio->SetVolume(v);
    audioVolume = v;
    // The channels follow at once; UpdateSoundVolume leaves them alone, and PlayAudio sets the
    // volume anew at each positional start.
    for (const auto& channel : spatialSfxSources)
        if (auto* source = channel.Get()) source->SetVolume(v);
    auto& settings = Stage::StoredSettings::Shared();
    settings.SetFloat(AudioVolumeKey, v);
    settings.Flush();
}

void ManagerAudio::SetMusicVolume(float v)
{
    if (auto* music = _music.Get()) music->SetVolume(v);
    musicVolume = v;
    auto& settings = Stage::StoredSettings::Shared();
    settings.SetFloat(MusicVolumeKey, v);
    settings.Flush();
}

// Reads the source, not audioVolume, so the two can differ when the source limits what it was
// given; 0 without a source.
float ManagerAudio::GetAudioVolume() const { return _audio ? _audio->Volume() : 0.0f; }

float ManagerAudio::GetMusicVolume() const { return _music ? _music->Volume() : 0.0f; }

void ManagerAudio::PlayAudio(const Stage::AudioClipRef& clip, bool loop)
{
    auto* audio = _audio.Get();
    if (!clip || audio == nullptr) return;
    if (!loop)
    {
        audio->PlayOneShot(clip);
        return;
    }
    // Unlike the one-shot above, this replaces the source's clip. Looping itself comes from the
    // flag CreateAudioObject set.
    audio->clip = clip;
    audio->Play();
}

void ManagerAudio::PlayAudio(const Stage::AudioClipRef& clip, const glm::vec3& position)
{
    if (!clip) return;
    const int c = GetAvailableSpatialChannel();
    if (c < 0) return; // every channel is busy: the sound is dropped
    auto* source = spatialSfxSources[static_cast<std::size_t>(c)].Get();
    if (source == nullptr) return;
    auto& object = source->GetGameObject();
    object.GetTransform().SetPosition(position);
    // Active means busy to GetAvailableSpatialChannel, so this claims the channel until the timer
    // below.
    object.SetActive(true);
    source->loop = false;
    source->clip = clip;
    source->SetVolume(audioVolume);
    source->Play();

    // The channel is freed after the clip's length, rounded up to whole milliseconds, of real time (so
    // also while the game is paused). A plain timer of the frame loop: one still pending when the host
    // ends goes with it.
    const double milliseconds = std::ceil(static_cast<double>(clip->Length()) * 1000.0);
    // Weak, as the object may be destroyed before the timer fires. A clip of 0.2504 s gives 250.4,
    // rounded up to 251 ms, so the channel is held for 0.251 s.
    Stage::WeakRef<Stage::GameObject> channel(&object);
    object.GetHost().AfterRealSeconds(milliseconds / 1000.0, [channel] {
        if (auto* o = channel.Get()) o->SetActive(false);
    });
}

int ManagerAudio::GetAvailableSpatialChannel()
{
    // A channel whose source is gone is skipped but keeps its entry, so indexes stay valid and it
    // still counts towards the limit.
    for (std::size_t i = 0; i < spatialSfxSources.size(); ++i)
        if (auto* source = spatialSfxSources[i].Get(); source != nullptr && !source->GetGameObject().ActiveSelf())
            return static_cast<int>(i);
    auto* parent = _object.Get();
    if (parent == nullptr || spatialSfxSources.size() >= static_cast<std::size_t>(MaxSpatialChannels)) return -1;
    // The size before the append is the new index: with three channels made, the next is number 3.
    const int number = static_cast<int>(spatialSfxSources.size());
    auto* object = parent->GetScene().CreateObject("Channel " + std::to_string(number), &parent->GetTransform());
    auto* source = object->AddComponent<Stage::AudioSource>();
    source->spatialBlend = 1.0f;
    spatialSfxSources.emplace_back(source);
    return number;
}

void ManagerAudio::PlayMusic(const Stage::AudioClipRef& clip, bool loop)
{
    auto* music = _music.Get();
    if (music == nullptr) return;
    // Asking again for the music already playing does not restart it; the loop argument is then
    // ignored.
    if (music->IsPlaying() && music->clip == clip) return;
    music->clip = clip;
    music->loop = loop;
    music->Play();
}

void ManagerAudio::StopMusic()
{
    if (auto* music = _music.Get(); music != nullptr && music->IsPlaying()) music->Stop();
}

void ManagerAudio::SetAudioState(AudioState state)
{
    auto* audio = _audio.Get();
    if (audio == nullptr) return;
    switch (state)
    {
    case AudioState::Pause: audio->Pause(); break;
    case AudioState::Resume: audio->Play(); break;
    case AudioState::Stop:
        audio->Stop();
        // Dropping the clip leaves a later Resume nothing to start; SetMusicState keeps the
        // music's clip on Stop.
        audio->clip = nullptr;
        break;
    }
}

void ManagerAudio::SetMusicState(AudioState state)
{
    auto* music = _music.Get();
    if (music == nullptr) return;
    switch (state)
    {
    case AudioState::Pause: music->Pause(); break;
    case AudioState::Resume: music->Play(); break;
    case AudioState::Stop: music->Stop(); break;
    }
}

void ManagerAudio::PlayAt(const Stage::AudioClipRef& clip, const glm::vec3& position)
{
    // An empty clip plays nothing on either path, since both PlayAudio overloads return on it.
    if (_sounds.IsGlobal(clip))
        PlayAudio(clip, false);
    else
        PlayAudio(clip, position);
}

void ManagerAudio::PlaySound(std::string_view name, const glm::vec3& position) { PlayAt(GetClip(name), position); }

} // namespace Engine::Manager
