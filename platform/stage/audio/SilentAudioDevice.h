// The device of tests and headless runs: it opens always and plays nothing.
// Pull() mixes on demand, so a test can listen to what would have sounded.
#pragma once

#include "platform/stage/audio/IAudioDevice.h"

#include <vector>

namespace Stage
{

class SilentAudioDevice final : public IAudioDevice
{
public:
    explicit SilentAudioDevice(int sampleRate = 44100) : _rate(sampleRate) {}

    bool Open(AudioMixer& mixer) override;
    void Close() override { _mixer = nullptr; }
    bool IsOpen() const override { return _mixer != nullptr; }
    int SampleRate() const override { return _rate; }

    // Interleaved stereo frames mixed now (empty when closed).
    std::vector<float> Pull(int frames);

private:
    AudioMixer* _mixer = nullptr;
    int _rate;
};

} // namespace Stage
