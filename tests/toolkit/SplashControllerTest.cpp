/*
 * Runs the splash controller inside a real engine with a list of three scenes, fed with finger
 * events and ticked at 60 frames a second. The controller starts loading the next scene early and
 * holds it at 0.9 until the video ends, a permitted tap skips it, or a time-out passes. A stored
 * key records that the video was once seen to its end, and this decides whether a forced first
 * view still applies. Tests that need the key therefore set it before they open the splash.
 */
#include "toolkit/SplashController.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/video/VideoPlayer.h"
#include "toolkit/DebugLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace engine;
using Talbrook::Splash::SplashController;

// The tests fill this by position, as in {true, false}, so the order of the fields matters. The
// defaults describe a forced first view of a one second video.
struct SplashSetup {
    bool canSkip = true;
    bool forceFirstView = true;
    std::string clip = "logo";
    float length = 1.0f;
};

class SplashControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        Services::InstallStore(&store);
        Services::InstallDefaults();
        Talbrook::DebugLog::SetSink([](Talbrook::DebugLog::Level, std::string_view) {});
    }
    void TearDown() override {
        // The engine goes first, while the store and the other services its scenes may use are
        // still installed.
        engine.reset();
        Talbrook::DebugLog::SetSink({});
        Services::Reset();
    }
    // The scene builder keeps its own copy of setup, because the tests pass temporaries that end
    // with this call.
    void Open(const SplashSetup& setup) {
        nextBuilds = 0;
        SceneManager::SetSceneList({
            SceneEntry{"splash",
                       [this, setup](Scene& scene) {
                           GameObject& go = scene.CreateObject("SplashVideo");
                           auto& image = go.AddComponent<Image>();
                           auto& player = go.AddComponent<VideoPlayer>();
                           player.clip = setup.clip;
                           player.clipLength = setup.length;
                           player.targetImage = &image;
                           auto& s = go.AddComponent<SplashController>();
                           s.m_CanSkip = setup.canSkip;
                           s.m_ForceFirstView = setup.forceFirstView;
                           // The end of the video calls the controller directly. Both components
                           // sit on the same object, so the captured reference lasts as long as
                           // the player.
                           player.loopPointReached.AddListener(
                               [&s](VideoPlayer&) { s.LoadNextScene(); });
                           splash = &s;
                       }},
            SceneEntry{"next", [this](Scene&) { ++nextBuilds; }},
            SceneEntry{"after", nullptr},
        });
        engine = std::make_unique<Engine>();
        engine->LoadFirstScene(0);
    }
    std::string Current() { return engine->ActiveScene()->Name(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Tick(1.0 / 60.0);
        }
    }
    // Costs one frame, for the press. The release is only queued here and is seen by whichever
    // frame the test runs next.
    void Tap() {
        engine->InputRaw().FingerDown(0, Vector2{540.0f, 960.0f});
        Frames(1);
        engine->InputRaw().FingerUp(0, Vector2{540.0f, 960.0f});
    }
    // Returns the number of frames it took, counted from 1, or -1 if the limit ran out, so callers
    // check for a result above zero.
    int FramesUntil(const std::string& name, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (Current() == name) {
                return i;
            }
        }
        return -1;
    }

    MemoryStore store;
    std::unique_ptr<Engine> engine;
    // Belongs to the splash scene, so the tests read it only before the next scene takes over.
    SplashController* splash = nullptr;
    int nextBuilds = 0;
};

TEST_F(SplashControllerTest, AForcedFirstViewIgnoresTapsThenRecordsItsEnd) {
    Open({});
    Frames(20);  // prepared and playing
    Tap();
    Tap();
    Frames(10);
    EXPECT_EQ(Current(), "splash");
    EXPECT_FALSE(splash->m_VideoFinished);
    const int frames = FramesUntil("next", 120);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(store.GetInt("SplashVideo"), 1);
    // A second load would build the scene again and raise this to 2.
    EXPECT_EQ(nextBuilds, 1);  // the held load went in, no second load
    Frames(10);
    EXPECT_EQ(Current(), "next");
    EXPECT_EQ(nextBuilds, 1);
}

TEST_F(SplashControllerTest, OnceRecordedATapSkipsAndTheSceneActivatesAtTheHeldProgress) {
    store.SetInt("SplashVideo", 1);
    Open({});
    Frames(20);
    Tap();
    EXPECT_TRUE(splash->m_VideoFinished);
    // The load already waits at 0.9: the next frame's check lets it in.
    Frames(1);
    EXPECT_EQ(Current(), "next");
}

TEST_F(SplashControllerTest, ATapDuringTheFirstFramesWaitsOnlyForTheLoadToBeReady) {
    // With the first view not forced, a tap may skip even though nothing has been recorded yet.
    Open({true, false});
    Tap();  // frame 1: the load is asked for
    EXPECT_TRUE(splash->m_VideoFinished);
    // Progress rises by 0.3 a frame. The skip is already accepted, but the scene cannot enter
    // before the load reaches 0.9 on the following frame.
    Frames(2);  // 0.3, 0.6
    EXPECT_EQ(Current(), "splash");
    Frames(1);  // 0.9: activates in this very frame
    EXPECT_EQ(Current(), "next");
}

TEST_F(SplashControllerTest, WithSkippingOffATapNeverShortensTheVideo) {
    store.SetInt("SplashVideo", 1);
    Open({false, false});
    Frames(20);
    // Ten taps take ten frames; with the 20 before them that is half a second, still inside the
    // one second video.
    for (int i = 0; i < 10; ++i) {
        Tap();
    }
    EXPECT_EQ(Current(), "splash");
    EXPECT_GT(FramesUntil("next", 120), 0);
}

TEST_F(SplashControllerTest, AVideoThatNeverPlaysEndsAfterTheTimeOut) {
    Open({true, true, "", 1.0f});
    // The limit of 600 frames, ten seconds, makes a splash that hangs fail the assertion below
    // instead of blocking the run.
    const int frames = FramesUntil("next", 60 * 10);
    ASSERT_GT(frames, 0) << "the splash waited for ever";
    // Five seconds at 60 frames are 300; two frames of leeway are allowed for the start.
    EXPECT_GE(frames, 5 * 60 - 2);
    EXPECT_FALSE(store.HasKey("SplashVideo"));  // never seen through
}

}  // namespace
