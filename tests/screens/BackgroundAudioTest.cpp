/*
 * Drives the background music through its fades and clip changes by ticking frames, and compares
 * clip, volume, loop flag and playing state at known moments. Build writes the tutorial setting,
 * creates the source, controller and warning, and runs the first frame, so a test starts after the
 * opening decision to play or stay silent. Boss time also depends on the static
 * SpawnController::CanSpawn, which the tests concerned set before starting it. Expected frame
 * counts follow from 60 frames to a second of game time.
 */
#include "screens/BackgroundAudio.h"

#include "../run/ControllerTestScene.h"
#include "enemies/Warning.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"

#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::ControllerTestScene;

class BackgroundAudioTest : public ControllerTestScene {
protected:
    void SetUp() override {
        ControllerTestScene::SetUp();
        for (std::string_view name :
             {engine::ClipNames::kMainTheme, engine::ClipNames::kBossIntro,
              engine::ClipNames::kBossThemeLoop, engine::ClipNames::kRevivalFanfare}) {
            if (!engine::AudioSource::Library().Contains(name)) {
                engine::AudioSource::Library().Add(engine::AudioClip::Create(
                    std::string(name), 1, std::vector<float>(44100, 0.0f)));
            }
        }
    }
    void Build(bool tutorialDone = true) {
        // The stored value is the reverse of the parameter: 1 means the tutorial is still pending,
        // 0 that it is done.
        store.SetInt("Tutorial", tutorialDone ? 0 : 1);
        scene().Build([&] {
            engine::GameObject& o = scene().CreateObject("music");
            source = &o.AddComponent<engine::AudioSource>();
            source->SetClip(engine::ClipNames::kMainTheme);
            source->SetLoop(true);
            source->SetVolume(0.8f);
            music = &o.AddComponent<BackgroundAudio>();
            music->m_Audio = source;
            music->m_MaxMusicVolume = 0.8f;
            warning = &scene().CreateObject("warning").AddComponent<Warning>();
        });
        // Switched off so that finding it active later proves that boss time turned it on.
        warning->gameObject().SetActive(false);
        Tick();
    }
    std::string ClipName() const { return source->Clip() ? source->Clip()->Name() : ""; }
    /// Frames until the clip changes to name (at most limit).
    int FramesUntilClip(std::string_view name, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            // The tick comes before the comparison, so the result is the number of frames run,
            // starting at 1. The counter runs up to and including limit, and -1 means the clip
            // never came.
            Tick();
            if (ClipName() == name) {
                return i;
            }
        }
        return -1;
    }

    engine::AudioSource* source = nullptr;
    BackgroundAudio* music = nullptr;
    Warning* warning = nullptr;
};

TEST_F(BackgroundAudioTest, TheFirstFramePlaysUnlessTheTutorialIsPending) {
    Build(/*tutorialDone=*/false);
    EXPECT_EQ(BackgroundAudio::instance, music);
    EXPECT_FALSE(source->IsPlaying()) << "the tutorial starts the music itself";
    // The fixture is restarted so that the second build gets a first frame of its own, this time
    // with the tutorial done.
    TearDown();
    SetUp();
    Build(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(BackgroundAudioTest, PlayAndStopFollowTheMusicSetting) {
    Build();
    music->StopMusic();
    EXPECT_FALSE(source->IsPlaying());
    // PlayMusic reads the setting at each call: 0 keeps the source silent, and the 2 stored below
    // counts as on.
    store.SetInt("Music", 0);
    music->PlayMusic();
    EXPECT_FALSE(source->IsPlaying());
    store.SetInt("Music", 2);
    music->PlayMusic();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(BackgroundAudioTest, BossTimeFadesOutInEightStepsThenPlaysIntroAndLoop) {
    Build();
    SpawnController::CanSpawn = true;
    music->StartBossTime();
    EXPECT_NEAR(source->Volume(), 0.7f, 1e-5f) << "the first step is at once";
    // 0.8 to 0 in steps of 0.1 every 0.3 s: 8 steps, 2.4 s of game time.
    EXPECT_EQ(FramesUntilClip(engine::ClipNames::kBossIntro), 144);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(warning->gameObject().ActiveSelf());
    EXPECT_EQ(FramesUntilClip(engine::ClipNames::kBossThemeLoop), 420) << "7 s after the intro";
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(BackgroundAudioTest, WithMusicOffBossTimeStillFadesWarnsAndSwitchesButNeverPlays) {
    Build();
    store.SetInt("Music", 0);
    // Storing the setting does not stop a source that is already playing, so it is stopped here.
    // The timings below equal those with music on, which shows that the sequence does not depend
    // on playback.
    music->StopMusic();
    SpawnController::CanSpawn = true;
    music->StartBossTime();
    EXPECT_EQ(FramesUntilClip(engine::ClipNames::kBossIntro), 144);
    EXPECT_TRUE(warning->gameObject().ActiveSelf());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(FramesUntilClip(engine::ClipNames::kBossThemeLoop), 420);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(BackgroundAudioTest, BossTimeWhileSpawningIsOffDoesNothing) {
    Build();
    SpawnController::CanSpawn = false;
    music->StartBossTime();
    // Longer than the whole boss sequence of 144 + 420 = 564 frames, so a late start of any part
    // would show as well.
    Tick(600);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    EXPECT_EQ(ClipName(), engine::ClipNames::kMainTheme);
    EXPECT_FALSE(warning->gameObject().ActiveSelf());
}

TEST_F(BackgroundAudioTest, ResumingFadesOutToTheMainThemeAndBackUp) {
    Build();
    source->SetClip(engine::ClipNames::kBossThemeLoop);
    // Starting from 0.3 instead of full volume shows that the length of the fade depends on the
    // current volume: 0.3 takes 3 steps, 3 x 18 = 54 frames.
    source->SetVolume(0.3f);
    music->StartResumeMainMusic();
    EXPECT_EQ(FramesUntilClip(engine::ClipNames::kMainTheme), 54) << "3 steps of 0.3 s";
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Volume(), 0.1f, 1e-5f) << "faded out to 0, the first step up at once";
    TickSeconds(0.85);
    EXPECT_NEAR(source->Volume(), 0.8f, 1e-5f) << "8 steps of 0.1 s";
    // Another second of frames shows that the volume stays at 0.8 and does not climb past it.
    TickSeconds(1.0);
    EXPECT_NEAR(source->Volume(), 0.8f, 1e-5f);
}

TEST_F(BackgroundAudioTest, ARevivalPlaysTheFanfareOnceThenFadesTheOldClipBackIn) {
    Build();
    music->StartRevival();
    EXPECT_EQ(ClipName(), engine::ClipNames::kRevivalFanfare);
    EXPECT_FALSE(source->Loop());
    EXPECT_TRUE(source->IsPlaying());
    // The old clip returns after 60 frames, one second, with looping still off from the fanfare.
    EXPECT_EQ(FramesUntilClip(engine::ClipNames::kMainTheme), 60);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Volume(), 0.1f, 1e-5f) << "from 0, the first step at once";
    EXPECT_FALSE(source->Loop());
    // The steps up fall at 0, 0.1 and so on up to 0.7 s, so at 0.75 s the volume is full but the
    // last wait runs until 0.8 s. The further 0.1 s below passes that point and looping is back.
    TickSeconds(0.75);
    EXPECT_NEAR(source->Volume(), 0.8f, 1e-5f);
    EXPECT_FALSE(source->Loop()) << "looping comes back after the last step's wait";
    TickSeconds(0.1);
    EXPECT_TRUE(source->Loop());
}

TEST_F(BackgroundAudioTest, APauseFreezesEveryFade) {
    Build();
    SpawnController::CanSpawn = true;
    music->StartBossTime();
    // At 20 frames the second step, due at frame 18, has run and the third, due at frame 36, has
    // not, so the pause falls in the middle of a fade.
    Tick(20);
    const float v = source->Volume();
    engine::Time::SetTimeScale(0.0f);
    // These frames would cover the whole boss sequence at normal speed. With the time scale at 0
    // neither volume nor clip may move.
    Tick(600);
    EXPECT_FLOAT_EQ(source->Volume(), v);
    EXPECT_EQ(ClipName(), engine::ClipNames::kMainTheme);
}

}  // namespace
}  // namespace dashfall
