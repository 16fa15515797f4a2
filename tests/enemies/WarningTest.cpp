/*
 * Checks a warning sign that stays hidden until it is activated, sounds its alarm at set times,
 * then hides itself. The helper activates the sign, steps the game at 60 frames a second and notes
 * when the alarm starts and when the sign disappears. Other tests cover the saved sound setting
 * and the shared pointer through which the sign can be reached.
 */
#include "enemies/Warning.h"

#include "HazardTestScene.h"
#include "platform/animation/Animator.h"

#include <cstdlib>
#include <vector>

namespace dashfall {
namespace {

using testing::HazardTestScene;

class WarningTest : public HazardTestScene {
protected:
    void SetUp() override {
        HazardTestScene::SetUp();
        data.warning.showSeconds = 2.0f;
        data.warning.alarmTimes = {0.0f, 0.5f, 1.5f};
    }
    /// Shows the sign and watches it for `frames` frames: the frames at which the alarm
    /// started, and the first frame it was hidden again (0 if it stayed up).
    struct Showing {
        std::vector<int> alarms;
        // Frames are counted from 1, so 0 is free to mean that the sign never hid.
        int hiddenAt = 0;
    };
    Showing Show(Warning& sign, int frames) {
        Showing seen;
        sign.gameObject().SetActive(true);
        for (int i = 1; i <= frames; ++i) {
            Tick();
            if (sign.m_Audio->IsPlaying()) {
                seen.alarms.push_back(i);
                sign.m_Audio->Stop();  // so the next start shows
            }
            // Keeps the first hidden frame; the later ones would overwrite it.
            if (seen.hiddenAt == 0 && !sign.gameObject().ActiveSelf()) {
                seen.hiddenAt = i;
            }
        }
        return seen;
    }
};

TEST_F(WarningTest, TheSignPublishesItselfAndWaitsHidden) {
    Warning& sign = BuildWarningSign(scene(), data.warning);
    EXPECT_EQ(Warning::instance, &sign);
    EXPECT_FALSE(sign.gameObject().ActiveSelf());
    EXPECT_EQ(sign.m_Animator, sign.gameObject().GetComponent<engine::Animator>());
    ASSERT_NE(sign.m_Audio, nullptr);
    ASSERT_NE(sign.m_Audio->Clip(), nullptr);
    EXPECT_EQ(sign.m_Audio->Clip()->Name(), engine::ClipNames::kWarningSiren);
    // 300 frames are 5 s, past the last alarm time and the 2 s showing.
    Tick(300);
    EXPECT_FALSE(sign.m_Audio->IsPlaying()) << "no alarm until a boss wave shows it";
}

TEST_F(WarningTest, EachShowingSoundsTheAlarmOnCueAndHidesItself) {
    Warning& sign = BuildWarningSign(scene(), data.warning);
    // The second round shows that activating the sign again restarts its times from zero. 200
    // frames let the first showing end, so the sign is hidden when the second begins.
    for (int showing = 0; showing < 2; ++showing) {
        const Showing seen = Show(sign, 200);
        // The alarm due at 0 s is seen on frame 1, after the first step; the others are 0.5 x 60
        // and 1.5 x 60.
        const std::vector<int> cues = {1, 30, 90};  // 0, 0.5 and 1.5 s into the showing
        ASSERT_EQ(seen.alarms.size(), cues.size()) << "showing " << showing;
        for (std::size_t i = 0; i < cues.size(); ++i) {
            EXPECT_LE(std::abs(seen.alarms[i] - cues[i]), 1) << "alarm " << i;
        }
        EXPECT_GE(seen.hiddenAt, 120) << "up for its 2 s";
        EXPECT_LE(seen.hiddenAt, 121);
    }
}

TEST_F(WarningTest, WithSoundOffTheSignShowsInSilence) {
    store.SetInt("Sound", 0);
    Warning& sign = BuildWarningSign(scene(), data.warning);
    const Showing seen = Show(sign, 200);
    EXPECT_TRUE(seen.alarms.empty());
    EXPECT_GE(seen.hiddenAt, 120);
}

TEST_F(WarningTest, PlayAlarmFollowsTheSoundSetting) {
    struct Case {
        int sound;  // the saved "Sound"
        bool plays;
    };
    // Any value but 0 counts as on, hence the case with 2.
    const std::vector<Case> cases = {{1, true}, {0, false}, {2, true}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        store.SetInt("Sound", c.sound);
        Warning& sign = BuildWarningSign(scene(), data.warning);
        sign.gameObject().SetActive(true);
        // The first alarm is due at 0 s, so activation may already have started the sound;
        // stopping it makes the result depend on PlayAlarm alone.
        sign.m_Audio->Stop();
        sign.PlayAlarm();
        EXPECT_EQ(sign.m_Audio->IsPlaying(), c.plays) << c.sound;
    }
    // A sign without a source does nothing.
    Warning bare;
    bare.PlayAlarm();
}

TEST_F(WarningTest, ALaterSignTakesOverAndADestroyedOneLetsGo) {
    Warning& first = BuildWarningSign(scene(), data.warning);
    EXPECT_EQ(Warning::instance, &first);
    scene().Destroy(first.gameObject());
    // A step is needed for the destruction to take effect and clear the pointer.
    Tick();
    EXPECT_EQ(Warning::instance, nullptr);
    Warning& second = BuildWarningSign(scene(), data.warning);
    EXPECT_EQ(Warning::instance, &second);
}

}  // namespace
}  // namespace dashfall
