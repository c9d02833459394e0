/*
 * Turns a JSON sound list into a name-to-clip map that is filled while the bank is read and then
 * only looked up. Load fetches the packaged text and hands it to FromText, which checks each
 * entry, has the synthesiser make its voice, and passes that voice through Resample to get the
 * entry's own clip. Find is the plain lookup; Clip adds a warning for an unknown name. Failures
 * cost either one entry or, when the list itself is unusable, the whole bank, but they are logged
 * rather than thrown from here.
 */
#include "game/Engine/Manager/SoundBank.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace Engine::Manager
{

namespace
{
// MinPitch must stay above zero because Resample divides by the pitch. At 0.25 a clip becomes four
// times as long, at 4 a quarter.
constexpr float MinPitch = 0.25f, MaxPitch = 4.0f, MaxGain = 2.0f;

// A number member within [low, high], else nullopt; absent gives the fallback.
std::optional<float> Number(const Stage::Json& entry, const char* member, float fallback, float low, float high)
{
    const auto it = entry.find(member);
    if (it == entry.end()) return fallback;
    if (!it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // The finite test is needed beside the range test: NaN compares false with both limits and
    // would otherwise pass as a valid number.
    if (!std::isfinite(v) || v < low || v > high) return std::nullopt;
    return static_cast<float>(v);
}

std::optional<bool> Flag(const Stage::Json& entry, const char* member)
{
    const auto it = entry.find(member);
    // An absent flag means false, so nullopt is left to mean a member of the wrong type, which
    // makes FromText drop the entry.
    if (it == entry.end()) return false;
    if (!it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}
} // namespace

Stage::AudioClipRef SoundBank::Resample(const Stage::AudioClip& clip, float pitch, float gain, std::string name)
{
    auto out = std::make_shared<Stage::AudioClip>();
    out->name = std::move(name);
    out->sampleRate = clip.sampleRate;
    const std::size_t count = clip.samples.size();
    // 1000 samples at pitch 2 give 500, at pitch 0.5 they give 2000. An empty clip gives zero
    // samples, so the loop does not run and count - 1 cannot wrap around.
    const std::size_t made = count == 0 ? 0 : static_cast<std::size_t>(std::floor(static_cast<double>(count) / pitch));
    out->samples.resize(made);
    for (std::size_t i = 0; i < made; ++i)
    {
        // Linear interpolation between the two source samples around the read point.
        const double at = static_cast<double>(i) * pitch;
        // With pitch 1.5, output sample 3 reads at 4.5: a is 4, b is 5 and f is 0.5, the mean of
        // the two.
        const auto a = static_cast<std::size_t>(at);
        // Slowed clips read past the last sample. Ten samples at pitch 0.5 make twenty, and the
        // last reads at 9.5, so b is held at 9 instead of 10.
        const std::size_t b = std::min(a + 1, count - 1);
        const float f = static_cast<float>(at - static_cast<double>(a));
        const float v = clip.samples[std::min(a, count - 1)] * (1.0f - f) + clip.samples[b] * f;
        // Gain may go up to 2, so a sample of 0.8 can become 1.6; it is cut to 1 to stay in range.
        out->samples[i] = std::clamp(v * gain, -1.0f, 1.0f);
    }
    return out;
}

SoundBank SoundBank::FromText(std::string_view text, std::string_view what)
{
    SoundBank bank;
    const auto json = Stage::ParseJson(text, what);
    if (!json || !json->is_object() || !json->contains("sounds") || !(*json)["sounds"].is_array())
    {
        Stage::Log::Error("sounds: " + std::string(what) + " is not a sound list; the game is silent");
        return bank;
    }
    const Stage::SoundSynth synth;
    // Voices already synthesised in this call, by voice name, so entries that share a voice
    // synthesise it once. Resample writes to a new clip, which leaves the shared one unchanged.
    std::map<std::string, Stage::AudioClipRef, std::less<>> voices;
    int index = 0;
    for (const auto& entry : (*json)["sounds"])
    {
        // The index counts from zero and advances for rejected entries too, so the number in a log
        // line is the position in the list.
        const std::string where = std::string(what) + " entry " + std::to_string(index++);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("synth") ||
            !entry["synth"].is_string())
        {
            Stage::Log::Error("sounds: " + where + " needs a name and a synth voice; left out");
            continue;
        }
        const std::string name = entry["name"].get<std::string>();
        const std::string voice = entry["synth"].get<std::string>();
        const auto pitch = Number(entry, "pitch", 1.0f, MinPitch, MaxPitch);
        const auto gain = Number(entry, "gain", 1.0f, 0.0f, MaxGain);
        const auto global = Flag(entry, "global");
        const auto music = Flag(entry, "music");
        if (name.empty() || !pitch || !gain || !global || !music)
        {
            Stage::Log::Error("sounds: " + where + " (\"" + name + "\") has a bad name, pitch, gain or flag; left out");
            continue;
        }
        // Tested before the voice is made, so a repeated name costs no synthesis.
        if (bank._sounds.count(name) != 0)
        {
            Stage::Log::Error("sounds: " + where + " names \"" + name + "\" again; the first one stays");
            continue;
        }
        auto made = voices.find(voice);
        if (made == voices.end())
        {
            auto clip = synth.Make(voice);
            if (!clip)
            {
                Stage::Log::Error("sounds: " + where + " (\"" + name + "\") asks for the unknown voice \"" + voice +
                                  "\"; left out");
                continue;
            }
            made = voices.emplace(voice, std::move(clip)).first;
        }
        Sound sound;
        // Resample runs even at pitch 1 and gain 1. That gives each name a clip object of its own,
        // which IsGlobal depends on when two names share a voice but differ in their global flag.
        sound.clip = Resample(*made->second, *pitch, *gain, name);
        sound.global = *global;
        sound.music = *music;
        bank._sounds.emplace(name, std::move(sound));
    }
    return bank;
}

SoundBank SoundBank::Load()
{
    const auto text = Stage::Resources::LoadText("Data/Sounds");
    if (!text)
    {
        Stage::Log::Error("sounds: the resource Data/Sounds could not be read; the game is silent");
        return {};
    }
    return FromText(*text, "Data/Sounds");
}

const SoundBank::Sound* SoundBank::Find(std::string_view name) const
{
    const auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : &it->second;
}

Stage::AudioClipRef SoundBank::Clip(std::string_view name) const
{
    if (const auto* sound = Find(name)) return sound->clip;
    Stage::Log::Warning("sounds: no sound \"" + std::string(name) + "\"");
    return nullptr;
}

bool SoundBank::IsGlobal(const Stage::AudioClipRef& clip) const
{
    if (!clip) return false;
    // Matches the clip object itself, not its name or samples, so an equal copy made elsewhere is
    // not found. The scan walks the map until it meets a match.
    return std::any_of(_sounds.begin(), _sounds.end(),
                       [&](const auto& entry) { return entry.second.clip == clip && entry.second.global; });
}

} // namespace Engine::Manager
