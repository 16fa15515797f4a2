/*
 * Exercises buttons drawn from a component's Update, with fingers and named presses fed to the raw
 * input. The fixture clears the static GUI state around each test and loads a scene with an event
 * system and one BackScreen. A test queues input, ticks a frame so that the button sees it, then
 * reads the click count or the recorded GUI items.
 */
#include "platform/ui/GUI.h"

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A sample screen with a "Back" button in the top right corner, 200 x 100 px.
struct BackScreen : Component {
    int clicks = 0;
    void Update() override {
        if (GUI::Button(Rect{880, 0, 200, 100}, "Back")) {
            ++clicks;
        }
    }
};

class GUITest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::Reset();
        SceneManager::SetSceneList({SceneEntry{"test", nullptr}});
        engine.LoadFirstScene(0);
        Scene& scene = *engine.ActiveScene();
        scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        screen = &scene.CreateObject("Back").AddComponent<BackScreen>();
        // One frame runs here so that the button has been drawn and GUI::Items() is filled before
        // a test reads it.
        Tick();
    }
    void TearDown() override { GUI::Reset(); }
    void Tick() { engine.Tick(1.0 / 60.0); }

    Engine engine;
    BackScreen* screen = nullptr;
};

TEST_F(GUITest, RectsAreMeasuredFromTheTopLeft) {
    // GUI rects measure y down from the top, screen rects up from the bottom: on a 1920 high
    // screen, 1920 - 0 - 100 = 1820.
    const Rect screenRect = GUI::ToScreen(Rect{880, 0, 200, 100});
    EXPECT_EQ(screenRect, Rect(880, 1820, 200, 100));
    ASSERT_EQ(GUI::Items().size(), 1u);
    EXPECT_EQ(GUI::Items()[0].label, "Back");
    EXPECT_EQ(GUI::Items()[0].screenRect, screenRect);
}

TEST_F(GUITest, ClickedInTheFrameTheFingerComesUpInside) {
    engine.InputRaw().FingerDown(0, {980, 1870});
    Tick();
    EXPECT_EQ(screen->clicks, 0);
    EXPECT_TRUE(GUI::Items()[0].pressed);
    engine.InputRaw().FingerUp(0, {990, 1860});
    Tick();
    EXPECT_EQ(screen->clicks, 1);
    // The release point differs from the press point but is still inside the button; this extra
    // frame shows that one touch gives one click.
    Tick();
    EXPECT_EQ(screen->clicks, 1);
}

TEST_F(GUITest, NoClickWhenTheTouchStartsOrEndsOutside) {
    engine.InputRaw().FingerDown(0, {980, 1000});
    Tick();
    engine.InputRaw().FingerUp(0, {980, 1870});
    Tick();
    engine.InputRaw().FingerDown(0, {980, 1870});
    Tick();
    engine.InputRaw().FingerUp(0, {100, 100});
    Tick();
    EXPECT_EQ(screen->clicks, 0);
}

TEST_F(GUITest, NamedPressNoElementTookClicksIt) {
    engine.InputRaw().PressButton("Back");  // the object "Back" has no Selectable
    Tick();
    EXPECT_EQ(screen->clicks, 1);
    EXPECT_TRUE(engine.InputRaw().ButtonPresses().empty());
}

}  // namespace
