/*
 * Checks that the badge's sprite follows the saved expiry date of the double reward. Make builds
 * an image with the feedback component next to it, ExpireIn writes an expiry relative to the test
 * clock, and the tests then move that clock and tick frames. An active badge reads the state when
 * it is enabled and again each frame, so no event is needed.
 */
#include "screens/DoubleRewardFeedback.h"

#include "../toolkit/AdmobTestScene.h"
#include "platform/ui/Image.h"
#include "run/SavedDate.h"

namespace dashfall {
namespace {

class DoubleRewardFeedbackTest : public testing::AdmobTestScene {
protected:
    SavedDate Now() const { return SavedDate::FromTicks(clock.UtcNowTicks(), DateKind::Utc); }
    // Negative seconds save an expiry that has already passed. The saved text carries no UTC mark,
    // because the kind is dropped before writing.
    void ExpireIn(double seconds) {
        store.SetString("DOUBLE_REWARD_EXPIRATION_DATE",
                        Now().AddDays(seconds / 86400.0).WithKind(DateKind::Unspecified).ToText());
    }
    void Make(bool active = true) {
        scene().Build([&] {
            engine::GameObject& object = scene().CreateObject("DoubleReward");
            image = &object.AddComponent<engine::Image>();
            auto& feedback = object.AddComponent<DoubleRewardFeedback>();
            feedback.m_LockedSprite = "locked";
            feedback.m_UnlockedSprite = "unlocked";
            object.SetActive(active);
        });
    }
    engine::Image* image = nullptr;
};

TEST_F(DoubleRewardFeedbackTest, EnablingShowsTheStateAtOnce) {
    struct Case {
        const char* what;
        double expiresInSeconds;  // 0: no expiry saved
        const char* sprite;
    };
    for (const Case& c : {Case{"never granted", 0.0, "locked"}, Case{"active", 3600.0, "unlocked"},
                          Case{"expired", -1.0, "locked"}}) {
        // Each case restarts the fixture, so no expiry from the case before is left in the store.
        TearDown();
        SetUp();
        if (c.expiresInSeconds != 0.0) {
            ExpireIn(c.expiresInSeconds);
        }
        Make();
        EXPECT_EQ(image->sprite, c.sprite) << c.what;
    }
}

TEST_F(DoubleRewardFeedbackTest, TheExpiryShowsWithinAFrameWithoutAnyEvent) {
    ExpireIn(1.0);
    Make();
    Tick();
    EXPECT_EQ(image->sprite, "unlocked");
    clock.AdvanceSeconds(0.5);
    Tick();
    EXPECT_EQ(image->sprite, "unlocked");
    // 0.5 s and 0.6 s make 1.1 s, just past the one second granted.
    clock.AdvanceSeconds(0.6);
    Tick();
    EXPECT_EQ(image->sprite, "locked");
    ExpireIn(60.0);  // granted again
    Tick();
    EXPECT_EQ(image->sprite, "unlocked");
}

TEST_F(DoubleRewardFeedbackTest, AHiddenIndicatorCatchesUpWhenShown) {
    Make(false);
    // Built inactive, the component has not run yet, so the image still has its empty default
    // sprite.
    EXPECT_EQ(image->sprite, "");
    ExpireIn(60.0);
    image->gameObject().SetActive(true);
    EXPECT_EQ(image->sprite, "unlocked");
}

}  // namespace
}  // namespace dashfall
