// A sound emitter on a scene object. A global source (spatialBlend 0) is
// heard at its volume wherever the listener is; a positional one (1) fades
// with the distance to the listener and pans to its side. Sources run on
// real time, so they keep sounding while the game is paused.
#pragma once

#include "platform/stage/audio/AudioClip.h"
#include "platform/stage/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Stage
{

class AudioSystem;

enum class AudioRolloff
{
    Logarithmic, // minDistance / distance, held at its value from maxDistance on
    Linear,      // full up to minDistance, silent from maxDistance
};

class AudioSource : public Component
{
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0.0f; // 0 global .. 1 positional
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;

    float Volume() const { return _volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);

    // Starts the clip from its beginning; a paused source resumes where it was instead.
    void Play();
    void Stop();
    // Holds the clip where it is (one-shots over it go on); UnPause or Play resumes it.
    void Pause();
    void UnPause();
    bool IsPaused() const { return _paused; }
    // Plays a clip once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(AudioClipRef oneShot, float volumeScale = 1.0f);
    // Sounding: started, not stopped or ended, not paused.
    bool IsPlaying() const { return _voice != 0 && !_paused; }
    // Seconds into the clip being played.
    float Time() const { return _time; }

    // The gain this source has for a listener at that distance (volume and distance only).
    float GainAt(float distance) const { return _volume * Falloff(distance); }
    // The distance factor alone (1 near, smaller far away).
    float Falloff(float distance) const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Shot
    {
        std::uint32_t voice;
        float time;
        float length;
        float scale;
    };
    AudioSystem* System() const;
    float _volume = 1.0f;
    std::uint32_t _voice = 0;
    bool _paused = false;
    float _time = 0.0f;
    std::vector<Shot> _shots;
};

} // namespace Stage
