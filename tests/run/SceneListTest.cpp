/*
 * Runs the game's real scene list frame by frame, from the splash through the menu into the run.
 * Tests open a scene by its index, feed raw touches or named button presses, and tick until the
 * scene they expect is active. Saved keys are set up in the store beforehand and checked
 * afterwards, since they decide whether the splash can be skipped and where a run starts.
 * Durations are compared as frame counts at 60 frames a second.
 */
#include "tests/run/GameScenesFixture.h"

#include "platform/math/Vector2.h"
#include "run/SaveKeys.h"

#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

class SceneListTest : public GameScenesFixture {
protected:
    /// Ticks until the named scene is active; the frames it took, or -1 past the limit.
    int TickUntilScene(const std::string& name, int limit) {
        // Ticks before it looks, so the scene active at the call is not noticed until a frame has
        // passed, and the result equals the number of ticks made.
        for (int frame = 1; frame <= limit; ++frame) {
            Tick(1);
            if (ActiveScene().Name() == name) {
                return frame;
            }
        }
        return -1;
    }
};

// Scenes are opened by position, so the list order and the SceneList constants must change
// together.
TEST_F(SceneListTest, TheBuildListsBootScenesThenMenuThenRun) {
    const auto& list = engine::SceneManager::SceneList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[SceneList::kSplash].name, "splash");
    EXPECT_EQ(list[SceneList::kPreload].name, "preload");
    EXPECT_EQ(list[SceneList::kMenu].name, "menu");
    EXPECT_EQ(list[SceneList::kRun].name, "run");
    EXPECT_EQ(list[4].name, "toolkit");
}

TEST_F(SceneListTest, EverySceneStartsWithItsEventSystem) {
    for (int i = 0; i < engine::SceneManager::SceneCountInBuildSettings(); ++i) {
        Open(i);
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(ActiveScene().Objects().empty());
        EXPECT_EQ(ActiveScene().Objects().front()->name, "EventSystem") << ActiveScene().Name();
    }
}

// 600 frames are ten seconds, a limit that turns a stuck boot into a failure instead of an endless
// loop.
TEST_F(SceneListTest, TheBootScenesOpenTheMenuOnceTheTitleCardIsOver) {
    Open(SceneList::kSplash);
    const int frames = TickUntilScene("menu", 600);
    ASSERT_GT(frames, 0) << "the menu never opened";
    // Not before the card's time has passed.
    EXPECT_GE(frames, static_cast<int>(data.run.splashSeconds * 60.0f));
    EXPECT_EQ(events.initializeCount, 1);
}

// A tap on the first viewing must change nothing: the full time still passes, and only then is the
// splash recorded as seen.
TEST_F(SceneListTest, TheFirstViewingOfTheSplashCannotBeSkipped) {
    Open(SceneList::kSplash);
    Tick(20);
    Engine().InputRaw().FingerDown(0, engine::Vector2{540.0f, 960.0f});
    Tick(1);
    Engine().InputRaw().FingerUp(0, engine::Vector2{540.0f, 960.0f});
    const int frames = TickUntilScene("menu", 600);
    ASSERT_GT(frames, 0);
    // The 20 frames before the tap and the one with the finger down came before the count began,
    // hence 21.
    EXPECT_GE(frames + 21, static_cast<int>(data.run.splashSeconds * 60.0f));
    EXPECT_EQ(store.GetInt("TalbrookSplash"), 1) << "the complete viewing is recorded";
}

TEST_F(SceneListTest, ATapSkipsTheSplashOnceItWasSeen) {
    // Marks the splash as seen, which is what allows the tap to skip it.
    store.SetInt("TalbrookSplash", 1);
    Open(SceneList::kSplash);
    Tick(2);
    Engine().InputRaw().FingerDown(0, engine::Vector2{540.0f, 960.0f});
    Tick(1);
    Engine().InputRaw().FingerUp(0, engine::Vector2{540.0f, 960.0f});
    const int frames = TickUntilScene("menu", 600);
    ASSERT_GT(frames, 0);
    // Adds the 2 + 1 frames made before counting; the total must fall short of the card's full
    // time.
    EXPECT_LT(frames + 3, static_cast<int>(data.run.splashSeconds * 60.0f));
}

TEST_F(SceneListTest, ThePlayButtonCoversTheScreenAndLoadsTheRun) {
    store.SetInt("DataCurrency", 250);
    // A leftover from a checkpoint start. Opening the menu has to clear it, or a plain run could
    // begin at wave 7.
    store.SetInt("ButtonInfoStartWave", 7);
    MainMenu::StartWithUpgradesOpen = true;
    Open(SceneList::kMenu);
    Tick(2);
    EXPECT_EQ(static_cast<int>(GameController::DataCurrency), 250);
    // The fallback is -1, so a 0 shows that the key was written and not removed.
    EXPECT_EQ(store.GetInt("ButtonInfoStartWave", -1), 0);
    EXPECT_EQ(LabelText("DataCurrencyText"), "250");
    // Asked for by the run: the upgrade screen first; back to the title to play.
    ASSERT_NE(ObjectNamed("UpgradesScreen"), nullptr);
    EXPECT_TRUE(ObjectNamed("UpgradesScreen")->ActiveInHierarchy());
    EXPECT_FALSE(ObjectNamed("TitleScreen")->ActiveInHierarchy());
    Engine().InputRaw().PressButton("CloseUpgradesButton");
    Tick(1);
    // Closing the upgrades leaves the request standing; it is dropped only by the Play button
    // below.
    EXPECT_TRUE(MainMenu::StartWithUpgradesOpen) << "only a run start clears it";

    Engine().InputRaw().PressButton("PlayButton");
    Tick(1);
    EXPECT_FALSE(MainMenu::StartWithUpgradesOpen);
    ASSERT_NE(LoadingScreen::instance, nullptr);
    const int frames = TickUntilScene("run", 120);
    ASSERT_GT(frames, 0) << "the run never opened";
    // 0.6 s is 36 frames, and the tick that handled the press came before counting began, so 35
    // are left.
    EXPECT_GE(frames, 35) << "the menu waits 0.6 s under its cover";
}

// The second press comes five frames after the first, well inside the 0.6 s wait, and must not
// queue another load. Two more seconds in the run give a second start time to show itself, and the
// single start event proves there was none.
TEST_F(SceneListTest, APlayButtonPressedTwiceStartsOneRun) {
    SaveKeys::Tutorial.Set(false);
    Open(SceneList::kMenu);
    Tick(2);
    Engine().InputRaw().PressButton("PlayButton");
    Tick(5);
    Engine().InputRaw().PressButton("PlayButton");
    ASSERT_GT(TickUntilScene("run", 120), 0);
    Tick(120);
    EXPECT_EQ(ActiveScene().Name(), "run");
    EXPECT_EQ(events.CountDesign("levelstart:life"), 1u);
}

}  // namespace
}  // namespace dashfall::testing
