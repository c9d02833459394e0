/*
 * Keeps a list of voices, each with its own place in a shared clip, and sums them into stereo
 * frames on request. Every method that touches the list or the output rate takes the same mutex,
 * so changes to a voice land between two Mix calls, not within one. Calls with the id of a voice
 * that has ended do nothing.
 */
#include "platform/stage/audio/AudioMixer.h"

#include <algorithm>

namespace Stage
{

void AudioMixer::SetOutputRate(int rate)
{
    std::lock_guard lock(_mutex);
    if (rate > 0) _outputRate = rate;
}

int AudioMixer::OutputRate() const
{
    std::lock_guard lock(_mutex);
    return _outputRate;
}

std::uint32_t AudioMixer::Start(AudioClipRef clip, float gainLeft, float gainRight, bool loop)
{
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    std::lock_guard lock(_mutex);
    // Id 0 means no voice to callers, so the counter skips it when it wraps round.
    const std::uint32_t id = _nextId++;
    if (_nextId == 0) _nextId = 1;
    _voices.push_back(Voice{id, std::move(clip), 0.0, gainLeft, gainRight, loop});
    return id;
}

void AudioMixer::SetGains(std::uint32_t id, float gainLeft, float gainRight)
{
    std::lock_guard lock(_mutex);
    for (auto& v : _voices)
        if (v.id == id)
        {
            v.left = gainLeft;
            v.right = gainRight;
        }
}

void AudioMixer::Stop(std::uint32_t id)
{
    std::lock_guard lock(_mutex);
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; }),
                  _voices.end());
}

void AudioMixer::SetPaused(std::uint32_t id, bool paused)
{
    std::lock_guard lock(_mutex);
    for (auto& v : _voices)
        if (v.id == id) v.paused = paused;
}

void AudioMixer::StopAll()
{
    std::lock_guard lock(_mutex);
    _voices.clear();
}

bool AudioMixer::IsSounding(std::uint32_t id) const
{
    std::lock_guard lock(_mutex);
    return std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
}

std::size_t AudioMixer::VoiceCount() const
{
    std::lock_guard lock(_mutex);
    return _voices.size();
}

void AudioMixer::Mix(float* out, int frames)
{
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(_mutex);
    for (auto& v : _voices)
    {
        if (v.paused) continue;
        const auto& s = v.clip->samples;
        const double count = static_cast<double>(s.size());
        // Clip samples to move per output frame: a 22050 Hz clip at 44100 Hz output steps by 0.5,
        // so each sample is heard for two frames. The position is a double to keep that fraction
        // between calls.
        const double step = static_cast<double>(v.clip->sampleRate) / _outputRate;
        for (int f = 0; f < frames; ++f)
        {
            if (v.position >= count)
            {
                if (!v.loop) break;
                // Subtracting the length instead of setting zero keeps the fractional overshoot,
                // so the loop does not drift in pitch or time.
                v.position -= count;
            }
            const float x = s[static_cast<std::size_t>(v.position)];
            out[2 * f] += x * v.left;
            out[2 * f + 1] += x * v.right;
            v.position += step;
        }
    }
    // Voices that ran out leave here, after the loop over them; from then on IsSounding is false
    // for their ids.
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(),
                                 [](const Voice& v) {
                                     return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
                                 }),
                  _voices.end());
    // Clipped only after all voices are summed, so opposite samples can cancel first.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace Stage
