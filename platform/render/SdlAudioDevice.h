// The desktop's sound output: an SDL2 audio device pulling stereo floats
// from the mixer on SDL's audio thread. Opening fails softly (no audio
// driver, no device, a headless machine): Open returns false and the caller
// keeps the silent device.
#pragma once

#include "platform/stage/audio/IAudioDevice.h"

#include <cstdint>

namespace Render
{

class SdlAudioDevice final : public Stage::IAudioDevice
{
public:
    explicit SdlAudioDevice(int sampleRate = 44100) : _wantedRate(sampleRate) {}
    ~SdlAudioDevice() override { Close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(Stage::AudioMixer& mixer) override;
    void Close() override;
    bool IsOpen() const override { return _device != 0; }
    int SampleRate() const override { return _rate; }

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    Stage::AudioMixer* _mixer = nullptr;
    std::uint32_t _device = 0;
    int _wantedRate;
    int _rate = 0;
    bool _ownsSubsystem = false;
};

} // namespace Render
