// The voices that are sounding and the mix of them. The main thread starts,
// steers and stops voices; the device's thread pulls mixed stereo frames.
// One mutex guards the voice list and is held only while copying or mixing,
// never while calling out.
#pragma once

#include "platform/stage/audio/AudioClip.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Stage
{

class AudioMixer
{
public:
    explicit AudioMixer(int outputRate = 44100) : _outputRate(outputRate > 0 ? outputRate : 44100) {}

    void SetOutputRate(int rate);
    int OutputRate() const;

    // Starts a voice and returns its id (0 for a clip without samples).
    std::uint32_t Start(AudioClipRef clip, float gainLeft, float gainRight, bool loop);
    void SetGains(std::uint32_t id, float gainLeft, float gainRight);
    void Stop(std::uint32_t id);
    // A paused voice keeps its place in the clip and adds nothing to the mix until resumed.
    void SetPaused(std::uint32_t id, bool paused);
    void StopAll();
    bool IsSounding(std::uint32_t id) const;
    std::size_t VoiceCount() const;

    // Writes frames of interleaved stereo (left, right), adding every voice; clipped to -1..1.
    void Mix(float* out, int frames);

private:
    struct Voice
    {
        std::uint32_t id;
        AudioClipRef clip;
        double position; // in clip samples
        float left, right;
        bool loop;
        bool paused = false;
    };
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    std::uint32_t _nextId = 1;
    int _outputRate;
};

} // namespace Stage
