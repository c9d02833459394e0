// The library's simple audio player: its shared scene object and what it asks of its two sources.
#include "KivoFixture.h"

#include "kivo/Runtime/Kivo/Internal/AudioPlayer.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/SceneManager.h"

using Kivo::Internal::AudioClip;
using Kivo::Internal::AudioPlayer;
using Kivo::Internal::SilentAudioSource;

namespace
{
using AudioPlayerTest = KivoTests::KivoFixture;
} // namespace

TEST_F(AudioPlayerTest, PlaysMusicOnceAndSoundsOnlyWhenEnabled)
{
    auto& player = AudioPlayer::Instance();
    EXPECT_EQ(&player, &AudioPlayer::Instance());
    EXPECT_NE(host->Scenes().Find("AudioPlayer"), nullptr);
    // A cast to a reference throws if the source is of another type, which fails the test before
    // anything is called on it.
    auto& music = dynamic_cast<SilentAudioSource&>(player.MusicSource());
    auto& sounds = dynamic_cast<SilentAudioSource&>(player.SoundSource());
    EXPECT_TRUE(music.Loop());
    EXPECT_FALSE(music.Mute());

    const auto theme = std::make_shared<AudioClip>(AudioClip{"theme"});
    player.PlayMusic(theme);
    // Asking again for the clip that is already playing must not restart it, so the count of plays
    // stays at 1.
    player.PlayMusic(theme);
    EXPECT_EQ(music.Plays(), 1);
    EXPECT_EQ(music.Clip(), theme);

    player.SetIsMusicEnabled(false);
    EXPECT_TRUE(music.Mute());
    const auto click = std::make_shared<AudioClip>(AudioClip{"click"});
    // Music is off by now, yet the sound plays: the two switches are independent. The same call
    // after SetIsSoundEnabled(false) leaves no trace, hence the single one-shot.
    player.PlaySound(click, 0.5f);
    player.SetIsSoundEnabled(false);
    player.PlaySound(click, 0.5f);
    ASSERT_EQ(sounds.OneShots().size(), 1u);
    EXPECT_EQ(sounds.OneShots()[0].second, 0.5f);

    player.SetMusicVolume(0.25f);
    EXPECT_EQ(player.MusicVolume(), 0.25f);
}
