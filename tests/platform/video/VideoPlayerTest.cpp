/*
 * Drives a video player through preparing, playing, pausing, looping and stopping by ticking the
 * engine in fixed 1/60 s frames. The fixture builds one player with a 1 s clip and a 0.2 s prepare
 * delay, and counts its loop point events. Tests call the player, tick a chosen number of frames
 * and read its state and time, with frame counts picked just before or after a boundary.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetSceneList({SceneEntry{"test", nullptr}});
        engine.LoadFirstScene(0);
        Scene& scene = *engine.ActiveScene();
        scene.Build([&] {
            GameObject& go = scene.CreateObject("Splash");
            player = &go.AddComponent<VideoPlayer>();
            // Off here so that each test starts from an idle player and decides itself when to
            // prepare or play.
            player->playOnAwake = false;
            player->clip = "splash";
            player->clipLength = 1.0f;
            player->prepareDelay = 0.2f;
            player->loopPointReached.AddListener([this](VideoPlayer&) { ++loops; });
        });
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kFrame);
        }
    }

    Engine engine;
    VideoPlayer* player = nullptr;
    int loops = 0;
};

TEST_F(VideoPlayerTest, PrepareTakesItsDelayInRealTime) {
    Time::SetTimeScale(0.0f);  // game time stands still; preparing still ends
    player->Prepare();
    EXPECT_TRUE(player->IsPreparing());
    // The 0.2 s delay is 12 frames. Checking after 11 and after 13 keeps a frame of margin on both
    // sides, so rounding in the summed frame times cannot decide the result.
    Tick(11);
    EXPECT_FALSE(player->IsPrepared());
    Tick(2);
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    // The time scale is static, so it is put back for the tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(VideoPlayerTest, PlayBeforePreparedStartsWhenReady) {
    player->Play();
    EXPECT_FALSE(player->IsPlaying());
    Tick(13);
    EXPECT_TRUE(player->IsPlaying());
    const double start = player->time;
    // Play was called before the clip was ready, so the waiting time must not count: at most about
    // one frame (0.0167 s) has played.
    EXPECT_LT(start, 0.02);
    Tick(30);
    EXPECT_NEAR(player->time, start + 0.5, 1e-4);
}

TEST_F(VideoPlayerTest, NonLoopingClipStopsAtTheLoopPoint) {
    player->Prepare();
    Tick(13);
    player->Play();
    // 59 frames are 0.983 s, just short of the 1 s clip; the two further frames pass its end.
    Tick(59);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(loops, 0);
    Tick(2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(loops, 1);
    EXPECT_DOUBLE_EQ(player->time, 1.0);
    Tick(30);
    EXPECT_EQ(loops, 1);
    player->Play();  // from the start again
    Tick();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->time, 0.1);
}

TEST_F(VideoPlayerTest, LoopingClipWrapsAndTellsEveryLoop) {
    player->isLooping = true;
    player->Prepare();
    Tick(13);
    player->Play();
    Tick(150);  // 2.5 s
    // 2.5 s of a 1 s clip pass the end twice and leave 0.5 s, so the overshoot carries over into
    // the next round.
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->time, 0.5, 1e-3);
}

TEST_F(VideoPlayerTest, PauseHoldsTimeAndStopRewindsAndReleases) {
    player->Prepare();
    Tick(13);
    player->Play();
    Tick(12);
    player->Pause();
    const double held = player->time;
    Tick(30);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_DOUBLE_EQ(player->time, held);
    player->Play();
    Tick();
    EXPECT_GT(player->time, held);
    player->Stop();
    EXPECT_DOUBLE_EQ(player->time, 0.0);
    // Stop gives up the prepared state too, unlike Pause, so the next start has to prepare again.
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, ChangingTheClipUnprepares) {
    player->Prepare();
    Tick(13);
    ASSERT_TRUE(player->IsPrepared());
    player->clip = "tile_game2";
    // No tick lies between the assignment and this check: the prepared state must belong to the
    // current clip at once.
    EXPECT_FALSE(player->IsPrepared());
    player->Prepare();
    Tick(13);
    EXPECT_TRUE(player->IsPrepared());
}

TEST_F(VideoPlayerTest, NoClipNothingHappens) {
    player->clip.clear();
    player->Play();
    Tick(30);
    EXPECT_FALSE(player->IsPreparing());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(loops, 0);
}

TEST_F(VideoPlayerTest, PlaysOnAwakeAndStopsWhenHidden) {
    player->playOnAwake = true;
    // Switching the object off and on enables the player anew, this time with playOnAwake set. 14
    // frames then cover the 12 frame prepare delay.
    player->gameObject().SetActive(false);
    player->gameObject().SetActive(true);
    Tick(14);
    EXPECT_TRUE(player->IsPlaying());
    player->gameObject().SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
}

}  // namespace
