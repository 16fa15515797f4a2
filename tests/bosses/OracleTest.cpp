/*
 * Runs the Oracle boss and its rain bullet through scenes advanced tick by tick, then reads the
 * outcome from the boss, the object that carries it, the time scale and the run's static counters.
 * Tuning changes go into bosses.oracle.asset before Boss() is called, because that helper already
 * plays the boss's first frame. From there a test either forces a state through SetLife or
 * TakeDamage, or lets the boss act and watches positions and active pool objects.
 */
#include "bosses/Oracle.h"

#include "BossTestScene.h"
#include "enemies/HomingMissile.h"
#include "platform/effects/ParticleSystem.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"
#include "run/SavedDate.h"

namespace dashfall {
namespace {

using testing::BossTestScene;

class OracleTest : public BossTestScene {
protected:
    Oracle& Boss(engine::Vector3 at = {}) {
        engine::GameObject& root = SpawnBoss("Oracle", at);
        Oracle* o = root.GetComponentInChildren<Oracle>();
        EXPECT_NE(o, nullptr);
        Tick();
        return *o;
    }
};

TEST_F(OracleTest, TheSecondFormStartsOnTheFrameItsLifeIsAtOrBelowHalf) {
    Oracle& o = Boss();
    // Floats near 50 are about 0.000004 apart, so 50.0001 is a distinct value just above half and
    // probes the threshold from its upper side.
    o.SetLife(50.0001f);
    Tick();
    EXPECT_TRUE(o.m_FirstForm);
    o.SetLife(50.0f);  // exactly half starts it
    Tick();
    EXPECT_FALSE(o.m_FirstForm);
    EXPECT_FLOAT_EQ(o.m_SecondFormParticle->emission.rateOverTime, 100.0f);
    o.SetLife(100.0f);
    Tick();
    EXPECT_FALSE(o.m_FirstForm) << "for good";
}

TEST_F(OracleTest, AMissileAttackWith2Point5LoopsLaunchesThreeMissiles) {
    bosses.oracle.asset.rainLoops = 0;  // the other first-form attack does nothing
    bosses.oracle.asset.moveSpeed = 1000.0f;
    // A long life and almost no speed keep early missiles active until the last count; any that
    // had gone by then would spoil the multiple of three.
    data.homingMissile.lifeTime = 100.0f;
    data.homingMissile.moveSpeed = 0.0001f;
    Boss();
    int seen = 0;
    for (int f = 0; f < 60 * 30; ++f) {
        Tick();
        seen = ActiveCount("HomingMissile");
    }
    EXPECT_GT(seen, 0);
    // The number of attacks in the run is not fixed, so only the multiple is checked: two attacks
    // leave 6 missiles, three leave 9.
    EXPECT_EQ(seen % 3, 0) << "three per attack";
}

TEST_F(OracleTest, EveryHopGoesAtLeastThreeUnitsAndFromFarTheFirstGoesToTheOrigin) {
    bosses.oracle.asset.moveSpeed = 1000.0f;
    bosses.oracle.asset.coolDownToRandomAttack = 100.0f;  // hops only
    Oracle& o = Boss({4.0f, 4.0f, 0.0f});
    engine::GameObject& root = *o.m_Parent;
    // The first hop began on the first frame and, at this speed, ended in it.
    EXPECT_LT(engine::Distance(root.Position(), engine::Vector3{}), 0.11f)
        << "first hop to the origin";
    std::vector<engine::Vector3> stops{root.Position()};
    for (int f = 0; f < 600 && stops.size() < 12; ++f) {
        Tick();
        // A hop ends within its frame at this speed, so a changed position is a new stop and not a
        // point on the way.
        if (engine::Distance(root.Position(), stops.back()) > 1e-3f) {
            stops.push_back(root.Position());
        }
    }
    ASSERT_GE(stops.size(), 6u);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // The 0.11 allows for a hop that ends slightly off its target: 2.95 units passes, 2.8
        // fails.
        EXPECT_GE(engine::Distance(stops[i], stops[i - 1]), 3.0f - 0.11f) << i;
    }
}

TEST_F(OracleTest, AKillLeavesTheArenaSlowsTimeAndPaysTwice) {
    Oracle& o = Boss();
    GameController::DataCurrency = 0;
    const engine::Vector3 before = o.m_Parent->Position();
    (void)before;
    o.TakeDamage(1000.0f);
    EXPECT_GT(o.m_Parent->Position().x, 100.0f) << "out of the arena at once";
    EXPECT_EQ(engine::Time::TimeScale(), 0.2f);
    EXPECT_EQ(GameController::DataCurrency, 50) << "the first payout at the hit";
    EXPECT_EQ(SpawnController::EnemiesDefeated, 1);
    TickSeconds(2.6);
    EXPECT_EQ(GameController::DataCurrency, 100);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(o.m_Parent->ActiveInHierarchy());
    EXPECT_EQ(o.LiveRoutineCount(), 0u);
    // One more tick after the boss is switched off would show a second count-off as a value below
    // 0.
    Tick();
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 0) << "counted off once, at the hit";
}

TEST_F(OracleTest, TheRainBulletHurtsAtEveryTouchEvenBeforeItIsHitable) {
    BuildArena({{"OracleBullet", 2}});
    engine::GameObject& bullet = *pool->GetPooledObject("OracleBullet");
    // Half a turn may read as 180 or -180, and abs accepts both.
    EXPECT_NEAR(std::abs(bullet.Rotation().ZAngle()), 180.0f, 1.0f) << "the template points down";
    bullet.SetPosition(player->gameObject().Position());
    bullet.SetActive(true);
    const float life = player->Life();
    Tick(2);
    EXPECT_LT(player->Life(), life);
    EXPECT_TRUE(bullet.ActiveInHierarchy()) << "it flies on";
}

}  // namespace
}  // namespace dashfall
