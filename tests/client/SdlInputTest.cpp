/*
 * Builds SDL events by hand, passes them through SdlInput into an InputState and checks the
 * touches, pointer and keys that come out. A test feeds events first and then starts a frame,
 * since the touches are read after BeginFrame. The mouse and the touch fingers draw on one set of
 * small finger ids, so several tests mix the two. Held fingers and keys carry over between the
 * steps of one test, but gtest makes a new fixture for the next, so nothing leaks across.
 */
#include "platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace client_test {
namespace {

using namespace engine;

/// A 540 x 960 window: half the logical screen, no bars, so logical = 2 x window.
class SdlInputTest : public ::testing::Test {
protected:
    static constexpr int kW = 540;
    static constexpr int kH = 960;

    // The letterbox is worked out again for each event from the same window size, so the tests
    // depend on no stored layout.
    void Feed(const SDL_Event& e) {
        input.Handle(e, state, Letterbox::Fit(kW, kH, 1080, 1920), kW, kH);
    }

    // SDL_Event is a union, so only the member that fits the type is filled: motion events have no
    // button, and the button argument is ignored for them.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                           Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, so 0.25 is a quarter of the way
    // across, not a pixel. The touch device is fixed; fingers differ by id alone.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    /// Starts a frame and returns its touches.
    std::vector<Touch> Frame() {
        state.BeginFrame();
        return state.Touches();
    }

    // Looks a touch up by id, so a test need not rely on the order of the list once ids have been
    // freed and reused. A missing id fails the test without stopping it, and the caller goes on
    // with a default Touch.
    static Touch ById(const std::vector<Touch>& touches, int id) {
        for (const Touch& t : touches) {
            if (t.fingerId == id) {
                return t;
            }
        }
        ADD_FAILURE() << "no finger " << id;
        return {};
    }

    SdlInput input;
    InputState state;
};

TEST_F(SdlInputTest, LeftMouseButtonIsFingerZeroInLogicalPixels) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    auto t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t[0].position.x, 201.0f);   // (100 + 0.5) x 2, whole pixel
    EXPECT_FLOAT_EQ(t[0].position.y, 1718.0f);  // buffer row 201 counted from the bottom
    Feed(Mouse(SDL_MOUSEMOTION, 200, 300));
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(t[0].position.x, 401.0f);
    Feed(Mouse(SDL_MOUSEBUTTONUP, 200, 300));
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    // The ended touch is reported for one frame and is then gone, while the pointer stays where
    // the button was let go.
    EXPECT_TRUE(Frame().empty());
    EXPECT_FLOAT_EQ(state.Pointer().x, 401.0f);
}

TEST_F(SdlInputTest, MovingWithoutAButtonOnlyMovesThePointer) {
    Feed(Mouse(SDL_MOUSEMOTION, 270, 480));
    EXPECT_TRUE(Frame().empty());
    EXPECT_FLOAT_EQ(state.Pointer().x, 541.0f);
    // Row (480 + 0.5) x 2 = 961 from the top is 1919 - 961 = 958 from the bottom.
    EXPECT_FLOAT_EQ(state.Pointer().y, 958.0f);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreNotCountedTwice) {
    Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // The same point as the finger at (0.5, 0.5), marked with the id SDL gives to mouse events it
    // makes from touches. Counting it would give a second touch.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    const auto t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 0);
}

TEST_F(SdlInputTest, TouchFingersTakeTheLowestFreeIds) {
    Feed(Finger(SDL_FINGERDOWN, 900, 0.25f, 0.25f));
    Feed(Finger(SDL_FINGERDOWN, 901, 0.75f, 0.75f));
    auto t = Frame();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[1].fingerId, 1);
    // Fractions scale straight to logical pixels, without the mouse's half pixel: 0.75 x 1080 =
    // 810, and 0.75 x 1920 = 1440 from the top, which is 1919 - 1440 = 479.
    EXPECT_FLOAT_EQ(t[1].position.x, 810.0f);
    EXPECT_FLOAT_EQ(t[1].position.y, 479.0f);
    // The first finger lifts; a new one takes its id, the second keeps its own.
    Feed(Finger(SDL_FINGERUP, 900, 0.25f, 0.25f));
    // Lets the frame that reports the lifted finger pass, so that id 0 shows up as a fresh Began
    // in the next one.
    Frame();
    Feed(Finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERMOTION, 901, 0.7f, 0.7f));
    t = Frame();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(ById(t, 1).phase, TouchPhase::Moved);
    EXPECT_EQ(ById(t, 0).phase, TouchPhase::Began);
    // The mouse, pressed while fingers hold 0 and 1, becomes finger 2.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    t = Frame();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(ById(t, 2).phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, KeysMapToGameKeys) {
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_a, KeyCode::A},
        {SDLK_d, KeyCode::D},
        {SDLK_s, KeyCode::S},
        {SDLK_w, KeyCode::W},
        {SDLK_p, KeyCode::P},
        {SDLK_r, KeyCode::R},
        {SDLK_F3, KeyCode::F3},
        {SDLK_F11, KeyCode::F11},
        {SDLK_F12, KeyCode::F12},
        {SDLK_q, KeyCode::None},
    };
    // MapKey is checked directly for the whole table, including a key the game does not use, which
    // must give None. Only Space then goes through real events below.
    for (const auto& [sdl, key] : cases) {
        EXPECT_EQ(SdlInput::MapKey(sdl), key) << sdl;
    }
    Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
    state.BeginFrame();
    EXPECT_TRUE(state.KeyDown(KeyCode::Space));
    Feed(Key(SDL_KEYUP, SDLK_SPACE));
    state.BeginFrame();
    EXPECT_FALSE(state.Key(KeyCode::Space));
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfFingersAndKeys) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Feed(Key(SDL_KEYDOWN, SDLK_LEFT));
    // A frame passes with both touches and the key held, so the release acts on input the game has
    // already seen.
    Frame();
    input.ReleaseAll(state);
    EXPECT_EQ(input.HeldCount(), 0);
    const auto t = Frame();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t[1].phase, TouchPhase::Ended);
    EXPECT_FALSE(state.Key(KeyCode::LeftArrow));
    // A release that comes after the focus returns changes nothing.
    Feed(Mouse(SDL_MOUSEBUTTONUP, 100, 100));
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
}  // namespace client_test
