// The game's sounds as content: "Data/Sounds" names each sound and says how
// it is made from one of the synthesiser's voices (pitch, gain), whether it is
// heard everywhere (global) or from its place, and which clip is music. The
// clips are made once, when the bank is read. An entry that cannot be made is
// logged and left out; the others stay.
#pragma once

#include "platform/stage/audio/AudioClip.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Manager
{

class SoundBank
{
public:
    struct Sound
    {
        Stage::AudioClipRef clip;
        bool global = false;
        bool music = false;
    };

    // Reads the packaged "Data/Sounds"; an unreadable resource gives an empty bank (and an error line).
    static SoundBank Load();
    // Reads a bank from its text; what names the text in log lines.
    static SoundBank FromText(std::string_view text, std::string_view what);

    // The clip of that name, or null (with a warning) for a name the bank does not hold.
    Stage::AudioClipRef Clip(std::string_view name) const;
    const Sound* Find(std::string_view name) const;
    // Whether a clip of this bank is one heard everywhere.
    bool IsGlobal(const Stage::AudioClipRef& clip) const;
    const std::map<std::string, Sound, std::less<>>& Sounds() const { return _sounds; }

    // A clip played at another rate: pitch above 1 is higher and shorter.
    static Stage::AudioClipRef Resample(const Stage::AudioClip& clip, float pitch, float gain, std::string name);

private:
    std::map<std::string, Sound, std::less<>> _sounds;
};

} // namespace Engine::Manager
