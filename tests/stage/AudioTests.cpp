// Sound sources, attenuation, the mixer through the silent device, and the
// synthesised effects.
#include "platform/stage/audio/AudioListener.h"
#include "platform/stage/audio/AudioSource.h"
#include "platform/stage/audio/AudioSystem.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Stage;

namespace
{
// Plays constant-level clips through AudioSource components and checks either the source's own
// state or the samples pulled from a silent device. The fixture holds a host, the audio system and
// a listener, and each test adds its own sources. Stepping or advancing the host moves playback
// on, while Pull reads the mix as it stands at that moment. The clips have the device's rate of
// 1000 samples per second, so expected values are just sample level times gain. The synthesiser
// test needs no host and inspects the generated samples directly.
AudioClipRef Tone(float seconds)
{
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = 1000;
    // Every sample is 0.5, so a pulled value shows the gain alone, wherever playback happens to
    // be; Tone(0.5f) holds 500 samples.
    c->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.5f);
    return c;
}

// Members are built in declaration order: audio takes the host and the device, and ears is created
// in scene, so neither may move above what it uses.
struct Audio : ::testing::Test
{
    Host host;
    SilentAudioDevice device{1000};
    AudioSystem audio{host, &device};
    Scene& scene = host.Scenes().ActiveScene();
    GameObject* ears = scene.CreateObject("camera");
    Audio() { ears->AddComponent<AudioListener>(); }

    AudioSource* Source(glm::vec3 at, float blend)
    {
        auto* o = scene.CreateObject("speaker");
        o->GetTransform().localPosition = at;
        auto* s = o->AddComponent<AudioSource>();
        s->spatialBlend = blend;
        return s;
    }
};
} // namespace

TEST_F(Audio, VolumeIsClampedAndDistanceFades)
{
    auto* s = Source({0, 0, 0}, 1.0f);
    // NaN has to come out as 0: comparisons with NaN are false, so a clamp made only of
    // comparisons could let it through.
    for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}, {NAN, 0.0f}})
    {
        s->SetVolume(in);
        EXPECT_FLOAT_EQ(s->Volume(), out);
    }
    s->SetVolume(1.0f);
    s->minDistance = 2.0f;
    s->maxDistance = 10.0f;
    struct Case
    {
        AudioRolloff rolloff;
        float distance, gain;
    };
    // With a range of 2 to 10, linear gain at 6 is (10 - 6) / (10 - 2) = 0.5. Logarithmic gain at
    // 4 is 2 / 4 = 0.5, and past the maximum it stays at its value there, 2 / 10 = 0.2, instead of
    // reaching 0.
    const Case cases[] = {{AudioRolloff::Linear, 1.0f, 1.0f},  {AudioRolloff::Linear, 6.0f, 0.5f},
                          {AudioRolloff::Linear, 12.0f, 0.0f}, {AudioRolloff::Logarithmic, 1.0f, 1.0f},
                          {AudioRolloff::Logarithmic, 4.0f, 0.5f}, {AudioRolloff::Logarithmic, 40.0f, 0.2f}};
    for (const auto& c : cases)
    {
        s->rolloff = c.rolloff;
        EXPECT_NEAR(s->GainAt(c.distance), c.gain, 1e-5f);
    }
}

TEST_F(Audio, TheMixHearsPositionalSourcesFromTheListener)
{
    auto* right = Source({4, 0, 0}, 1.0f); // to the listener's right, 4 units away
    right->rolloff = AudioRolloff::Linear;
    // At 4 units in a linear range of 2 to 6 the gain is (6 - 4) / (6 - 2) = 0.5.
    right->minDistance = 2.0f;
    right->maxDistance = 6.0f;
    right->clip = Tone(1.0f);
    right->loop = true;
    right->Play();
    host.Step(1.0 / 60);
    // The result interleaves the channels: even indexes are left, odd ones right.
    auto mix = device.Pull(10);
    EXPECT_NEAR(mix[0], 0.0f, 1e-5f);        // left: panned away
    EXPECT_NEAR(mix[1], 0.5f * 0.5f, 1e-5f); // right: half-way to silence
    // A global source is heard the same on both sides at its volume.
    right->Stop();
    // A blend of 0 takes distance out: even at 100 units both sides get 0.5 sample times 0.5
    // volume = 0.25.
    auto* global = Source({100, 0, 0}, 0.0f);
    global->clip = Tone(1.0f);
    global->SetVolume(0.5f);
    global->Play();
    host.Step(1.0 / 60);
    mix = device.Pull(10);
    EXPECT_NEAR(mix[0], 0.25f, 1e-5f);
    EXPECT_NEAR(mix[1], 0.25f, 1e-5f);
}

TEST_F(Audio, ClipsEndOnRealTimeUnlessTheyLoop)
{
    auto* once = Source({0, 0, 0}, 0.0f);
    once->clip = Tone(0.5f);
    once->Play();
    auto* looping = Source({0, 0, 0}, 0.0f);
    looping->clip = Tone(0.5f);
    looping->loop = true;
    looping->Play();
    host.SetTimeScale(0.0); // paused game: sound goes on
    host.Advance(0.4);
    EXPECT_TRUE(once->IsPlaying());
    host.Advance(0.2);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looping->IsPlaying());
    // The finished clip has given up its voice, so only the looping one is counted.
    EXPECT_EQ(audio.VoiceCount(), 1u);
    // Deactivating the object ends its voice at once, with no host step in between.
    looping->GetGameObject().SetActive(false);
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

TEST_F(Audio, APausedSourceHoldsItsPlaceAndPlayResumesIt)
{
    auto* s = Source({0, 0, 0}, 0.0f);
    s->clip = Tone(1.0f);
    s->Play();
    host.Advance(0.3);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    host.Advance(2.0); // longer than the clip: a paused clip does not run out
    // This first block is dropped unchecked; silence is only required of the block after it.
    device.Pull(10);
    auto mix = device.Pull(10);
    EXPECT_NEAR(mix[0], 0.0f, 1e-6f); // silent while paused
    const float at = s->Time();
    EXPECT_NEAR(at, 0.3f, 0.02f);
    s->Play(); // resumes, not from the start
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), at, 1e-6f);
    mix = device.Pull(10);
    EXPECT_NEAR(mix[0], 0.5f, 1e-5f);
    // From about 0.3 s this reaches 0.8 s of a 1 s clip; the next 0.3 s passes its end.
    host.Advance(0.5);
    EXPECT_TRUE(s->IsPlaying());
    host.Advance(0.3);
    EXPECT_FALSE(s->IsPlaying());
    s->Pause(); // nothing to pause
    EXPECT_FALSE(s->IsPaused());
}

TEST(Synth, EveryEffectIsShortSoftAndAudible)
{
    SoundSynth synth;
    for (const auto& name : SoundSynth::Names())
    {
        auto clip = synth.Make(name);
        // An assert, because the lines below dereference the clip.
        ASSERT_TRUE(clip) << name;
        float peak = 0.0f;
        for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, SoundSynth::Peak + 1e-6f) << name;
        EXPECT_GT(peak, 0.05f) << name;
        if (name == "music") { EXPECT_GT(clip->Length(), 5.0f); }
        else { EXPECT_LT(clip->Length(), 0.5f) << name; }
    }
    EXPECT_EQ(synth.Make("roar"), nullptr);
    // The seed alone decides the noise: two synths with seed 7 agree sample for sample, and seed 8
    // differs.
    EXPECT_EQ(SoundSynth(7).Crunch()->samples, SoundSynth(7).Crunch()->samples);
    EXPECT_NE(SoundSynth(7).Crunch()->samples, SoundSynth(8).Crunch()->samples);
}
