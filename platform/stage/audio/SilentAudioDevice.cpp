/*
 * Borrows the mixer between Open and Close and mixes only when Pull asks, so the mixer must
 * outlive that span.
 */
#include "platform/stage/audio/SilentAudioDevice.h"

#include "platform/stage/audio/AudioMixer.h"

namespace Stage
{

bool SilentAudioDevice::Open(AudioMixer& mixer)
{
    _mixer = &mixer;
    mixer.SetOutputRate(_rate);
    return true;
}

std::vector<float> SilentAudioDevice::Pull(int frames)
{
    if (_mixer == nullptr || frames <= 0) return {};
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    _mixer->Mix(out.data(), frames);
    return out;
}

} // namespace Stage
