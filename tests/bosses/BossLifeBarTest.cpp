/*
 * Checks the timing and fill arithmetic of a two-layer life bar against a bare enemy with 100
 * life. Tests change the enemy's life, call UpdateLifeBar and step frames, then read both fills.
 * The order of refresh and damage matters, because a refresh shows only the life present at that
 * moment.
 */
#include "bosses/BossLifeBar.h"

#include "../run/ControllerTestScene.h"
#include "enemies/EnemyBase.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace dashfall {
namespace {

// The empty CustomStart adds no set-up of its own, so the life is what the fixture sets.
struct Dummy : EnemyBase {
    void CustomStart() override {}
};

class BossLifeBarTest : public testing::ControllerTestScene {
protected:
    void SetUp() override {
        ControllerTestScene::SetUp();
        scene().Build([&] {
            boss = &scene().CreateObject("boss").AddComponent<Dummy>();
            engine::GameObject& o = scene().CreateObject("bar");
            bar = &o.AddComponent<BossLifeBar>();
            bar->m_ActiveBar = &scene().CreateObject("front", &o).AddComponent<engine::Image>();
            bar->m_FeedbackBar = &scene().CreateObject("back", &o).AddComponent<engine::Image>();
            bar->m_Boss = boss;
        });
        // Life is set before the first Tick, so the bar's first frame already finds a full boss.
        boss->SetInitialLife(100.0f);
        boss->SetLife(100.0f);
        Tick();
    }
    /// The boss's way of calling: refresh first, then take the damage.
    void Hit(float damage) {
        bar->UpdateLifeBar();
        boss->SetLife(boss->Life() - damage);
    }
    Dummy* boss = nullptr;
    BossLifeBar* bar = nullptr;
};

TEST_F(BossLifeBarTest, TheFrontBarJumpsAndTheFeedbackBarHoldsThenSlidesAFifthPerSecond) {
    EXPECT_FLOAT_EQ(bar->ActiveFill(), 1.0f);
    boss->SetLife(60.0f);
    bar->UpdateLifeBar();
    EXPECT_FLOAT_EQ(bar->ActiveFill(), 0.6f) << "at once";
    TickSeconds(0.25);
    EXPECT_FLOAT_EQ(bar->FeedbackFill(), 1.0f) << "held for 0.3 s";
    TickSeconds(0.1);
    const float first = bar->FeedbackFill();
    EXPECT_LT(first, 1.0f);
    // Each frame covers delta x 5 of the remaining gap.
    Tick();
    const float second = bar->FeedbackFill();
    // With first at 0.9, for example, the gap is 0.3 and one frame takes off 0.025.
    EXPECT_NEAR(first - second, (first - 0.6f) * (5.0f / 60.0f), 1e-4f);
    TickSeconds(10.0);
    EXPECT_FLOAT_EQ(bar->FeedbackFill(), 0.6f) << "the slide ends on the front bar";
}

TEST_F(BossLifeBarTest, HitsCloserThanTheHoldKeepTheFeedbackBarStill) {
    // The five hits span 0.5 s, longer than one hold, so the bar can stay still only if each
    // refresh restarts the wait.
    for (int i = 0; i < 5; ++i) {
        Hit(10.0f);
        TickSeconds(0.1);
        EXPECT_FLOAT_EQ(bar->FeedbackFill(), 1.0f) << i;
    }
    // Refreshed before each hit: the front bar shows the life before the fifth hit.
    EXPECT_FLOAT_EQ(bar->ActiveFill(), 0.6f);
    // The loop ended 0.1 s after the last hit, so this makes 0.25 s and the next step 0.35 s, on
    // either side of the 0.3 s hold.
    TickSeconds(0.15);
    EXPECT_FLOAT_EQ(bar->FeedbackFill(), 1.0f) << "0.25 s after the fifth hit";
    TickSeconds(0.1);
    EXPECT_LT(bar->FeedbackFill(), 1.0f) << "0.3 s after the fifth hit it slides";
}

TEST_F(BossLifeBarTest, ALifeBelowZeroGivesANegativeFillThatShowsEmpty) {
    boss->SetLife(-20.0f);
    bar->UpdateLifeBar();
    // The ratio -20 / 100 is not clamped, so a reader of ActiveFill must accept values below 0.
    EXPECT_FLOAT_EQ(bar->ActiveFill(), -0.2f);
}

}  // namespace
}  // namespace dashfall
