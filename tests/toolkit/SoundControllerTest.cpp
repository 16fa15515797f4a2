/*
 * Tests the sound controller, a template over a music enum and a sound enum, on a real scene with
 * a mixer moved by hand. Channels are numbered separately for music and sound, and each holds one
 * or more audio sources whose volume and mute combine the channel's and the global settings. The
 * fixture resets the services and the controller's static instance, registers short clips and then
 * creates the controller, which already touches the store at that point. Time passes only when a
 * test asks for it, so fades and clip ends fall on known frames.
 */
#include "toolkit/Sound/SoundController.h"

#include "platform/audio/Mixer.h"
#include "platform/services/Services.h"
#include "tests/platform/scene/SceneFixture.h"
#include "toolkit/DebugLog.h"

#include <string>
#include <vector>

namespace sound_test {

// Unused and Boom are left out of the lists filled in Make, which gives the refusal test entries
// that have a name but no clip.
enum class Music { Title, Battle, Unused };
enum class Sfx { Blip, Boom };

// The refusal test expects these names inside the logged lines. Both overloads live in the enums'
// own namespace, where argument-dependent lookup can find them from a template.
std::string EnumName(Music m) {
    switch (m) {
        case Music::Title:
            return "Title";
        case Music::Battle:
            return "Battle";
        case Music::Unused:
            return "Unused";
    }
    return "?";
}
std::string EnumName(Sfx s) {
    return s == Sfx::Blip ? "Blip" : "Boom";
}

namespace {

using namespace engine;
using Talbrook::DebugLog;
using Sounds = Talbrook::Sound::SoundController<Music, Sfx>;

// Makes a mono clip of constant level, since the tests care about length and not about what is
// heard. A blip of 0.1 s is over after about six frames, while ten seconds of music outlast every
// test here.
std::shared_ptr<const AudioClip> Tone(const std::string& name, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    return AudioClip::Create(name, 1, std::vector<float>(frames, 0.1f));
}

class SoundControllerTest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        // The services must stand before Make runs, because the controller writes its music
        // settings to the store on creation.
        Services::Reset();
        Services::InstallDefaults();
        Sounds::ResetInstance();
        AudioSource::Library().Add(Tone("test_title", 10.0));
        AudioSource::Library().Add(Tone("test_battle", 10.0));
        AudioSource::Library().Add(Tone("test_blip", 0.1));
        DebugLog::SetSink([this](DebugLog::Level, std::string_view l) { errors.emplace_back(l); });
        scene_test::SceneFixture::SetUp();
        Make();
    }
    void TearDown() override {
        // Lifts an advert mute that a test may have left on, so that it cannot reach the next one.
        Sounds::UnmuteForAds();
        DebugLog::SetSink({});
        Services::Reset();
    }
    void Make() {
        GameObject& go = scene().CreateObject("SoundController");
        scene().Build([&] {
            controller = &go.AddComponent<Sounds>();
            controller->m_Musics = {{Music::Title, "test_title"}, {Music::Battle, "test_battle"}};
            controller->m_SoundFXs = {{Sfx::Blip, "test_blip"}};
        });
    }
    // Frames of game time with the voices moved on as the mixer would.
    void Play(int frames) {
        // Fades move with scene frames and clips end with the mixer, so both are stepped by the
        // same 1/60 s to keep them together.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Mixer::Main().Advance(1.0 / 60.0);
        }
    }
    // The channel must already have played something, as the lookup is not checked. The result is
    // the channel's current source, and a cross fade replaces it.
    AudioSource& MusicSource(int channel) { return *Sounds::FindMusic(channel)->AudioSource; }

    Sounds* controller = nullptr;
    std::vector<std::string> errors;
};

TEST_F(SoundControllerTest, ASoundChannelGrowsWhileBusyAndThenReusesItsFirstSource) {
    Sounds::PlaySound(1, Sfx::Blip);
    GameObject* channel = controller->gameObject().FindChild("Sound")->FindChild("Channel 1");
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(controller->SoundAudioSources[1].size(), 1u);
    AudioSource* first = controller->SoundAudioSources[1][0]->AudioSource;

    // No frame has passed, so the first blip still occupies its source and the channel has to add
    // a second.
    Sounds::PlaySound(1, Sfx::Blip);
    ASSERT_EQ(controller->SoundAudioSources[1].size(), 2u);
    EXPECT_TRUE(Sounds::IsSoundPlaying(1, Sfx::Blip));
    std::vector<int> channels;
    EXPECT_TRUE(Sounds::IsSoundPlaying(Sfx::Blip, channels));
    EXPECT_EQ(channels, std::vector<int>{1});

    Play(12);  // 0.2 s: both blips are over and their clips cleared
    EXPECT_FALSE(Sounds::IsSoundPlaying(1, Sfx::Blip));
    EXPECT_EQ(first->Clip(), nullptr);
    Sounds::PlaySound(1, Sfx::Blip);
    EXPECT_EQ(controller->SoundAudioSources[1].size(), 2u);
    EXPECT_TRUE(first->IsPlaying());
    // Both sources are components of the one channel object; growing does not create further
    // objects.
    EXPECT_EQ(channel->Components().size(), 2u);
}

TEST_F(SoundControllerTest, FadeOutFallsLinearlyAndRestoresTheVolumeAfterClearingTheClip) {
    Sounds::PlayMusic(0, Music::Title);
    Sounds::SetMusicVolume(0, 0.8f);
    Play(1);
    Sounds::FadeOutMusic(0, 2.0f);
    AudioSource& source = MusicSource(0);
    // The first step runs at once with this frame's delta.
    EXPECT_NEAR(source.Volume(), 0.8f * (2.0f - 1.0f / 60.0f) / 2.0f, 1e-4f);
    Play(59);  // one second in
    // The immediate step and these 59 frames make 60 steps, half of the two seconds, so half of
    // 0.8 is left.
    EXPECT_NEAR(source.Volume(), 0.4f, 1e-3f);
    EXPECT_TRUE(Sounds::HasEffect(0));
    Sounds::PlayMusic(0, Music::Battle);
    EXPECT_EQ(errors.back(), "Another effect is running. Please wait until finished.");
    Play(63);  // two seconds and the frame that ends the routine
    EXPECT_FALSE(Sounds::HasEffect(0));
    EXPECT_EQ(source.Clip(), nullptr);
    // The level from before the fade is back once the clip is gone, so the next PlayMusic starts
    // at 0.8 and not at silence.
    EXPECT_FLOAT_EQ(source.Volume(), 0.8f);
    Sounds::PlayMusic(0, Music::Battle);
    EXPECT_EQ(Sounds::IsMusicPlaying(0, Music::Battle), std::optional<bool>(true));
    EXPECT_FLOAT_EQ(source.Volume(), 0.8f);
}

TEST_F(SoundControllerTest, CrossFadeRefusesPlayAndHandsTheChannelToAMutedNewSource) {
    Sounds::PlayMusic(0, Music::Title);
    Sounds::SetMusicMute(0, true);
    AudioSource* old = &MusicSource(0);
    Sounds::MusicCrossFade(0, Music::Battle, 1.0f);
    Sounds::PlayMusic(0, Music::Title);
    EXPECT_EQ(errors.back(), "Another effect is running. Please wait until finished.");
    GameObject& holder = old->gameObject();
    // While the fade runs, both sources sit on the same object, the old one first and the incoming
    // one at index 1.
    ASSERT_EQ(holder.Components().size(), 2u);
    auto* next = dynamic_cast<AudioSource*>(holder.Components()[1].get());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->Mute());  // the channel's mute holds from the first sample

    // 70 frames are about 1.17 s, enough for the one second fade and the clean-up after it.
    Play(70);
    EXPECT_FALSE(Sounds::HasEffect(0));
    // The old source has been removed by now, so the pointer old must not be followed from here
    // on. The holder object itself stays.
    EXPECT_EQ(holder.Components().size(), 1u);
    EXPECT_EQ(&MusicSource(0), next);
    EXPECT_TRUE(next->Mute());
    EXPECT_FLOAT_EQ(next->Volume(), 1.0f);
    EXPECT_EQ(Sounds::IsMusicPlaying(0, Music::Battle), std::optional<bool>(true));
}

TEST_F(SoundControllerTest, RefusalsLogTheirLineAndChangeNothing) {
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // Creates sound channel 3 only. The later refusal for music channel 3 then shows that the two
    // kinds of channel do not share their numbers.
    Sounds::PlaySound(3, Sfx::Blip);
    const std::vector<Case> cases = {
        {[] { Sounds::PlayMusic(0, Music::Unused); }, "Music Unused don't exist in dictionary"},
        {[] { Sounds::PlaySound(0, Sfx::Boom); }, "Sound Boom don't exist in dictionary"},
        {[] { Sounds::FadeOutMusic(4, 1.0f); }, "Channel 4 don't exist."},
        {[] { Sounds::SetSoundMute(5, true); }, "Channel 5 don't exist."},
        {[] { Sounds::SetMusicMute(3, true); }, "Channel 3 don't exist."},
        {[] { Sounds::MusicCrossFade(9, Music::Title, 1.0f); }, "Channel 9 don't exist."},
    };
    for (const Case& c : cases) {
        // Starting from an empty list, each call must log exactly one line.
        errors.clear();
        c.call();
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0], c.line);
    }
    // Playing and stopping leaves channel 5 in existence but idle, which earns a different message
    // from a channel that was never created.
    Sounds::PlayMusic(5, Music::Title);
    Sounds::StopMusic(5);
    errors.clear();
    Sounds::FadeOutMusic(5, 1.0f);
    Sounds::MusicCrossFade(5, Music::Battle, 1.0f);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"No music is playing on channel 5. Can't fade out.",
                                        "No music is playing on channel 5. Can't cross fade."}));
    // Three answers are possible: no value for a channel that does not exist, false for one that
    // is silent, true for one that plays.
    EXPECT_EQ(Sounds::IsMusicPlaying(7), std::nullopt);
    EXPECT_EQ(Sounds::IsMusicPlaying(5), std::optional<bool>(false));
}

TEST_F(SoundControllerTest, GlobalSettingsLayerUnderEachSourceAndAChannelOnlyChangesItself) {
    Sounds::PlaySound(1, Sfx::Blip);
    Sounds::PlaySound(1, Sfx::Blip);
    Sounds::PlaySound(2, Sfx::Blip);
    Sounds::SetGlobalSoundVolume(0.5f);
    for (const auto& [n, list] : controller->SoundAudioSources) {
        for (const auto& info : list) {
            EXPECT_FLOAT_EQ(info->AudioSource->Volume(), 0.5f) << n;
        }
    }
    Sounds::SetSoundVolume(1, 0.5f);
    // Global 0.5 times channel 0.5 gives 0.25. Looking at the second source shows that the setting
    // reaches more than the channel's first one; channel 2 keeps the global 0.5 alone.
    EXPECT_FLOAT_EQ(controller->SoundAudioSources[1][1]->AudioSource->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(controller->SoundAudioSources[2][0]->AudioSource->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(Services::Store().GetFloat("GLOBAL_SOUND_VOLUME"), 0.5f);

    Sounds::PlayMusic(0, Music::Title);
    Sounds::ToggleGlobalMusicMute();
    EXPECT_TRUE(MusicSource(0).Mute());
    EXPECT_EQ(Services::Store().GetInt("GLOBAL_MUSIC_MUTE"), 1);
    EXPECT_FALSE(controller->SoundAudioSources[2][0]->AudioSource->Mute());
}

TEST_F(SoundControllerTest, AdvertMutesNestWithoutEverSavingThemAsThePlayersChoice) {
    Sounds::PlayMusic(0, Music::Title);
    Sounds::PlaySound(1, Sfx::Blip);
    AudioSource& sfx = *controller->SoundAudioSources[1][0]->AudioSource;
    Sounds::SetGlobalMusicMute(true);  // the player's own choice

    Sounds::MuteForAds();
    Sounds::MuteForAds();
    EXPECT_TRUE(MusicSource(0).Mute());
    EXPECT_TRUE(sfx.Mute());
    // The sound source is muted while the stored setting still reads 0, so the advert mute acts on
    // the sources without going through the saved choice.
    EXPECT_EQ(Services::Store().GetInt("GLOBAL_SOUND_MUTE"), 0);
    EXPECT_EQ(Services::Store().GetInt("GLOBAL_MUSIC_MUTE"), 1);

    // One call ends both mutes above: repeated calls to MuteForAds need no matching number of
    // unmutes.
    Sounds::UnmuteForAds();
    EXPECT_TRUE(MusicSource(0).Mute());  // still the player's mute
    EXPECT_FALSE(sfx.Mute());
    EXPECT_TRUE(Sounds::IsGlobalMusicMute());
    EXPECT_FALSE(Sounds::IsGlobalSoundMute());
}

TEST_F(SoundControllerTest, CreationWritesTheStoredOrConfiguredMusicSettingsBack) {
    EXPECT_TRUE(Services::Store().HasKey("GLOBAL_MUSIC_VOLUME"));
    EXPECT_FLOAT_EQ(Services::Store().GetFloat("GLOBAL_MUSIC_VOLUME"), 1.0f);
    // The fallback of 7 tells a stored 0 from a missing key. The sound volume key below is absent
    // because creation writes back the music settings only.
    EXPECT_EQ(Services::Store().GetInt("GLOBAL_MUSIC_MUTE", 7), 0);
    EXPECT_FALSE(Services::Store().HasKey("GLOBAL_SOUND_VOLUME"));
}

}  // namespace
}  // namespace sound_test
