/*
 * Checks how UI rects are laid out from anchor presets, inside parents, under scale and on the
 * canvas itself. The fixture loads a scene with one canvas, and Element hangs rects below it or
 * below each other. Expected rects are in screen pixels on a 1080 x 1920 screen with the origin at
 * the bottom left. A last test covers Rect::Contains alone.
 */
#include "platform/ui/UIRect.h"

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares each component with a small tolerance, since layout arithmetic in floats need not be
// exact; the label tells which rect failed.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class UIRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetSceneList({SceneEntry{"test", nullptr}});
        engine.LoadFirstScene(0);
        canvas = &engine.ActiveScene()->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    UIRect& Element(const char* name, GameObject* parent) {
        GameObject& go = engine.ActiveScene()->CreateObject(name, parent);
        return go.AddComponent<UIRect>();
    }

    Engine engine;
    GameObject* canvas = nullptr;
};

TEST_F(UIRectTest, PresetsOnThePhoneScreen) {
    struct Case {
        const char* what;
        AnchorPreset preset;
        Vector2 position;
        Vector2 size;
        Rect expected;
    };
    // For point presets the position moves the matching point of the rect: "centre offset" puts
    // its centre at (540 + 100, 960 - 60) = (640, 900), so its lower left corner is (540, 850).
    // For stretched axes the size is added to the parent's: -40 gives a width of 1080 - 40 = 1040,
    // with 20 left on either side.
    const Case cases[] = {
        {"centre", AnchorPreset::Center, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"centre offset", AnchorPreset::Center, {100, -60}, {200, 100}, {540, 850, 200, 100}},
        {"top", AnchorPreset::Top, {0, -50}, {300, 120}, {390, 1750, 300, 120}},
        {"bottom", AnchorPreset::Bottom, {0, 40}, {400, 200}, {340, 40, 400, 200}},
        {"top left", AnchorPreset::TopLeft, {20, -20}, {100, 100}, {20, 1800, 100, 100}},
        {"bottom right", AnchorPreset::BottomRight, {-10, 10}, {50, 60}, {1020, 10, 50, 60}},
        {"left", AnchorPreset::Left, {0, 0}, {80, 80}, {0, 920, 80, 80}},
        {"stretch", AnchorPreset::Stretch, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretch inset", AnchorPreset::Stretch, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {"stretch top bar", AnchorPreset::StretchTop, {0, 0}, {0, 200}, {0, 1720, 1080, 200}},
        {"stretch bottom", AnchorPreset::StretchBottom, {0, 30}, {-100, 150}, {50, 30, 980, 150}},
    };
    for (const Case& c : cases) {
        UIRect& r = Element(c.what, canvas);
        r.Place(c.preset, c.position, c.size);
        ExpectRect(r.ScreenRect(), c.expected, c.what);
    }
}

TEST_F(UIRectTest, ChildIsLaidOutInItsParent) {
    UIRect& panel = Element("panel", canvas);
    panel.Place(AnchorPreset::Center, {0, 0}, {600, 400});
    UIRect& close = Element("close", &panel.gameObject());
    // The panel's top right corner is (840, 1160). Moving 10 in on both axes gives (830, 1150),
    // and taking off the size gives the corner (730, 1100).
    close.Place(AnchorPreset::TopRight, {-10, -10}, {100, 50});
    ExpectRect(panel.ScreenRect(), {240, 760, 600, 400}, "panel");
    ExpectRect(close.ScreenRect(), {730, 1100, 100, 50}, "close");
    ExpectRect(close.ParentRect(), {240, 760, 600, 400}, "parent");

    // A plain object in between does not change the layout parent.
    GameObject& group = engine.ActiveScene()->CreateObject("group", &panel.gameObject());
    UIRect& label = Element("label", &group);
    label.Place(AnchorPreset::Stretch, {0, 0}, {0, 0});
    ExpectRect(label.ScreenRect(), {240, 760, 600, 400}, "label");
}

TEST_F(UIRectTest, ScaleShrinksAboutThePivotAndCarriesToChildren) {
    UIRect& panel = Element("panel", canvas);
    panel.Place(AnchorPreset::Center, {0, 0}, {600, 400});
    UIRect& close = Element("close", &panel.gameObject());
    close.Place(AnchorPreset::TopRight, {-10, -10}, {100, 50});
    // The panel shrinks about its centre (540, 960), and the child's corner follows: x = 540 +
    // (730 - 540) * 0.5 = 635 and y = 960 + (1100 - 960) * 0.5 = 1030.
    panel.gameObject().SetLocalScale(Vector3{0.5f, 0.5f, 1.0f});
    ExpectRect(panel.ScreenRect(), {390, 860, 300, 200}, "panel");
    ExpectRect(close.ScreenRect(), {635, 1030, 50, 25}, "close");
    ExpectRect(close.LocalRect(), {730, 1100, 100, 50}, "layout ignores scale");
}

TEST_F(UIRectTest, CanvasCoversTheScreenWhateverItsFields) {
    UIRect& r = canvas->AddComponent<UIRect>();
    // The placement is meant to have no effect: an element on the canvas object itself keeps the
    // whole screen.
    r.Place(AnchorPreset::Center, {300, 300}, {10, 10});
    ExpectRect(r.ScreenRect(), {0, 0, 1080, 1920}, "canvas");
}

TEST(RectTest, ContainsTakesLowerEdgesOnly) {
    const Rect r{10, 20, 100, 50};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({109.5f, 69.5f}));
    // The upper edges are excluded, as 10 + 100 = 110 and 20 + 50 = 70, so a point on the border
    // of two adjoining rects belongs to one of them.
    EXPECT_FALSE(r.Contains({110, 40}));
    EXPECT_FALSE(r.Contains({50, 70}));
    EXPECT_FALSE(r.Contains({9.9f, 40}));
}

}  // namespace
