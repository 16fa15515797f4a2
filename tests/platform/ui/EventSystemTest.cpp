/*
 * Drives the interface's event handling from raw finger events and named button presses, inside a
 * real engine with one scene. The fixture builds an event system, a canvas and a button; its
 * helpers put a finger event into the raw input and then run one frame, in which the event system
 * finds the topmost target and notifies it. Listeners count clicks, presses and releases, and the
 * tests compare those counts after each gesture. Input only takes effect on a tick, so tests that
 * call InputRaw() directly must tick themselves.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The screen is 1080 x 1920 with y running upwards, so its centre is (540, 960). The button covers
// x 440 to 640 and y 910 to 1010, which puts y 1500 well above it.
constexpr Vector2 kInside{540, 960};    // the middle of the "Play" button
constexpr Vector2 kOutside{540, 1500};  // empty screen

struct Counts {
    int clicks = 0;
    int downs = 0;
    int ups = 0;
};

// A scene with an event system (first), a canvas and a 200 x 100 "Play" button in the
// middle of the screen.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetSceneList({SceneEntry{"test", nullptr}});
        engine.LoadFirstScene(0);
        Scene& scene = *engine.ActiveScene();
        // The scene owns the objects; the fixture's pointers are only borrowed and hold while the
        // scene keeps them.
        events = &scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        play = &MakeButton("Play", canvas, {0, 0}, {200, 100}, playCounts);
        Tick();
    }

    // Makes a button that counts its own events. The position is an offset from the parent's
    // centre, so {0, 400} under the canvas is at y 1360 on the screen. The listeners keep a
    // reference to counts, so it must live for as long as the button can raise events. The name
    // matters too: PressButton finds buttons by it.
    Button& MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                       Counts& counts) {
        GameObject& go = engine.ActiveScene()->CreateObject(name, parent);
        go.AddComponent<UIRect>().Place(AnchorPreset::Center, pos, size);
        go.AddComponent<Image>();
        Button& b = go.AddComponent<Button>();
        b.onClick.AddListener([&counts] { ++counts.clicks; });
        b.onPointerDown.AddListener([&counts] { ++counts.downs; });
        b.onPointerUp.AddListener([&counts] { ++counts.ups; });
        return b;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kFrame);
        }
    }
    void Down(Vector2 at, int finger = 0) {
        engine.InputRaw().FingerDown(finger, at);
        Tick();
    }
    void MoveTo(Vector2 at, int finger = 0) {
        engine.InputRaw().FingerMove(finger, at);
        Tick();
    }
    void Up(Vector2 at, int finger = 0) {
        engine.InputRaw().FingerUp(finger, at);
        Tick();
    }
    // Takes two frames, one for the press and one for the release, so both are seen as separate
    // steps.
    void Tap(Vector2 at) {
        Down(at);
        Up(at);
    }

    Engine engine;
    EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    Button* play = nullptr;
    Counts playCounts;
};

TEST_F(EventSystemTest, TouchThatBeginsAndEndsInsideClicksOnce) {
    Down(kInside);
    // Held means that the finger which began on the button is still down; pressed also needs that
    // finger to be over it. The two agree here and part once the finger slides off.
    EXPECT_TRUE(play->IsHeld());
    EXPECT_TRUE(play->IsPressed());
    EXPECT_EQ(playCounts.clicks, 0);
    EXPECT_EQ(playCounts.downs, 1);
    Up(kInside);
    EXPECT_EQ(playCounts.clicks, 1);
    EXPECT_EQ(playCounts.ups, 1);
    EXPECT_TRUE(play->WasClickedThisFrame());
    EXPECT_FALSE(play->IsHeld());
    // The clicked flag lasts for the one frame that handled the release, while the click count
    // stays.
    Tick();
    EXPECT_FALSE(play->WasClickedThisFrame());
    EXPECT_EQ(playCounts.clicks, 1);
}

TEST_F(EventSystemTest, WhereTheTouchBeginsAndEndsDecides) {
    struct Case {
        Vector2 began;
        Vector2 ended;
        int clicks;
        int downs;
    };
    // The button holds its lower edges but not its upper ones: x runs from 440 up to but not
    // including 640, and y from 910 up to but not including 1010. So (639, 1009) is inside and
    // (640, 960) is outside. A touch that begins outside never presses, even if it ends inside.
    const Case cases[] =
        {
            {kInside, kInside, 1, 1},        {kInside, kOutside, 0, 1},
            {kOutside, kInside, 0, 0},       {kOutside, kOutside, 0, 0},
            {{440, 910}, {639, 1009}, 1, 1},  // the corners still belong to it
            {{640, 960}, {540, 960}, 0, 0},   // the right edge does not
        };
    for (const Case& c : cases) {
        playCounts = Counts{};
        Down(c.began);
        // A touch that stays in place sends no move, so the plain tap is tested without one.
        if (c.ended != c.began) {
            MoveTo(c.ended);
        }
        Up(c.ended);
        EXPECT_EQ(playCounts.clicks, c.clicks) << c.began.x << "," << c.began.y;
        EXPECT_EQ(playCounts.downs, c.downs);
        EXPECT_EQ(playCounts.ups, c.downs);  // every press is released
    }
}

TEST_F(EventSystemTest, SlidingOffReleasesThePressedLookAndBackOnStillClicks) {
    Down(kInside);
    MoveTo(kOutside);
    EXPECT_TRUE(play->IsHeld());
    EXPECT_FALSE(play->IsPressed());
    // Only the place of release counts, not the path: the earlier trip outside does not cancel the
    // click.
    MoveTo(kInside);
    EXPECT_TRUE(play->IsPressed());
    Up(kInside);
    EXPECT_EQ(playCounts.clicks, 1);
}

TEST_F(EventSystemTest, NoInputWhenTheButtonCannotTakeIt) {
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> undo;
    };
    // Each case pairs a way of blocking the button with its reversal, because the cases share one
    // scene and a block left in place would spoil the next. The group is switched off and not
    // removed, so the last case runs with a disabled group still on the canvas.
    const Case cases[] = {
        {"not interactable", [this] { play->interactable = false; },
         [this] { play->interactable = true; }},
        {"object inactive", [this] { play->gameObject().SetActive(false); },
         [this] { play->gameObject().SetActive(true); }},
        {"canvas inactive", [this] { canvas->SetActive(false); },
         [this] { canvas->SetActive(true); }},
        {"group not interactable",
         [this] { canvas->AddComponent<CanvasGroup>().interactable = false; },
         [this] { canvas->GetComponent<CanvasGroup>()->SetEnabled(false); }},
        {"button disabled", [this] { play->SetEnabled(false); },
         [this] { play->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        playCounts = Counts{};
        c.set();
        Tap(kInside);
        // A press by name must respect the same blocks as a finger.
        engine.InputRaw().PressButton("Play");
        Tick();
        EXPECT_EQ(playCounts.clicks, 0) << c.what;
        EXPECT_EQ(playCounts.downs, 0) << c.what;
        EXPECT_FALSE(play->IsHeld()) << c.what;
        c.undo();
        Tap(kInside);
        // Exactly one click also shows that the named press refused above was not kept and
        // delivered once the button became usable again.
        EXPECT_EQ(playCounts.clicks, 1) << c.what << " undone";
    }
}

TEST_F(EventSystemTest, TopmostGraphicTakesTheTouch) {
    Counts under, over;
    // Both new buttons cover the same area as "Play", so drawing order alone decides who gets the
    // tap.
    MakeButton("Under", canvas, {0, 0}, {200, 100}, under);
    MakeButton("Over", canvas, {0, 0}, {200, 100}, over);
    Tap(kInside);
    EXPECT_EQ(over.clicks, 1);  // the later sibling draws on top
    EXPECT_EQ(under.clicks, 0);
    EXPECT_EQ(playCounts.clicks, 0);

    // A canvas with a higher sorting order covers this one wherever it was made.
    GameObject& popup = engine.ActiveScene()->CreateObject("Popup");
    Canvas& popupCanvas = popup.AddComponent<Canvas>();
    // Below the first canvas, so the popup gets nothing although it was made later; raising the
    // order to 5 takes effect by the next tap.
    popupCanvas.sortingOrder = -1;
    Counts confirm;
    MakeButton("Confirm", &popup, {0, 0}, {200, 100}, confirm);
    Tap(kInside);
    EXPECT_EQ(over.clicks, 2);
    popupCanvas.sortingOrder = 5;
    Tap(kInside);
    EXPECT_EQ(confirm.clicks, 1);
    EXPECT_EQ(over.clicks, 2);
}

TEST_F(EventSystemTest, CanvasesStackByCreationOrderWhenTheyWake) {
    Scene& scene = *engine.ActiveScene();
    // Made first but woken last: it still draws under the one made after it.
    GameObject& early = scene.CreateObject("Early");
    // Inactive before the canvas is added, so that canvas wakes only at SetActive(true), after the
    // later one. If canvases stacked by waking order, "Early" would then come out on top.
    early.SetActive(false);
    early.AddComponent<Canvas>();
    Counts earlyCounts, lateCounts, nestedCounts;
    MakeButton("EarlyButton", &early, {0, 0}, {200, 100}, earlyCounts);
    GameObject& late = scene.CreateObject("Late");
    late.AddComponent<Canvas>();
    MakeButton("LateButton", &late, {0, 0}, {200, 100}, lateCounts);
    early.SetActive(true);
    Tap(kInside);
    EXPECT_EQ(lateCounts.clicks, 1);
    EXPECT_EQ(earlyCounts.clicks, 0);

    // A canvas moved under another draws in its parent's place, not as a root.
    GameObject& nested = scene.CreateObject("Nested");
    // As a root canvas, order 9 beats the others, which the next tap confirms.
    nested.AddComponent<Canvas>().sortingOrder = 9;
    MakeButton("NestedButton", &nested, {0, 0}, {200, 100}, nestedCounts);
    Tap(kInside);
    EXPECT_EQ(nestedCounts.clicks, 1);
    // Once it has a parent, its own order 9 no longer lifts it above other roots. It draws within
    // "Early", which lies under "Late", so the tap goes to "Late".
    nested.SetParent(&early);
    Tap(kInside);
    EXPECT_EQ(lateCounts.clicks, 2);

    // A destroyed canvas takes no more touches.
    scene.Destroy(late);
    Tick();
    Tap(kInside);
    EXPECT_EQ(lateCounts.clicks, 2);
    // With "Late" gone, "Early" is on top, and the nested canvas, being its later child, covers
    // EarlyButton.
    EXPECT_EQ(nestedCounts.clicks, 2);
}

TEST_F(EventSystemTest, OverlayBlocksUnlessItLetsTouchesThrough) {
    // Made after "Play" under the same canvas, so it lies above it; stretching with zero offsets
    // makes it cover the whole parent.
    GameObject& overlay = engine.ActiveScene()->CreateObject("Overlay", canvas);
    overlay.AddComponent<UIRect>().Place(AnchorPreset::Stretch, {0, 0}, {0, 0});
    overlay.AddComponent<Image>().color = Color::Clear();  // invisible still blocks
    Tap(kInside);
    EXPECT_EQ(playCounts.clicks, 0);

    overlay.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Tap(kInside);
    EXPECT_EQ(playCounts.clicks, 1);

    // The two switches change places: the group blocks again but the image is no longer a target.
    // Either one alone is enough to let the touch through.
    overlay.GetComponent<Image>()->raycastTarget = false;
    overlay.GetComponent<CanvasGroup>()->blocksRaycasts = true;
    Tap(kInside);
    EXPECT_EQ(playCounts.clicks, 2);
}

// Hit tests find canvases, layout rects and groups by their role, not by a type test:
// on any mix of interface parts, the role finds exactly what GetComponent finds.
TEST_F(EventSystemTest, InterfacePartsAreFoundByRoleAsByType) {
    using Adder = std::function<void(GameObject&)>;
    const std::vector<std::pair<std::string, Adder>> parts{
        {"Image", [](GameObject& o) { o.AddComponent<Image>(); }},
        {"Text", [](GameObject& o) { o.AddComponent<Text>(); }},
        {"Button", [](GameObject& o) { o.AddComponent<Button>(); }},
        {"Slider", [](GameObject& o) { o.AddComponent<Slider>(); }},
        {"Toggle", [](GameObject& o) { o.AddComponent<Toggle>(); }},
        {"Plain", [](GameObject& o) { o.AddComponent<Component>(); }},
        {"UIRect", [](GameObject& o) { o.AddComponent<UIRect>(); }},
        {"CanvasGroup", [](GameObject& o) { o.AddComponent<CanvasGroup>(); }},
        {"Canvas", [](GameObject& o) { o.AddComponent<Canvas>(); }},
    };
    // Compares addresses, so with two alike both lookups must choose the same one, and with none
    // both must give null.
    auto check = [](const GameObject& o, const std::string& what) {
        EXPECT_EQ(o.GetComponentOfRole<Canvas>(Component::Role::Canvas), o.GetComponent<Canvas>())
            << what;
        EXPECT_EQ(o.GetComponentOfRole<UIRect>(Component::Role::Layout), o.GetComponent<UIRect>())
            << what;
        EXPECT_EQ(o.GetComponentOfRole<CanvasGroup>(Component::Role::Group),
                  o.GetComponent<CanvasGroup>())
            << what;
    };
    for (std::size_t first = 0; first < parts.size(); ++first) {
        // Each part alone, then with every part after it, then the same again: the first
        // of two alike is found, and after it is removed the second.
        GameObject& o = engine.ActiveScene()->CreateObject("Part " + parts[first].first, canvas);
        parts[first].second(o);
        check(o, parts[first].first + " alone");
        for (std::size_t k = first + 1; k < parts.size(); ++k) {
            parts[k].second(o);
        }
        // Starts again from the first part, so the object also gets parts that come earlier in the
        // list, and at least two of the kind it began with.
        for (const auto& [name, add] : parts) {
            add(o);
        }
        check(o, parts[first].first + " with the rest");
        o.RemoveComponent(*o.Components().front());
        check(o, parts[first].first + " removed");
        for (const auto& c : o.Components()) {
            // A removed component can still be listed, marked as destroyed, so it has to be passed
            // over to reach a live one.
            if (!c->IsDestroyed() && c->role() != Component::Role::Plain) {
                o.RemoveComponent(*c);
                check(o, parts[first].first + " less one with a role");
                // Stops right after the removal, because the list being walked may have changed.
                break;
            }
        }
    }
}

TEST_F(EventSystemTest, LabelOnAButtonPassesTheTouchToIt) {
    GameObject& label = engine.ActiveScene()->CreateObject("Label", &play->gameObject());
    label.AddComponent<UIRect>().Place(AnchorPreset::Stretch, {0, 0}, {0, 0});
    // The label lies over the button and is made a target on purpose, so the touch hits the text
    // first and has to be handed up to the button that is its parent.
    label.AddComponent<Text>().raycastTarget = true;
    Tap(kInside);
    EXPECT_EQ(playCounts.clicks, 1);
}

TEST_F(EventSystemTest, NamedPressTapsTheFirstButtonThatCanTakeIt) {
    Counts first, second;
    // Two buttons share the name. The first made is preferred for as long as it can take a press.
    Button& a = MakeButton("Retry", canvas, {0, 300}, {100, 100}, first);
    MakeButton("Retry", canvas, {0, -300}, {100, 100}, second);

    engine.InputRaw().PressButton("Retry");
    Tick();
    EXPECT_EQ(first.clicks, 1);
    EXPECT_EQ(first.downs, 1);
    EXPECT_EQ(first.ups, 1);
    EXPECT_EQ(second.clicks, 0);
    EXPECT_TRUE(engine.InputRaw().ButtonPresses().empty());  // taken

    a.gameObject().SetActive(false);
    engine.InputRaw().PressButton("Retry");
    Tick();
    EXPECT_EQ(second.clicks, 1);

    a.gameObject().SetActive(true);
    // A button that is visible but not interactable is passed over as well; it does not swallow
    // the press meant for the next one of that name.
    a.interactable = false;
    engine.InputRaw().PressButton("Retry");
    Tick();
    EXPECT_EQ(second.clicks, 2);
    EXPECT_EQ(first.clicks, 1);
}

TEST_F(EventSystemTest, NamedPressNobodyTakesStaysForTheImmediateGui) {
    // Queued ahead of "Play" on purpose: a press that no button matches must not hold up those
    // behind it, and only the taken one leaves the list.
    engine.InputRaw().PressButton("Back");
    engine.InputRaw().PressButton("Play");
    Tick();
    EXPECT_EQ(playCounts.clicks, 1);
    ASSERT_EQ(engine.InputRaw().ButtonPresses().size(), 1u);
    EXPECT_EQ(engine.InputRaw().ButtonPresses()[0], "Back");
}

TEST_F(EventSystemTest, PointerOverTheInterfaceByFinger) {
    GameObject& hud = engine.ActiveScene()->CreateObject("Score", canvas);
    // Covers y 1720 to 1920, so finger 2 at y 1850 is on it and still counts as over nothing, text
    // not being a target by default.
    hud.AddComponent<UIRect>().Place(AnchorPreset::Top, {0, 0}, {1080, 200});
    hud.AddComponent<Text>();  // labels are not targets
    GameObject& locked = engine.ActiveScene()->CreateObject("Locked", canvas);
    locked.AddComponent<UIRect>().Place(AnchorPreset::Bottom, {0, 0}, {1080, 200});
    locked.AddComponent<Image>();
    // Covers y 0 to 200, under finger 3. A group that is not interactable stops clicks but not the
    // hit test, so the pointer is still over the interface.
    locked.AddComponent<CanvasGroup>().interactable = false;  // still there to touch

    engine.InputRaw().FingerDown(0, kInside);
    engine.InputRaw().FingerDown(1, kOutside);
    engine.InputRaw().FingerDown(2, {540, 1850});
    engine.InputRaw().FingerDown(3, {540, 100});
    Tick();
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    EXPECT_FALSE(events->IsPointerOverGameObject(2));
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    EXPECT_FALSE(events->IsPointerOverGameObject(9));  // no such finger

    play->gameObject().SetActive(false);
    // No frame runs in between, so the answer must follow the present state of the objects and not
    // a result kept from the last tick.
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    EXPECT_EQ(EventSystem::Current(), events);
}

TEST_F(EventSystemTest, HidingAHeldButtonReleasesItWithoutAClick) {
    Down(kInside);
    ASSERT_TRUE(play->IsHeld());
    play->gameObject().SetActive(false);
    // The release happens within SetActive itself, before any tick.
    EXPECT_FALSE(play->IsHeld());
    play->gameObject().SetActive(true);
    // The button is back under the finger, but the press ended when it was hidden and is not taken
    // up again. So lifting the finger gives neither a click nor a release event.
    Up(kInside);
    EXPECT_EQ(playCounts.clicks, 0);
    EXPECT_EQ(playCounts.ups, 0);
}

TEST_F(EventSystemTest, HoldOnOneButtonWhileAnotherFingerTapsAnother) {
    Counts buy;
    Button& hold = MakeButton("Buy", canvas, {0, 400}, {200, 100}, buy);
    Down({540, 1360}, 0);
    EXPECT_TRUE(hold.IsHeld());
    // Thirty frames are half a second, to show that a hold does not run out by itself.
    Tick(30);
    EXPECT_TRUE(hold.IsHeld());
    engine.InputRaw().FingerDown(1, kInside);
    Tick();
    engine.InputRaw().FingerUp(1, kInside);
    Tick();
    EXPECT_EQ(playCounts.clicks, 1);
    // Each finger has its own press: finger 1 lifting from "Play" must not release what finger 0
    // holds.
    EXPECT_TRUE(hold.IsHeld());
    Up({540, 1360}, 0);
    EXPECT_FALSE(hold.IsHeld());
    EXPECT_EQ(buy.downs, 1);
    EXPECT_EQ(buy.ups, 1);
}

TEST_F(EventSystemTest, ClickListenerMayHideItsOwnPanel) {
    // Added after the counting listener. It hides the canvas while the click is still being
    // handled, so the event system must cope with its target going inactive in the middle of the
    // call.
    play->onClick.AddListener([this] { canvas->SetActive(false); });
    Tap(kInside);
    EXPECT_EQ(playCounts.clicks, 1);
    EXPECT_FALSE(canvas->ActiveSelf());
    // Has no check of its own; the frames after the hiding only need to run through.
    Tick(2);
}

TEST_F(EventSystemTest, ToggleFlipsOnClick) {
    GameObject& go = engine.ActiveScene()->CreateObject("Music", canvas);
    go.AddComponent<UIRect>().Place(AnchorPreset::Center, {0, 400}, {100, 100});
    go.AddComponent<Image>();
    GameObject& check = engine.ActiveScene()->CreateObject("Check", &go);
    check.AddComponent<UIRect>();
    Image& mark = check.AddComponent<Image>();
    Toggle& toggle = go.AddComponent<Toggle>();
    // The toggle enables and disables this image to match its state, which the check on the mark
    // reads below.
    toggle.graphic = &mark;
    int changes = 0;
    // Starts as true so that the false checked below can only come from the listener.
    bool last = true;
    toggle.onValueChanged.AddListener([&](bool on) {
        ++changes;
        last = on;
    });
    Tap({540, 1360});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(last);
    EXPECT_FALSE(mark.IsEnabled());
    // Presses by name reach a toggle through its object's name, just as they reach a button.
    engine.InputRaw().PressButton("Music");
    Tick();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(changes, 2);
    // Changes the state without calling the listeners, so the count stays at 2.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes, 2);
}

TEST_F(EventSystemTest, SliderFollowsTheFinger) {
    GameObject& go = engine.ActiveScene()->CreateObject("Volume", canvas);
    go.AddComponent<UIRect>().Place(AnchorPreset::Center, {0, 400}, {400, 50});  // x 340..740
    go.AddComponent<Image>();
    Slider& slider = go.AddComponent<Slider>();
    slider.maxValue = 10.0f;
    slider.wholeNumbers = true;
    // Pressing alone already sets the value: (440 - 340) / 400 is 0.25, which is 2.5 on a scale of
    // 0 to 10.
    Down({440, 1360});
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);  // 2.5 rounds up
    MoveTo({640, 1360});
    // (640 - 340) / 400 is 0.75, or 7.5, which rounds to 8. Together with 2.5 giving 3 this fixes
    // halves as rounding up; rounding to even would have given 2 there.
    EXPECT_FLOAT_EQ(slider.Value(), 8.0f);
    // Far past the right end and off the screen: the slider goes on following the finger that
    // pressed it, and the value stops at the maximum.
    MoveTo({2000, 1360});
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
    Up({2000, 1360});
}

}  // namespace
