// The sound of one host: the mixer, the device it plays through, the master
// volume, and the per-frame steering of every source (its gain and pan from
// the listener, the end of clips that do not loop). It runs on real time at
// the end of each frame. Without a device, or when the device cannot open,
// it mixes into a silent one: everything behaves the same, nothing is heard.
#pragma once

#include "platform/stage/audio/AudioMixer.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/HostLocal.h"
#include "platform/stage/audio/SilentAudioDevice.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Stage
{

class AudioSource;
class AudioListener;
class IAudioDevice;

class AudioSystem final : public IHostSystem, public HostLocal<AudioSystem>
{
public:
    // device may be null (silent); it must outlive this system.
    explicit AudioSystem(Host& host, IAudioDevice* device = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& Mixer() { return _mixer; }
    IAudioDevice& Device() { return *_device; }
    bool IsSilent() const { return _device == &_silent; }

    float MasterVolume() const { return _master; }
    void SetMasterVolume(float volume);

    // Plays a clip once at a point, positionally, without a source object.
    void PlayClipAtPoint(AudioClipRef clip, const glm::vec3& position, float volume = 1.0f);
    // Plays a clip once, globally.
    void PlayOneShot(AudioClipRef clip, float volume = 1.0f);
    std::size_t VoiceCount() const { return _mixer.VoiceCount(); }

    void OnFrameEnd() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    struct Free
    {
        std::uint32_t voice;
        float time;
        float length;
    };
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void Gains(const AudioSource& s, float scale, float& left, float& right) const;
    void Gains(const glm::vec3& position, float gain, float& left, float& right) const;

    Host& _host;
    AudioMixer _mixer;
    SilentAudioDevice _silent;
    IAudioDevice* _device;
    float _master = 1.0f;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    std::vector<Free> _free;
};

} // namespace Stage
