// The audio manager: its sound object, the eleven positional channels freed
// on real time, music that is not restarted, the stored volumes, and the
// game's sounds as content.
#include "GameTestFixture.h"

#include "game/Engine/Manager/ManagerAudio.h"
#include "platform/stage/audio/AudioListener.h"
#include "platform/stage/audio/AudioSource.h"
#include "platform/stage/audio/AudioSystem.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/audio/SilentAudioDevice.h"

#include <cmath>

using Engine::Manager::AudioState;
using Engine::Manager::ManagerAudio;
using Engine::Manager::SoundBank;

namespace
{
// A clip of constant value at 1000 samples a second, so 0.25 seconds is 250 samples. The length is
// rounded, since cutting off a float product could lose a sample. Each call makes a new clip, and
// two calls with equal arguments still count as different music.
Stage::AudioClipRef Tone(float seconds, float value = 0.5f)
{
    auto c = std::make_shared<Stage::AudioClip>();
    c->sampleRate = 1000;
    c->samples.assign(static_cast<std::size_t>(std::lround(seconds * 1000)), value);
    return c;
}

// Adds a running audio system and a listener to the game fixture. The manager itself is left for
// the test to start.
class ManagerAudioTest : public GameTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the audio system and the scene below both need its host.
        GameTest::SetUp();
        system = std::make_unique<Stage::AudioSystem>(*host, &device);
        host->Scenes().ActiveScene().CreateObject("camera")->AddComponent<Stage::AudioListener>();
    }
    void TearDown() override
    {
        // Undone in reverse order: the manager lets go of its channels, then the scenes with their
        // sources are unloaded, and the audio system ends while the host still exists.
        audio.reset();
        host->Scenes().UnloadAll();
        system.reset();
        GameTest::TearDown();
    }
    // Kept out of SetUp so that a test can write settings beforehand; the manager takes its stored
    // volumes when it starts.
    ManagerAudio& Started()
    {
        audio = std::make_unique<ManagerAudio>();
        audio->Initialize();
        return *audio;
    }
    // A channel is busy while its game object is active. The reference is tested first because the
    // object behind it may have been destroyed while its entry stays in the list.
    int ActiveChannels() const
    {
        int n = 0;
        for (const auto& c : audio->spatialSfxSources)
            if (c && c->GetGameObject().ActiveSelf()) ++n;
        return n;
    }

    // Declared before the audio system, which is given its address, so that it is destroyed after
    // it.
    Stage::SilentAudioDevice device{1000};
    std::unique_ptr<Stage::AudioSystem> system;
    std::unique_ptr<ManagerAudio> audio;
};
} // namespace

TEST_F(ManagerAudioTest, TheSoundObjectSurvivesSceneChangesWithTwoLoopingSources)
{
    auto& a = Started();
    auto* object = a.AudioObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name, "audio");
    // Living in the persistent scene is what lets the object, and the channels parented to it,
    // outlast a scene change.
    EXPECT_EQ(&object->GetScene(), &host->Scenes().PersistentScene());
    ASSERT_NE(a.AudioSource(), nullptr);
    ASSERT_NE(a.MusicSource(), nullptr);
    EXPECT_NE(a.AudioSource(), a.MusicSource());
    EXPECT_TRUE(a.AudioSource()->loop);
    EXPECT_TRUE(a.MusicSource()->loop);
    EXPECT_EQ(a.spatialSfxSources.size(), 0u); // channels are made when needed
}

TEST_F(ManagerAudioTest, ElevenPositionalChannelsAndTheTwelfthSoundIsDropped)
{
    auto& a = Started();
    // Each sound gets its own x position, so the loop below can tell that channel i took sound i
    // and that it was the last sound, not an earlier one, that was lost.
    for (int i = 0; i < 12; ++i) a.PlayAudio(Tone(0.25f), glm::vec3(static_cast<float>(i), 0, 0));
    ASSERT_EQ(a.spatialSfxSources.size(), 11u);
    EXPECT_EQ(ActiveChannels(), 11);
    for (int i = 0; i < 11; ++i)
    {
        auto* channel = a.spatialSfxSources[static_cast<std::size_t>(i)].Get();
        EXPECT_EQ(channel->GetGameObject().name, "Channel " + std::to_string(i));
        EXPECT_EQ(channel->GetTransform().Parent(), &a.AudioObject()->GetTransform());
        EXPECT_FLOAT_EQ(channel->spatialBlend, 1.0f);
        EXPECT_TRUE(channel->IsPlaying());
        EXPECT_FALSE(channel->loop);
        EXPECT_EQ(channel->GetTransform().Position(), glm::vec3(static_cast<float>(i), 0, 0));
    }
    EXPECT_EQ(system->VoiceCount(), 11u); // the twelfth never sounded
    // With all eleven in use the manager answers -1 and doesn't take a channel away from a playing
    // sound.
    EXPECT_EQ(a.GetAvailableSpatialChannel(), -1);
}

TEST_F(ManagerAudioTest, AChannelIsFreedAfterTheClipsLengthOfRealTimeEvenWhileThePopupPausesTheGame)
{
    auto& a = Started();
    host->SetTimeScale(0.0); // a popup is open
    a.PlayAudio(Tone(0.25f), glm::vec3(1, 2, 3));
    a.PlayAudio(Tone(0.5f), glm::vec3(1, 2, 3));
    EXPECT_EQ(ActiveChannels(), 2);
    // At 0.2 seconds both clips are still running. At 0.3 the first, 0.25 long, is over, and at
    // 0.55 the second, 0.5 long, is too.
    host->Advance(0.2);
    EXPECT_EQ(ActiveChannels(), 2);
    host->Advance(0.1);
    EXPECT_EQ(ActiveChannels(), 1);
    EXPECT_FALSE(a.spatialSfxSources[0]->GetGameObject().ActiveSelf());
    // The freed channel is the one handed out next; no new channel is made.
    EXPECT_EQ(a.GetAvailableSpatialChannel(), 0);
    host->Advance(0.25);
    EXPECT_EQ(ActiveChannels(), 0);
    EXPECT_EQ(a.spatialSfxSources.size(), 2u);
    EXPECT_EQ(host->GetTime().time, 0.0); // no game time passed
}

TEST_F(ManagerAudioTest, AChannelThatIsGoneWhenItsTimeComesIsLeftAlone)
{
    auto& a = Started();
    a.PlayAudio(Tone(0.1f), glm::vec3(0));
    // Destroyed while its sound plays, so the pending release finds no object when the 0.1 seconds
    // are up.
    Stage::GameObject::DestroyImmediate(&a.spatialSfxSources[0]->GetGameObject());
    Stage::LogCapture log;
    host->Advance(0.2);
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, ""), 0u);
    EXPECT_EQ(a.GetAvailableSpatialChannel(), 1); // the gone channel is never handed out: a new one is made
}

TEST_F(ManagerAudioTest, PlayingTheSameMusicTwiceDoesNotRestartIt)
{
    auto& a = Started();
    auto tune = Tone(3.0f);
    a.PlayMusic(tune, true);
    host->Advance(1.0);
    const float at = a.MusicSource()->Time();
    EXPECT_GT(at, 0.9f);
    // The same clip object is already playing, so the call leaves it alone and the position read
    // before still holds.
    a.PlayMusic(tune, true);
    EXPECT_FLOAT_EQ(a.MusicSource()->Time(), at);
    a.PlayMusic(Tone(3.0f), true); // another clip starts from its beginning
    EXPECT_FLOAT_EQ(a.MusicSource()->Time(), 0.0f);
    a.StopMusic();
    EXPECT_FALSE(a.MusicSource()->IsPlaying());
}

TEST_F(ManagerAudioTest, EffectsVolumeSilencesExistingChannelsAndLaterOnesStartAtIt)
{
    auto& a = Started();
    EXPECT_FLOAT_EQ(a.audioVolume, 100);
    EXPECT_FLOAT_EQ(a.GetAudioVolume(), 1.0f); // 100 clamps to full volume
    a.PlayAudio(Tone(1.0f), glm::vec3(0));
    a.PlayAudio(Tone(1.0f), glm::vec3(0));
    // Reaches channels that are already playing, not just those made later.
    a.SetAudioVolume(0);
    for (const auto& c : a.spatialSfxSources) EXPECT_FLOAT_EQ(c->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(a.GetAudioVolume(), 0.0f);
    // The fallback of -1 can't be mistaken for a stored 0, so this proves the volume was written
    // to the settings.
    EXPECT_FLOAT_EQ(settings->GetFloat("audioVolume", -1), 0.0f);
    a.SetAudioVolume(0.4f);
    // No time has passed, so the first two channels are still busy. Both new sounds need channels
    // of their own, at indexes 2 and 3, and these start at the current volume.
    a.PlayAudio(Tone(1.0f), glm::vec3(0));
    a.PlayAudio(Tone(1.0f), glm::vec3(0)); // a third channel, made now
    ASSERT_EQ(a.spatialSfxSources.size(), 4u);
    EXPECT_FLOAT_EQ(a.spatialSfxSources[3]->Volume(), 0.4f);
    a.SetMusicVolume(0);
    EXPECT_FLOAT_EQ(a.GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(settings->GetFloat("musicVolume", -1), 0.0f);
}

TEST_F(ManagerAudioTest, StoredVolumesAreAppliedAtStart)
{
    // Must come before Started, or the manager would begin with its defaults. The music value of 0
    // shows that a stored silence is respected and not taken for a missing setting.
    settings->SetFloat("audioVolume", 0.25f);
    settings->SetFloat("musicVolume", 0.0f);
    auto& a = Started();
    EXPECT_FLOAT_EQ(a.audioVolume, 0.25f);
    EXPECT_FLOAT_EQ(a.musicVolume, 0.0f);
    EXPECT_FLOAT_EQ(a.GetAudioVolume(), 0.25f);
    EXPECT_FLOAT_EQ(a.GetMusicVolume(), 0.0f);
}

TEST_F(ManagerAudioTest, TheEffectsSourcePausesResumesAndStops)
{
    auto& a = Started();
    auto loop = Tone(2.0f);
    a.PlayAudio(loop, true);
    host->Advance(0.5);
    a.SetAudioState(AudioState::Pause);
    // Longer than the 0.5 seconds played so far, so a source that ran on while paused would be
    // found near 1.5.
    host->Advance(1.0);
    EXPECT_FALSE(a.AudioSource()->IsPlaying());
    a.SetAudioState(AudioState::Resume);
    EXPECT_TRUE(a.AudioSource()->IsPlaying());
    EXPECT_NEAR(a.AudioSource()->Time(), 0.5f, 0.02f); // went on from where it paused
    a.SetAudioState(AudioState::Stop);
    EXPECT_FALSE(a.AudioSource()->IsPlaying());
    // Stopping also lets go of the clip, so there is nothing left to resume.
    EXPECT_EQ(a.AudioSource()->clip, nullptr);
    a.PlayAudio(nullptr, true); // no clip: nothing
    // A missing clip is turned away before a channel is looked for, which is why the list stays
    // empty.
    a.PlayAudio(nullptr, glm::vec3(0));
    EXPECT_EQ(a.spatialSfxSources.size(), 0u);
}

TEST_F(ManagerAudioTest, GlobalSoundsPlayOnTheEffectsSourceAndOthersFromTheirPlace)
{
    auto& a = Started();
    // This sound is marked global, so the position is ignored and no channel is made. "impact"
    // isn't, and takes the first one.
    a.PlaySound("footstep", glm::vec3(5, 0, 0));
    EXPECT_EQ(a.spatialSfxSources.size(), 0u);
    EXPECT_EQ(system->VoiceCount(), 1u); // a one-shot over the effects source
    a.PlaySound("impact", glm::vec3(5, 0, 0));
    ASSERT_EQ(a.spatialSfxSources.size(), 1u);
    EXPECT_EQ(a.spatialSfxSources[0]->clip, a.GetClip("impact"));
}

TEST(SoundBankContent, EveryEffectIsShortAndTheMusicLoops)
{
    Stage::LogCapture log;
    const auto bank = SoundBank::Load();
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, ""), 0u);
    // A name missing here means the sound content no longer has that effect. The loop further down
    // looks at the sounds the bank holds, so it couldn't notice the gap.
    for (const char* name :
         {"footstep", "land", "swim", "pickup", "woosh", "eat", "bow_shoot", "impact", "break", "build", "arrow_hit",
          "zombie_call", "zombie_hit", "zombie_death", "skeleton_call", "skeleton_hit", "skeleton_death",
          "chicken_call", "chicken_hit", "chicken_death", "pig_call", "pig_hit", "pig_death", "music_calm"})
        EXPECT_NE(bank.Find(name), nullptr) << name;
    int music = 0;
    for (const auto& [name, sound] : bank.Sounds())
    {
        ASSERT_TRUE(sound.clip) << name;
        // The loudest sample, whatever its sign. Above 0.05 the clip isn't silent, and up to 1 it
        // stays within full scale.
        float peak = 0;
        for (float v : sound.clip->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        if (sound.music)
        {
            ++music;
            // Music must run for more than 5 seconds, while effects stay under half a second and
            // so give their channels back soon.
            EXPECT_GT(sound.clip->Length(), 5.0f) << name;
        }
        else
            EXPECT_LT(sound.clip->Length(), 0.5f) << name;
    }
    EXPECT_EQ(music, 1);
    // Deaths are heard everywhere, calls and hits from the creature.
    EXPECT_TRUE(bank.Find("zombie_death")->global);
    EXPECT_FALSE(bank.Find("zombie_call")->global);
    EXPECT_FALSE(bank.Find("pig_hit")->global);
}

TEST(SoundBankContent, BadEntriesAreLeftOutWithALineAndTheRestStays)
{
    Stage::LogCapture log;
    // Seven entries, of which the first is kept. The others fail for an unknown synth, a pitch out
    // of range, a gain that isn't a number, a name already taken, a missing name, and not being an
    // object.
    const auto bank = SoundBank::FromText(R"({"sounds": [
        {"name": "ok", "synth": "pop"},
        {"name": "unknown", "synth": "roar"},
        {"name": "too_low", "synth": "pop", "pitch": 0.01},
        {"name": "loud", "synth": "pop", "gain": "max"},
        {"name": "ok", "synth": "thud"},
        {"synth": "pop"},
        "not an entry"]})",
                                          "test");
    EXPECT_EQ(bank.Sounds().size(), 1u);
    // One line for each rejected entry, so a bad one is reported and doesn't stop the reading of
    // those after it.
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, ""), 6u);
    EXPECT_EQ(bank.Clip("nothing"), nullptr);
    // A root that isn't an object gives an empty bank.
    EXPECT_EQ(SoundBank::FromText("[1, 2]", "test").Sounds().size(), 0u);
}

TEST(SoundBankContent, PitchChangesLengthAndGainScales)
{
    Stage::AudioClip clip;
    clip.sampleRate = 1000;
    clip.samples = {0.0f, 0.2f, 0.4f, 0.6f};
    // Pitch is the step through the source: at 2 the samples at 0 and 2 are read, so four become
    // two and the sound is half as long.
    const auto up = SoundBank::Resample(clip, 2.0f, 1.0f, "up");
    EXPECT_EQ(up->samples, (std::vector<float>{0.0f, 0.4f}));
    // At half pitch the step is 0.5 and four samples become eight. Output 1 reads between two
    // samples and is interpolated; output 6 reads source sample 3, where the gain makes 1.2 and
    // the limit brings it to 1.
    const auto down = SoundBank::Resample(clip, 0.5f, 2.0f, "down");
    ASSERT_EQ(down->samples.size(), 8u);
    EXPECT_FLOAT_EQ(down->samples[1], 0.2f); // half-way between 0 and 0.2, doubled
    EXPECT_FLOAT_EQ(down->samples[6], 1.0f); // 0.6 doubled, clipped
}
