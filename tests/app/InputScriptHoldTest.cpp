/*
 * Drives held-button input through its two entrances, the JSON-lines script parser and the live
 * InputFeed, and checks that a hold stays distinct from a tap in both. A script event is parsed,
 * formatted and parsed again, while a fed one passes through the input state to its observer.
 */
#include "app/lib/InputScript.h"

#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dashfall {
namespace {

TEST(InputScriptHoldTest, AButtonLineWithAPhaseIsAHoldAndWithoutOneATap) {
    const auto events =
        ParseInputScript("in.jsonl",
                         "{\"frame\":9,\"button\":\"BuyButton:Damage\",\"phase\":\"ended\"}\n"
                         "{\"frame\":3,\"button\":\"BuyButton:Damage\",\"phase\":\"began\"}\n"
                         "{\"frame\":4,\"button\":\"Tab:Spark\"}\n");
    // The lines are given for frames 9, 3 and 4 but come back in frame order, so events[0] is the
    // began line and events[2] the ended one.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::ButtonHold);
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Button);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::ButtonHold);
    EXPECT_FALSE(events[2].down);
    EXPECT_EQ(events[2].button, "BuyButton:Damage");
    // Written back, a hold reads the same.
    const InputEvent again = ParseInputScript("x", FormatInputEvent(events[0]))[0];
    EXPECT_EQ(again.kind, InputEvent::Kind::ButtonHold);
    EXPECT_TRUE(again.down);
    EXPECT_EQ(again.button, "BuyButton:Damage");
}

TEST(InputScriptHoldTest, AHoldPhaseOtherThanBeganOrEndedIsRefusedWithItsLine) {
    try {
        ParseInputScript("in.jsonl", "\n{\"frame\":1,\"button\":\"A\",\"phase\":\"moved\"}");
        // Without this, a parser that accepted the phase would throw nothing and the test would
        // pass.
        ADD_FAILURE() << "accepted a moved hold";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("in.jsonl:2:"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"phase\""), std::string::npos) << e.what();
    }
}

TEST(InputScriptHoldTest, AFedHoldReachesTheInputStateAndIsRecordedAsAHold) {
    engine::InputState state;
    std::vector<engine::RawInputEvent> seen;
    state.observer = [&seen](const engine::RawInputEvent& e) { seen.push_back(e); };
    {
        InputFeed feed(state);
        // Set again once the feed exists, so this recorder holds the slot when HoldButton runs.
        state.observer = [&seen](const engine::RawInputEvent& e) { seen.push_back(e); };
        feed.HoldButton("UnlockButton:Spark", true);
        state.BeginFrame();
        ASSERT_EQ(state.ButtonHolds().size(), 1u);
        EXPECT_EQ(state.ButtonHolds()[0].name, "UnlockButton:Spark");
        EXPECT_TRUE(state.ButtonHolds()[0].down);
        EXPECT_TRUE(state.ButtonPresses().empty()) << "a hold is not a tap";
    }
    // Counted after the feed is destroyed, so an extra event sent on its way out would fail too.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, engine::RawInputEvent::Kind::ButtonHold);
}

}  // namespace
}  // namespace dashfall
