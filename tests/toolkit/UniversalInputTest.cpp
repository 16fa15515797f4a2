/*
 * Checks the helper that answers questions about a touch by its index: just pressed, just
 * released, held, and where. Each test queues finger events on the engine's raw input, ticks once
 * so that they become the current frame's touches, and then asks. The helper is called statically,
 * so it needs the engine that the fixture creates and gives an empty scene.
 */
#include "toolkit/UniversalInput.h"

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using engine::Vector3;
using Talbrook::Utils::UniversalInput;

namespace {

class UniversalInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::SetSceneList({engine::SceneEntry{"test", nullptr}});
        m_Engine = std::make_unique<engine::Engine>();
        m_Engine->LoadFirstScene(0);
    }
    engine::InputState& input() { return m_Engine->InputRaw(); }
    void Tick() { m_Engine->Tick(1.0 / 60.0); }

    std::unique_ptr<engine::Engine> m_Engine;
};

}  // namespace

TEST_F(UniversalInputTest, AnswersByPhaseOverALifeOfATouch) {
    // The rows form one continuous touch on one engine, each starting from the state the row
    // before left behind, so they cannot be reordered or run alone.
    struct Step {
        const char* what;
        std::function<void(engine::InputState&)> feed;
        bool down;
        bool up;
        bool held;
        Vector3 position;
    };
    const Step steps[] = {
        {"no touch", [](engine::InputState&) {}, false, false, false, {}},
        {"began",
         [](engine::InputState& in) {
             in.FingerDown(0, {100.0f, 200.0f});
         },
         true,
         false,
         true,
         {100.0f, 200.0f, 0.0f}},
        {"stationary", [](engine::InputState&) {}, false, false, true, {100.0f, 200.0f, 0.0f}},
        {"moved",
         [](engine::InputState& in) {
             in.FingerMove(0, {150.0f, 260.0f});
         },
         false,
         false,
         true,
         {150.0f, 260.0f, 0.0f}},
        {"ended",
         [](engine::InputState& in) {
             in.FingerUp(0, {155.0f, 265.0f});
         },
         false,
         true,
         false,
         {155.0f, 265.0f, 0.0f}},
        {"gone", [](engine::InputState&) {}, false, false, false, {}},
    };
    for (const Step& s : steps) {
        s.feed(input());
        Tick();
        // Down holds only in the frame a touch begins and up only in the frame it ends. Held
        // covers the first of these but not the last, and the release frame still has a position.
        EXPECT_EQ(UniversalInput::GetInputDown(0), s.down) << s.what;
        EXPECT_EQ(UniversalInput::GetInputUp(0), s.up) << s.what;
        EXPECT_EQ(UniversalInput::GetInput(0), s.held) << s.what;
        // The stationary row feeds nothing and still expects (100, 200), so the last position
        // stays until a move or release changes it.
        EXPECT_EQ(UniversalInput::GetInputPosition(0), s.position) << s.what;
    }
}

TEST_F(UniversalInputTest, AnIndexBeyondTheTouchesCountsAsNoTouch) {
    input().FingerDown(0, {10.0f, 10.0f});
    Tick();
    // With one finger down only index 0 is valid: 1 is just past the end, 2 further out, and -1
    // below the range.
    for (const int index : {1, 2, -1}) {
        EXPECT_FALSE(UniversalInput::GetInputDown(index)) << index;
        EXPECT_FALSE(UniversalInput::GetInputUp(index)) << index;
        EXPECT_FALSE(UniversalInput::GetInput(index)) << index;
        EXPECT_EQ(UniversalInput::GetInputPosition(index), Vector3::Zero()) << index;
    }
    // The first finger was never lifted, so it keeps index 0 and the new one takes index 1.
    input().FingerDown(1, {30.0f, 40.0f});
    Tick();
    EXPECT_TRUE(UniversalInput::GetInputDown(1));
    EXPECT_FALSE(UniversalInput::GetInputDown(0)) << "the first finger is still, not new";
    EXPECT_EQ(UniversalInput::GetInputPosition(1), (Vector3{30.0f, 40.0f, 0.0f}));
}

TEST_F(UniversalInputTest, QuickTapStillBeginsBeforeItEnds) {
    input().FingerDown(0, {5.0f, 5.0f});
    // Press and release arrive before the same tick. The release has to wait for the next one, or
    // code that looks for a press each frame would miss a quick tap.
    input().FingerUp(0, {5.0f, 5.0f});
    Tick();
    EXPECT_TRUE(UniversalInput::GetInputDown(0));
    Tick();
    EXPECT_TRUE(UniversalInput::GetInputUp(0));
    EXPECT_FALSE(UniversalInput::GetInput(0));
}
