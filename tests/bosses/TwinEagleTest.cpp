/*
 * Exercises the TwinEagle boss with its barrier, and separately the drone. The barrier decides
 * what the boss does: while it is alive, hits leave the boss's life alone; once it is down, hits
 * count and the boss charges the player, after which the barrier returns. Tests that need the boss
 * exposed therefore set the barrier's life to 0 and let ticks pass before they go on.
 */
#include "bosses/TwinEagle.h"

#include "BossTestScene.h"
#include "bosses/TwinEagleDrone.h"
#include "enemies/Barrier.h"
#include "enemies/HomingMissile.h"
#include "run/GameController.h"

namespace dashfall {
namespace {

using testing::BossTestScene;

class TwinEagleTest : public BossTestScene {
protected:
    TwinEagle& Boss(engine::Vector3 at = {}) {
        engine::GameObject& root = SpawnBoss("TwinEagle", at);
        TwinEagle* e = root.GetComponentInChildren<TwinEagle>();
        EXPECT_NE(e, nullptr);
        Tick();
        return *e;
    }
};

TEST_F(TwinEagleTest, BehindItsBarrierItIsImmuneAndItsOwnMissilesBreakTheBarrier) {
    // Low enough for the single missile below to break it.
    bosses.twinEagle.asset.barrierLife = 1.0f;
    bosses.twinEagle.asset.idleTime = 100.0f;  // it stays where it is
    TwinEagle& e = Boss({0.0f, 0.0f, 0.0f});
    ASSERT_NE(e.m_Barrier, nullptr);
    EXPECT_TRUE(e.m_Barrier->IsAlive());
    EXPECT_FLOAT_EQ(e.m_Barrier->Life(), 1.0f) << "its life from the boss's tuning";
    e.TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(e.Life(), e.InitialLife()) << "immune";

    // A missile homing on the machine below flies into the barrier from above.
    player->gameObject().SetPosition({0.0f, -6.0f, 0.0f});
    engine::GameObject& missile = Take("HomingMissile", {0.0f, 5.0f, 0.0f}, 180.0f);
    const int frames = TickUntil([&] { return !e.m_Barrier->IsAlive(); }, 600);
    EXPECT_GT(frames, 0) << "the barrier broke";
    EXPECT_FALSE(missile.ActiveInHierarchy()) << "the missile exploded on it";
    // The same 10 damage that was ignored above now lands, so the barrier alone makes the
    // difference.
    e.TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(e.Life(), e.InitialLife() - 10.0f) << "open to hits now";
}

TEST_F(TwinEagleTest, ItsDeathPaysNothingCountsNoDefeatAndStartsTheLongSlowMotion) {
    TwinEagle& e = Boss();
    e.m_Barrier->SetLife(0.0f);
    Tick();
    // Stops the test here if the barrier still stands, since the killing hit below would then be
    // ignored and every later check would mislead.
    ASSERT_FALSE(e.m_Barrier->IsAlive());
    GameController::DataCurrency = 0;
    e.TakeDamage(1000.0f);
    EXPECT_FALSE(e.m_Parent->ActiveInHierarchy());
    // The Oracle pays 50 and counts a defeat at its killing hit; this boss does neither, yet it
    // still leaves the on-screen count.
    EXPECT_EQ(GameController::DataCurrency, 0);
    EXPECT_EQ(SpawnController::EnemiesDefeated, 0);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 0);
    EXPECT_EQ(engine::Time::TimeScale(), 0.2f);
    EXPECT_FALSE(player->CanMove());
    // After a hit of 1000 the life reads full again, not zero or less.
    EXPECT_FLOAT_EQ(e.Life(), e.InitialLife());
    Tick();
    EXPECT_EQ(e.LiveRoutineCount(), 0u);
}

TEST_F(TwinEagleTest, TheSecondFormNeedsLifeStrictlyBelowHalf) {
    TwinEagle& e = Boss();
    // Exactly half must not start the second form, whereas it does start the Oracle's; 0.01 less
    // is enough here.
    e.SetLife(e.InitialLife() * 0.5f);
    Tick(2);
    EXPECT_FALSE(e.m_SecondForm);
    e.SetLife(e.InitialLife() * 0.5f - 0.01f);
    Tick(2);
    EXPECT_TRUE(e.m_SecondForm);
}

TEST_F(TwinEagleTest, WithItsBarrierDownItChargesThePlayerAndThenRaisesTheBarrier) {
    bosses.twinEagle.asset.timeToReturnBarrier = 1.0f;
    TwinEagle& e = Boss({0.0f, 4.0f, 0.0f});
    e.m_Barrier->SetLife(0.0f);
    // The barrier's break animation takes it away; the next cycle is the charge.
    const int charging = TickUntil([&] { return e.IsCharging(); }, 60 * 20);
    ASSERT_GT(charging, 0);
    const float before = engine::Distance(e.m_Parent->Position(), player->gameObject().Position());
    Tick(30);
    // The player is not moved during these 30 ticks, so a shorter distance shows the boss closing
    // in.
    EXPECT_LT(engine::Distance(e.m_Parent->Position(), player->gameObject().Position()), before);
    // Waits for both conditions, so that a barrier raised while the charge is still running does
    // not end the wait early.
    const int raised = TickUntil([&] { return e.m_Barrier->IsAlive() && !e.IsCharging(); }, 200);
    EXPECT_GT(raised, 0);
    EXPECT_FLOAT_EQ(e.m_Barrier->Life(), e.m_Barrier->InitialLife());
}

TEST_F(TwinEagleTest, ADroneAboveThePlayerTurnsUpAndShootsAtIt) {
    BuildArena({{"Drone", 1}, {"Bullet", 20}, {"ShotParticle", 20}});
    // Starts turned sideways at 90 degrees, so an angle near 0 later can only come from the
    // drone's own turning.
    TwinEagleDrone& drone = TakeComponent<TwinEagleDrone>("Drone", {0.0f, 2.0f, 0.0f}, 90.0f);
    player->gameObject().SetPosition({0.0f, -4.0f, 0.0f});
    Tick(240);
    EXPECT_NEAR(drone.gameObject().Rotation().ZAngle(), 0.0f, 2.0f) << "up, away from the player";
    // Without a bullet the loop below would pass with nothing checked.
    ASSERT_GT(ActiveCount("Bullet"), 0);
    for (engine::GameObject* b : Active("Bullet")) {
        EXPECT_LT(b->Position().y, 2.0f) << "the shots go down, at the player";
    }
}

}  // namespace
}  // namespace dashfall
