// The two slow motions (an enemy's death, the Twin Eagle's death) and how they meet
// other writers of the one time scale: the last writer wins.

#include "ControllerTestScene.h"
#include "platform/routine/Waits.h"
#include "run/GameController.h"
#include "run/SlowMotionDeath.h"

#include <vector>

namespace dashfall {
namespace {

using engine::Time;
using testing::ControllerTestScene;

/// Another writer of the time scale: the game-over slow motion (0.2 for 0.5 s).
struct GameOverSlowMotion : engine::Component {
    bool ended = false;
    engine::Routine Run() {
        Time::SetTimeScale(0.2f);
        co_await engine::WaitForSeconds(0.5f);
        Time::SetTimeScale(1.0f);
        ended = true;
    }
};

class TimeEffectsTest : public ControllerTestScene {
protected:
    void SetUp() override {
        ControllerTestScene::SetUp();
        scene().Build([&] {
            engine::GameObject& o = scene().CreateObject("run");
            controller = &o.AddComponent<GameController>();
            slow = &o.AddComponent<SlowMotionDeath>();
            other = &o.AddComponent<GameOverSlowMotion>();
        });
        Tick();  // first frame: instances published
    }
    /// Frames until the time scale reads 1 again (at most limit).
    int FramesUntilNormal(int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            Tick();
            if (Time::TimeScale() == 1.0f) {
                return i;
            }
        }
        return -1;
    }

    GameController* controller = nullptr;
    SlowMotionDeath* slow = nullptr;
    GameOverSlowMotion* other = nullptr;
};

TEST_F(TimeEffectsTest, AnEnemyDeathSlowsTimeForATenthOfARealSecond) {
    EXPECT_EQ(SlowMotionDeath::instance, slow);
    EnemyBase::DeathFeedbackEvent.Raise();
    EXPECT_EQ(Time::TimeScale(), 0.1f) << "at once, inside the raise";
    // 0.01 s of game time at a tenth of the speed: six frames of 1/60 s.
    EXPECT_EQ(FramesUntilNormal(), 6);
}

TEST_F(TimeEffectsTest, TwoDeathsApartOnlySlowTimeUntilTheFirstEnds) {
    EnemyBase::DeathFeedbackEvent.Raise();
    Tick(3);  // 0.05 s of real time
    EnemyBase::DeathFeedbackEvent.Raise();
    Tick(2);
    EXPECT_EQ(Time::TimeScale(), 0.1f);
    Tick();
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the first routine restores 1 after 0.1 s";
    // The second routine's wait has 0.005 s of game time left, which now passes in one
    // frame; it writes 1 over whatever was written in between.
    Time::SetTimeScale(0.5f);
    Tick();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Time::SetTimeScale(0.5f);
    Tick(30);
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "nothing is left to write";
}

TEST_F(TimeEffectsTest, ADeathDuringTheGameOverSlowMotionCutsItShort) {
    other->StartCoroutine(other->Run());
    Tick(10);
    EXPECT_EQ(Time::TimeScale(), 0.2f);
    EnemyBase::DeathFeedbackEvent.Raise();
    EXPECT_EQ(Time::TimeScale(), 0.1f);
    EXPECT_EQ(FramesUntilNormal(), 6);
    EXPECT_FALSE(other->ended) << "the game-over wait still runs, now at full speed";
    // 0.5 s of game time in all: 10 frames at 0.2 and 6 at 0.1 gave 0.043 s; the other
    // 0.457 s take 28 frames at full speed.
    const int rest = [&] {
        for (int i = 1; i < 100; ++i) {
            Tick();
            if (other->ended) {
                return i;
            }
        }
        return -1;
    }();
    EXPECT_EQ(rest, 28);
}

TEST_F(TimeEffectsTest, TheLongSlowMotionHoldsThePlayerForOneGameSecond) {
    Player player;  // only its movement lock is touched
    player.SetCanMove(true);
    Player::instance = &player;
    slow->SlowMotion();
    EXPECT_EQ(Time::TimeScale(), 0.2f);
    EXPECT_FALSE(player.CanMove());
    TickSeconds(4.9);
    EXPECT_EQ(Time::TimeScale(), 0.2f);
    EXPECT_FALSE(player.CanMove());
    TickSeconds(0.15);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "1 s of game time is 5 s of real time";
    EXPECT_TRUE(player.CanMove());
    Player::instance = nullptr;
}

TEST_F(TimeEffectsTest, AMachineThatDiesDuringTheLongSlowMotionStaysStillAfterIt) {
    Player player;
    player.SetCanMove(true);
    Player::instance = &player;
    slow->SlowMotion();
    TickSeconds(2.0);
    Player::IsDead = true;
    TickSeconds(3.2);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(player.CanMove()) << "a dead machine is not let loose again";
    Player::IsDead = false;
    Player::instance = nullptr;
}

TEST_F(TimeEffectsTest, TheLongSlowMotionWithoutAPlayerStillSlowsTime) {
    slow->SlowMotion();
    EXPECT_EQ(Time::TimeScale(), 0.2f);
    TickSeconds(5.05);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(TimeEffectsTest, AnEnemyDeathInsideTheLongSlowMotionRestoresFullSpeed) {
    slow->SlowMotion();
    Tick(60);
    EnemyBase::DeathFeedbackEvent.Raise();
    EXPECT_EQ(Time::TimeScale(), 0.1f);
    EXPECT_EQ(FramesUntilNormal(), 6);
    // The long one's game second now runs out faster: 60 frames at 0.2 and 6 at 0.1
    // gave 0.21 s; another writer sets 0.7, at which the other 0.79 s take 68 frames;
    // then the long one writes 1 again.
    Time::SetTimeScale(0.7f);
    Tick(66);
    EXPECT_EQ(Time::TimeScale(), 0.7f);
    Tick(3);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(TimeEffectsTest, TheLongSlowMotionOverridesAShortOneThatThenEndsIt) {
    EnemyBase::DeathFeedbackEvent.Raise();
    Tick(2);
    slow->SlowMotion();
    EXPECT_EQ(Time::TimeScale(), 0.2f) << "last writer";
    // The short one still waits its 0.01 s (0.0067 s left): at 0.2 that is two frames.
    Tick();
    EXPECT_EQ(Time::TimeScale(), 0.2f);
    Tick();
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the short one wrote 1 over the long one";
}

}  // namespace
}  // namespace dashfall
