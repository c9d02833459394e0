/*
 * Connects the mixer to an SDL playback device. Open starts the audio subsystem if needed, opens
 * the device and unpauses it; from then on SDL calls Callback, which has the mixer fill each
 * buffer. Close undoes this in reverse and may be called repeatedly.
 */
#include "platform/render/SdlAudioDevice.h"

#include "platform/stage/audio/AudioMixer.h"
#include "platform/stage/core/Log.h"

#include <SDL.h>
#include <string>

namespace Render
{

bool SdlAudioDevice::Open(Stage::AudioMixer& mixer)
{
    Close();
    // The subsystem is shut down later only if it was started here, so other users of SDL audio
    // keep theirs.
    if ((SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            Stage::Log::Warning(std::string("sound: no audio driver: ") + SDL_GetError());
            return false;
        }
        _ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = _wantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    _mixer = &mixer;
    // Only the rate may differ from the request; SDL converts the rest, so Callback can count on
    // stereo floats.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (_device == 0)
    {
        Stage::Log::Warning(std::string("sound: no audio device: ") + SDL_GetError());
        _mixer = nullptr;
        if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsSubsystem = false;
        return false;
    }
    _rate = have.freq;
    // Set while the device is still paused, before the first Mix.
    mixer.SetOutputRate(_rate);
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioDevice::Close()
{
    if (_device != 0)
    {
        // Closing waits for a running callback, so the mixer is not touched afterwards.
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    _mixer = nullptr;
    if (_ownsSubsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsSubsystem = false;
    }
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // A frame is two floats: 8192 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (device->_mixer == nullptr)
    {
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    device->_mixer->Mix(out, frames);
}

} // namespace Render
