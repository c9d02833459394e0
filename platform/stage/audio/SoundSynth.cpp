/*
 * Builds each sound as one buffer of float samples from sines and filtered noise, then hands it to
 * Finish, which scales it, fades its ends and moves it into a new clip. Make looks a name up in a
 * table of member functions and runs the match, so a repeated call synthesises the sound again.
 * Each noisy sound adds its own offset to the seed, so its samples do not depend on which sounds
 * were made before it. The name list and the table in Make are separate, so a new sound must be
 * added to both.
 */
#include "platform/stage/audio/SoundSynth.h"

#include "platform/stage/core/Random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace Stage
{

namespace
{
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

struct Builder
{
    std::vector<float> s;
    // The cast drops any fraction: 0.18 s gives 3969 samples. They start at zero because Music
    // adds its notes and drone into them.
    explicit Builder(float seconds) : s(static_cast<std::size_t>(seconds * SoundSynth::SampleRate), 0.0f) {}
    float T(std::size_t i) const { return static_cast<float>(i) / SoundSynth::SampleRate; }
    float Duration() const { return static_cast<float>(s.size()) / SoundSynth::SampleRate; }
};

// Attack then exponential decay.
float Env(float t, float attack, float decay) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); }

// One-pole low-pass over noise, for softer textures.
struct Noise
{
    Random random;
    float state = 0.0f;
    explicit Noise(std::uint64_t seed) : random(seed) {}
    float White() { return random.Range(-1.0f, 1.0f); }
    // Moves state a fraction k of the way towards a fresh random value, so a small k sounds duller
    // and quieter. Keep k in 0..1, or state can leave -1..1. State carries over from one sample to
    // the next, so call this once per sample.
    float Low(float k)
    {
        state += k * (White() - state);
        return state;
    }
};

// The peak is set before the fade, so a loudest sample close to either end finishes below it.
AudioClipRef Finish(std::string name, std::vector<float> samples, float peak = SoundSynth::Peak)
{
    float top = 0.0f;
    for (float v : samples) top = std::max(top, std::fabs(v));
    // An empty or all-zero buffer has top 0 and skips the division.
    if (top > 0.0f)
        for (float& v : samples) v *= peak / top;
    // A few milliseconds of fade at both ends: no clicks.
    const std::size_t fade = std::min<std::size_t>(samples.size() / 2, SoundSynth::SampleRate / 200);
    // The fade is at most 110 samples, about 5 ms, and brings the first and last sample to exactly
    // 0. With fewer than two samples fade is 0 and the loop does not run, so size() - 1 cannot
    // wrap.
    for (std::size_t i = 0; i < fade; ++i)
    {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= k;
        samples[samples.size() - 1 - i] *= k;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = SoundSynth::SampleRate;
    clip->samples = std::move(samples);
    return clip;
}
} // namespace

const std::vector<std::string>& SoundSynth::Names()
{
    static const std::vector<std::string> names{"thud", "crunch", "click", "pop",   "woosh",  "step", "splash",
                                                "munch", "twang", "thunk", "grunt", "squeal", "music"};
    return names;
}

AudioClipRef SoundSynth::Make(std::string_view name) const
{
    static const std::pair<std::string_view, AudioClipRef (SoundSynth::*)() const> table[] = {
        {"thud", &SoundSynth::Thud},   {"crunch", &SoundSynth::Crunch}, {"click", &SoundSynth::Click},
        {"pop", &SoundSynth::Pop},     {"woosh", &SoundSynth::Woosh},   {"step", &SoundSynth::Step},
        {"splash", &SoundSynth::Splash}, {"munch", &SoundSynth::Munch}, {"twang", &SoundSynth::Twang},
        {"thunk", &SoundSynth::Thunk}, {"grunt", &SoundSynth::Grunt},   {"squeal", &SoundSynth::Squeal},
        {"music", &SoundSynth::Music}};
    // The match is exact, case included.
    for (const auto& [n, fn] : table)
        if (n == name) return (this->*fn)();
    return nullptr;
}

AudioClipRef SoundSynth::Thud() const
{
    Builder b(0.18f);
    Noise n(_seed + 1);
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        // f drops from 110 towards 60 and is about 78 at t = 0.03, which gives the knock its
        // falling pitch.
        const float f = 60.0f + 50.0f * std::exp(-t / 0.03f);
        b.s[i] = (std::sin(TwoPi * f * t) + 0.3f * n.Low(0.05f)) * Env(t, 0.003f, 0.04f);
    }
    return Finish("thud", std::move(b.s));
}

AudioClipRef SoundSynth::Crunch() const
{
    Builder b(0.3f);
    Noise n(_seed + 2);
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        // Grains: the noise is gated on and off in short random bursts.
        const float grain = std::sin(TwoPi * 37.0f * t) > -0.2f ? 1.0f : 0.25f;
        // The gate follows a 37 Hz sine, so its rhythm is regular: full level for about 56% of
        // each cycle, a quarter for the rest.
        b.s[i] = n.Low(0.35f) * grain * Env(t, 0.004f, 0.08f);
    }
    return Finish("crunch", std::move(b.s), Peak * 0.9f);
}

AudioClipRef SoundSynth::Click() const
{
    Builder b(0.06f);
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        b.s[i] = std::sin(TwoPi * 1800.0f * t) * Env(t, 0.001f, 0.008f);
    }
    return Finish("click", std::move(b.s), Peak * 0.7f);
}

AudioClipRef SoundSynth::Pop() const
{
    Builder b(0.12f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        // The pitch changes over time, so the phase is summed sample by sample and the ear gets
        // the true ramp from 400 to 1300 Hz. Using sin(TwoPi * f * t) with this f would climb to
        // about 2200 Hz instead, because the growth of f adds to the slope of the phase.
        phase += TwoPi * (400.0f + 900.0f * t / b.Duration()) / SampleRate;
        b.s[i] = std::sin(phase) * Env(t, 0.004f, 0.035f);
    }
    return Finish("pop", std::move(b.s), Peak * 0.8f);
}

AudioClipRef SoundSynth::Woosh() const
{
    Builder b(0.35f);
    Noise n(_seed + 3);
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        const float x = t / b.Duration();
        // The filter opens from 0.02 to 0.17 at the middle and closes again, so the noise
        // brightens and dulls as it passes. The same half sine shapes the loudness below.
        const float k = 0.02f + 0.15f * std::sin(std::numbers::pi_v<float> * x);
        b.s[i] = n.Low(k) * std::sin(std::numbers::pi_v<float> * x);
    }
    return Finish("woosh", std::move(b.s), Peak * 0.6f);
}

AudioClipRef SoundSynth::Step() const
{
    Builder b(0.12f);
    Noise n(_seed + 4);
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        b.s[i] = (n.Low(0.08f) + 0.4f * std::sin(TwoPi * 90.0f * t)) * Env(t, 0.005f, 0.03f);
    }
    return Finish("step", std::move(b.s), Peak * 0.5f);
}

AudioClipRef SoundSynth::Splash() const
{
    Builder b(0.45f);
    Noise n(_seed + 5);
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        // The phase (12 + 20t) * t speeds up at 12 + 40t, so the wobble quickens from 12 to 30 Hz
        // over the 0.45 s. bubbles stays in 0..1, which keeps its factor below in 0.6..1.
        const float bubbles = 0.5f + 0.5f * std::sin(TwoPi * (12.0f + 20.0f * t) * t);
        b.s[i] = n.Low(0.25f) * (0.6f + 0.4f * bubbles) * Env(t, 0.01f, 0.12f);
    }
    return Finish("splash", std::move(b.s), Peak * 0.8f);
}

AudioClipRef SoundSynth::Munch() const
{
    Builder b(0.42f);
    Noise n(_seed + 6);
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        // Restarts the envelope every 0.14 s, so 0.42 s holds three bites, at 0, 0.14 and 0.28.
        // Change the two lengths together, or the last bite is cut short.
        const float local = std::fmod(t, 0.14f);
        b.s[i] = n.Low(0.2f) * Env(local, 0.005f, 0.03f);
    }
    return Finish("munch", std::move(b.s), Peak * 0.7f);
}

AudioClipRef SoundSynth::Twang() const
{
    Builder b(0.4f);
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        // Starts 2% sharp, at 224.4, and settles to 220 like a plucked string losing tension.
        const float f = 220.0f * (1.0f + 0.02f * std::exp(-t / 0.05f));
        b.s[i] = (std::sin(TwoPi * f * t) + 0.3f * std::sin(TwoPi * 2.0f * f * t)) * Env(t, 0.002f, 0.1f);
    }
    return Finish("twang", std::move(b.s), Peak * 0.7f);
}

AudioClipRef SoundSynth::Thunk() const
{
    Builder b(0.15f);
    Noise n(_seed + 7);
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        b.s[i] = (std::sin(TwoPi * 140.0f * t) + 0.5f * n.Low(0.3f)) * Env(t, 0.001f, 0.025f);
    }
    return Finish("thunk", std::move(b.s));
}

AudioClipRef SoundSynth::Grunt() const
{
    Builder b(0.35f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        // Falls from 110 to 80 Hz. The harmonics below are multiples of this one phase, so they
        // stay locked to it as it glides.
        phase += TwoPi * (110.0f - 30.0f * t / b.Duration()) / SampleRate;
        // A buzzy voice: a few harmonics of a falling pitch.
        const float v = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase);
        b.s[i] = v * std::sin(std::numbers::pi_v<float> * t / b.Duration());
    }
    return Finish("grunt", std::move(b.s), Peak * 0.7f);
}

AudioClipRef SoundSynth::Squeal() const
{
    Builder b(0.3f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        const float x = t / b.Duration();
        // The pitch arches from 700 to 1000 Hz and back, with a wobble of 20 Hz either way, 30
        // times a second.
        phase += TwoPi * (700.0f + 300.0f * std::sin(std::numbers::pi_v<float> * x) + 20.0f * std::sin(TwoPi * 30 * t)) /
                 SampleRate;
        b.s[i] = std::sin(phase) * std::sin(std::numbers::pi_v<float> * x);
    }
    return Finish("squeal", std::move(b.s), Peak * 0.6f);
}

AudioClipRef SoundSynth::Music() const
{
    // Eight bars of a pentatonic tune over a soft drone, at 90 beats per minute; it loops seamlessly
    // because every note ends inside the loop.
    static const int melody[] = {0, 2, 4, 7, 4, 2, 0, -3, 0, 2, 4, 9, 7, 4, 2, 0};
    const float beat = 60.0f / 90.0f;
    // Each note takes two beats, 1.33 s, so the sixteen notes last about 21.3 s.
    const float length = beat * 2.0f * static_cast<float>(std::size(melody));
    Builder b(length);
    for (std::size_t n = 0; n < std::size(melody); ++n)
    {
        const float start = static_cast<float>(n) * beat * 2.0f;
        // The melody counts semitones from 261.63 Hz: 7 gives about 392 Hz and -3 about 220 Hz.
        const float f = 261.63f * std::pow(2.0f, static_cast<float>(melody[n]) / 12.0f);
        const std::size_t from = static_cast<std::size_t>(start * SampleRate);
        const std::size_t count = static_cast<std::size_t>(beat * 1.9f * SampleRate);
        // A note sounds for 1.9 of its 2 beats, so neighbours do not overlap. The second test
        // keeps writes inside the buffer.
        for (std::size_t i = 0; i < count && from + i < b.s.size(); ++i)
        {
            const float t = static_cast<float>(i) / SampleRate;
            // The exponential alone would still be at about 8% when the note stops; the linear
            // factor takes it down to zero and avoids a click.
            const float env = Env(t, 0.02f, 0.5f) * (1.0f - t / (beat * 1.9f));
            b.s[from + i] += (std::sin(TwoPi * f * t) + 0.2f * std::sin(TwoPi * 2 * f * t)) * env;
        }
    }
    for (std::size_t i = 0; i < b.s.size(); ++i)
    {
        const float t = b.T(i);
        // The drone's cycle fits the loop a whole number of times.
        const float droneF = std::round(130.81f * length) / length;
        // 130.81 * 21.33 is about 2790.6 cycles, rounded to 2791, so the drone runs at about
        // 130.83 Hz and its phase is back at the start when the loop ends.
        b.s[i] += 0.15f * std::sin(TwoPi * droneF * t);
    }
    return Finish("music", std::move(b.s), 0.3f);
}

} // namespace Stage
