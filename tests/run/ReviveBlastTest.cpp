/*
 * Checks that switching the blast object on slows the global time scale to 0.2, and that the blast
 * later switches itself off and puts the scale back to 1. The duration is counted in game time, so
 * the waits here are real seconds multiplied by the scale in force. The tests change that same
 * global scale to stand for a pause or another effect, then read both the object's state and the
 * scale.
 */
#include "run/ReviveBlast.h"

#include "platform/time/Time.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace dashfall::testing {
namespace {

class ReviveBlastTest : public AbilityTestScene {
protected:
    /// The blast object as the machine carries it: switched off until a revive.
    ReviveBlast& AddBlast(float duration) {
        ReviveBlast* blast = nullptr;
        scene().Build([&] {
            engine::GameObject& object = scene().CreateObject("ReviveBlast");
            blast = &object.AddComponent<ReviveBlast>();
            blast->m_Duration = duration;
            // Switched off inside Build, so a test's own SetActive(true) is what starts the
            // effect.
            object.SetActive(false);
        });
        return *blast;
    }
};

TEST_F(ReviveBlastTest, SlowsTheRunForItsDurationThenSwitchesItselfOff) {
    ReviveBlast& blast = AddBlast(0.4f);
    blast.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);

    // 0.4 s of game time at a fifth of the speed: 2 s of real time.
    TickSeconds(1.9);
    // 1.9 s of real time is 0.38 s of game time, just short of 0.4. The next 0.2 s brings it to
    // 0.42, past the end.
    EXPECT_TRUE(blast.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    TickSeconds(0.2);
    EXPECT_FALSE(blast.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(ReviveBlastTest, EndsAtNormalSpeedWhateverWasSetMeanwhile) {
    struct Case {
        const char* name;
        float meanwhile;
    };
    const std::vector<Case> cases = {
        {"a hit's slow motion", 0.2f},
        {"an enemy death's", 0.1f},
        {"another effect's normal speed", 1.0f},
        {"something faster", 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReviveBlast& blast = AddBlast(0.4f);
        blast.gameObject().SetActive(true);
        TickSeconds(0.5);
        engine::Time::SetTimeScale(c.meanwhile);
        // The first 0.5 s used 0.1 of the 0.4 s. The remaining 0.3 takes 3 s at the slowest scale
        // listed, 0.1, so 5 s covers the four cases.
        TickSeconds(5.0);
        EXPECT_FALSE(blast.gameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(ReviveBlastTest, APauseHoldsTheBlastUntilTheGameResumes) {
    ReviveBlast& blast = AddBlast(0.4f);
    blast.gameObject().SetActive(true);
    TickSeconds(0.5);
    engine::Time::SetTimeScale(0.0f);
    TickSeconds(10.0);
    EXPECT_TRUE(blast.gameObject().ActiveSelf()) << "no game time passes while paused";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    // 0.3 s of game time is still left, which is 1.5 s at this scale, so the 2 s that follow reach
    // the end.
    engine::Time::SetTimeScale(0.2f);
    TickSeconds(2.0);
    EXPECT_FALSE(blast.gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(ReviveBlastTest, ABlastCutShortStillGivesTheRunItsNormalSpeedBack) {
    ReviveBlast& blast = AddBlast(0.4f);
    blast.gameObject().SetActive(true);
    // 1 s at 0.2 is half the duration, so the normal speed checked below can't come from the blast
    // running out by itself.
    TickSeconds(1.0);
    blast.gameObject().SetActive(false);  // its machine or the scene went away
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(ReviveBlastTest, EveryReviveSlowsTheRunAgain) {
    ReviveBlast& blast = AddBlast(0.4f);
    // The same object is switched on three times, so the slowdown has to come from the switching
    // on and not from a one-time start. 2.5 s is 0.5 s of game time, enough to end each round.
    for (int revive = 0; revive < 3; ++revive) {
        SCOPED_TRACE(revive);
        blast.gameObject().SetActive(true);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
        TickSeconds(2.5);
        EXPECT_FALSE(blast.gameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace dashfall::testing
