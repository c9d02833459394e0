// The SDL sound output opens softly: without a usable driver the sound
// system keeps working on the silent device.
#include "platform/render/SdlAudioDevice.h"
#include "platform/stage/audio/AudioSystem.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(SdlAudioDevice, NoDriverMeansSilenceNotFailure)
{
    // SDL reads this variable when its audio starts, so it has to be set before anything opens the
    // device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Stage::Host host;
    Render::SdlAudioDevice device;
    Stage::LogCapture log;
    // Constructing the system is what tries the device and logs the failure, so the capture above
    // must already be in place.
    Stage::AudioSystem audio(host, &device);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_TRUE(log.Contains("sound stays silent"));
    // A clip still becomes a voice on the silent device, so game code need not ask whether there
    // is sound.
    audio.PlayOneShot(std::make_shared<Stage::AudioClip>(Stage::AudioClip{"t", 1000, std::vector<float>(100, 0.1f)}));
    EXPECT_EQ(audio.VoiceCount(), 1u);
}

TEST(SdlAudioDevice, TheDummyDriverOpensAndPulls)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Stage::AudioMixer mixer;
    Render::SdlAudioDevice device(22050);
    // A missing dummy driver is a matter of how SDL was built, so the test is skipped, not failed.
    if (!device.Open(mixer)) GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_TRUE(device.IsOpen());
    // Any positive rate passes, since a driver may settle on another than the one asked for.
    EXPECT_GT(device.SampleRate(), 0);
    device.Close();
    EXPECT_FALSE(device.IsOpen());
}
