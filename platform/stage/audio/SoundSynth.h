// The game's sounds, synthesised at start: short, soft effects (each under
// half a second) and one gentle looping melody. The same seed gives the
// same samples on every machine.
#pragma once

#include "platform/stage/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Stage
{

class SoundSynth
{
public:
    static constexpr int SampleRate = 22050;
    // The loudest sample of an effect.
    static constexpr float Peak = 0.45f;

    explicit SoundSynth(std::uint64_t seed = 0x50F750F7ull) : _seed(seed) {}

    // The names Make knows, effects first, the music last.
    static const std::vector<std::string>& Names();
    // The clip of that name, or null for an unknown name.
    AudioClipRef Make(std::string_view name) const;

    AudioClipRef Thud() const;   // hitting: a low, damped knock
    AudioClipRef Crunch() const; // breaking: a short burst of gritty noise
    AudioClipRef Click() const;  // placing: a tiny bright tick
    AudioClipRef Pop() const;    // picking up: a rising blip
    AudioClipRef Woosh() const;  // a refused action: a soft swept breath
    AudioClipRef Step() const;   // a footstep on ground
    AudioClipRef Splash() const; // water
    AudioClipRef Munch() const;  // eating: three quick chews
    AudioClipRef Twang() const;  // the bow string
    AudioClipRef Thunk() const;  // an arrow striking
    AudioClipRef Grunt() const;  // a creature's low voice
    AudioClipRef Squeal() const; // a creature's high voice
    AudioClipRef Music() const;  // a gentle loop, several seconds long

private:
    std::uint64_t _seed;
};

} // namespace Stage
