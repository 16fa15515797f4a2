/*
 * Checks what hits and a death do to an enemy and to the run around it: life, combo, shake,
 * effects, payout and counters. A test stocks a pool, takes an enemy with Spawn, which also runs a
 * frame, and calls TakeDamage directly, so the results can be read at once. The template's life of
 * 10 and value of 7 give the expected numbers. Currency and enemy counts are static, so tests that
 * compare them over several cases rebuild the scene in between. A dead enemy goes back to the
 * pool, and the next Spawn lends it again.
 */
#include "enemies/EnemyBase.h"

#include "EnemyTestPool.h"
#include "run/DoubleRewardTimer.h"
#include "run/Player.h"
#include "run/SaveKeys.h"

#include <cmath>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::EnemyTestPool;
using testing::HookProbe;
using testing::TestEnemy;

class EnemyBaseTest : public EnemyTestPool {
protected:
    void SetUp() override {
        EnemyTestPool::SetUp();
        // The enemy side only reads and writes the player's charge and combo.
        Player::instance = &player;
    }
    void TearDown() override {
        // The pointer is static and the player belongs to the fixture, so it is cleared before
        // either goes away.
        Player::instance = nullptr;
        EnemyTestPool::TearDown();
    }

    // Built once per test. A TearDown and SetUp inside a loop does not rebuild it, so a combo left
    // by one case is still there in the next unless the test resets it.
    Player player;
};

/// What the run looked like at one step of a death.
struct Moment {
    std::string step;
    std::int32_t combo;
    bool shaking;
    bool enemyActive;
    int explosions;
    std::int32_t defeated;
    std::int32_t data;
    std::int32_t onScreen;
    float life;
};

TEST_F(EnemyBaseTest, AKillingHitRunsItsStepsInOrder) {
    BuildStandardPool();
    TestEnemy& enemy = Spawn();
    engine::GameObject& root = *enemy.m_Parent;
    ASSERT_EQ(SpawnController::EnemiesOnScreen, 1);

    std::vector<Moment> seen;
    // Hooks call this in the middle of TakeDamage, so a row holds the state between two steps of
    // the death, not the state after it.
    auto snap = [&](const std::string& step) {
        seen.push_back(Moment{step, player.CurrentCombo(), shake->m_shouldShake,
                              root.ActiveInHierarchy(), ActiveWithTag("Explosion"),
                              SpawnController::EnemiesDefeated, GameController::DataCurrency,
                              SpawnController::EnemiesOnScreen, enemy.Life()});
    };
    EnemyBase::DeathFeedbackEvent.Subscribe(this, [&] {
        snap("feedback");
        shake->m_shouldShake = false;  // so the death's own shake shows
    });
    root.GetComponent<HookProbe>()->onDisable = [&] { snap("disappearance"); };
    // Which explosion the pool will lend is not assumed, so all three get the hook. It is set
    // after stocking, so the activations during stocking leave no rows.
    for (engine::GameObject* o : pool->m_PooledObjects) {
        if (o->tag == "Explosion") {
            o->GetComponent<HookProbe>()->onEnable = [&] { snap("explosion"); };
        }
    }
    // A start other than 0 tells an added combo from one set to 1: 4 becomes 5.
    player.SetCurrentCombo(4);

    enemy.TakeDamage(10.0f);
    snap("after");
    // The event is static and its callback refers to locals of this test, so it goes before the
    // assertion below, which may end the test early.
    EnemyBase::DeathFeedbackEvent.Unsubscribe(this);

    // The damage of 10 equals the life, so reaching exactly 0 kills. Life stays at 0 while the
    // enemy vanishes and the explosion appears; only after that do the counters, the payout of 7
    // and the reset to 10 show.
    const std::vector<Moment> expected = {
        // step          combo shake  enemy  expl def data on  life
        {"feedback", 5, true, true, 0, 0, 0, 1, 0.0f},
        {"disappearance", 5, true, true, 0, 0, 0, 1, 0.0f},
        {"explosion", 5, true, false, 1, 0, 0, 1, 0.0f},
        {"after", 5, true, false, 1, 1, 7, 0, 10.0f},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Moment& s = seen[i];
        const Moment& e = expected[i];
        EXPECT_EQ(s.step, e.step);
        EXPECT_EQ(s.combo, e.combo) << e.step << ": combo +1 comes first";
        EXPECT_EQ(s.shaking, e.shaking) << e.step;
        // The root is still active in the scene while its own disable hook runs.
        if (e.step != "disappearance") {
            EXPECT_EQ(s.enemyActive, e.enemyActive) << e.step;
        }
        EXPECT_EQ(s.explosions, e.explosions) << e.step;
        EXPECT_EQ(s.defeated, e.defeated) << e.step;
        EXPECT_EQ(s.data, e.data) << e.step;
        EXPECT_EQ(s.onScreen, e.onScreen) << e.step;
        EXPECT_EQ(s.life, e.life) << e.step;
    }
}

TEST_F(EnemyBaseTest, LifeRunsOutOverHitsAndIsResetAtDeath) {
    BuildStandardPool();
    TestEnemy& enemy = Spawn();
    EXPECT_EQ(enemy.customStarts, 1);
    EXPECT_EQ(enemy.InitialLife(), 10.0f);
    EXPECT_EQ(enemy.Damage(), 2.0f);
    int feedbacks = 0;
    EnemyBase::DeathFeedbackEvent.Subscribe(this, [&] { ++feedbacks; });

    struct Hit {
        float damage;
        float lifeAfter;
        bool alive;
    };
    // 10 - 4 = 6, then 2; the third hit takes more than is left, so the enemy dies and shows the
    // reset life of 10, not -2.
    const std::vector<Hit> hits = {{4.0f, 6.0f, true}, {4.0f, 2.0f, true}, {4.0f, 10.0f, false}};
    for (const Hit& h : hits) {
        enemy.TakeDamage(h.damage);
        EXPECT_EQ(enemy.Life(), h.lifeAfter);
        EXPECT_EQ(enemy.m_Parent->ActiveInHierarchy(), h.alive);
    }
    EXPECT_EQ(feedbacks, 1);
    EXPECT_EQ(player.CurrentCombo(), 1);
    EXPECT_EQ(GameController::DataCurrency, 7);
    EXPECT_EQ(ActiveWithTag("Explosion"), 1);
    EnemyBase::DeathFeedbackEvent.Unsubscribe(this);

    // Back from the pool: full life, and the set-up does not run again.
    TestEnemy& again = Spawn();
    EXPECT_EQ(&again, &enemy);
    EXPECT_EQ(again.Life(), 10.0f);
    EXPECT_EQ(again.customStarts, 1);
}

TEST_F(EnemyBaseTest, PayoutCountersAndMinionsFollowTheTable) {
    struct Case {
        const char* what;
        bool doubleReward;
        bool minion;
        std::int32_t data;
        std::int32_t defeated;
    };
    const std::vector<Case> cases = {
        {"plain", false, false, 7, 1},
        {"double reward", true, false, 14, 1},
        {"boss minion", false, true, 7, 0},
        {"minion under double reward", true, true, 14, 0},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp, so each case tears that scene down first; the last
        // scene is left to the framework.
        TearDown();
        SetUp();
        if (c.doubleReward) {
            SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE.Set(SavedDate::UtcNow().AddDays(1));
        }
        BuildStandardPool();
        TestEnemy& enemy = Spawn("Hunter", c.minion);
        GameController::DataCurrency = 100;
        enemy.TakeDamage(50.0f);
        EXPECT_EQ(GameController::DataCurrency, 100 + c.data) << c.what;
        EXPECT_EQ(SpawnController::EnemiesDefeated, c.defeated) << c.what;
        EXPECT_EQ(SpawnController::EnemiesOnScreen, 0) << c.what;
    }
}

TEST_F(EnemyBaseTest, EveryHitShakesAndPlacesItsEffects) {
    BuildStandardPool();
    TestEnemy& enemy = Spawn();
    struct Case {
        bool charged;
        const char* slash;
        const char* other;
    };
    const std::vector<Case> cases = {{false, "Slash", "SlashBlue"}, {true, "SlashBlue", "Slash"}};
    for (const Case& c : cases) {
        player.SetIsChargeReady(c.charged);
        shake->m_shouldShake = false;
        // Effects of the earlier case may still be active, so counts are compared with those
        // before the hit. Two hits of 1 leave life at 8, so no death mixes in.
        const int before = ActiveWithTag(c.slash);
        const int otherBefore = ActiveWithTag(c.other);
        const int particles = ActiveWithTag("HitParticle");
        enemy.TakeDamage(1.0f);
        EXPECT_TRUE(shake->m_shouldShake);
        EXPECT_TRUE(enemy.m_Animator->IsTriggerSet("GetHit"));
        EXPECT_EQ(ActiveWithTag(c.slash), before + 1) << c.slash;
        EXPECT_EQ(ActiveWithTag(c.other), otherBefore) << c.slash;
        EXPECT_EQ(ActiveWithTag("HitParticle"), particles + 1);
    }
    for (engine::GameObject* o : pool->m_PooledObjects) {
        if (o->ActiveInHierarchy() && (o->tag == "Slash" || o->tag == "SlashBlue")) {
            EXPECT_EQ(o->Position(), enemy.gameObject().Position());
            const float deg = o->Rotation().ZAngle();
            EXPECT_NEAR(deg, std::round(deg), 1e-3f) << "a whole number of degrees";
        }
    }
}

TEST_F(EnemyBaseTest, MissingEffectsAreSkipped) {
    // No slash or hit particle is stocked and there are no templates, so their lookups return
    // null; the hit must still count.
    BuildPool({{"Hunter", 1}, {"Explosion", 1}});
    TestEnemy& enemy = Spawn();
    enemy.TakeDamage(3.0f);
    EXPECT_EQ(enemy.Life(), 7.0f);
    enemy.TakeDamage(7.0f);
    EXPECT_FALSE(enemy.m_Parent->ActiveInHierarchy());
    EXPECT_EQ(GameController::DataCurrency, 7);
}

TEST_F(EnemyBaseTest, ASecondHitInTheSameFrameKillsNothingButKeepsItsDamage) {
    BuildStandardPool();
    TestEnemy& enemy = Spawn();
    // Death has already restored life to 10, so the next hit of 4 leaves 6 without paying again.
    enemy.TakeDamage(10.0f);
    enemy.TakeDamage(4.0f);  // a second damage source of the same step
    EXPECT_EQ(GameController::DataCurrency, 7);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 0);
    EXPECT_EQ(SpawnController::EnemiesDefeated, 1);
    EXPECT_EQ(player.CurrentCombo(), 1);
    EXPECT_EQ(enemy.Life(), 6.0f) << "the restored life was lowered";
    Tick();
    // Spawned again it keeps the lower life; its next killing hit resets it.
    TestEnemy& again = Spawn();
    ASSERT_EQ(&again, &enemy);
    EXPECT_EQ(again.Life(), 6.0f);
    again.TakeDamage(6.0f);
    EXPECT_EQ(again.Life(), 10.0f);
    EXPECT_EQ(GameController::DataCurrency, 14);
}

TEST_F(EnemyBaseTest, TwoLethalHitsInOneStepPayOnce) {
    // The first value equals the restored life and the second far exceeds it, so neither an exact
    // nor an excess hit may count as a second death.
    for (const float second : {10.0f, 1000.0f}) {
        SCOPED_TRACE(second);
        TearDown();
        SetUp();
        player.SetCurrentCombo(0);
        BuildStandardPool();
        TestEnemy& enemy = Spawn();
        enemy.TakeDamage(10.0f);
        enemy.TakeDamage(second);  // as lethal as the first, from another source
        EXPECT_EQ(GameController::DataCurrency, 7);
        EXPECT_EQ(SpawnController::EnemiesOnScreen, 0);
        EXPECT_EQ(SpawnController::EnemiesDefeated, 1);
        EXPECT_EQ(player.CurrentCombo(), 1);
    }
}

TEST_F(EnemyBaseTest, DeathPutsTheFireOut) {
    BuildStandardPool();
    TestEnemy& enemy = Spawn();
    enemy.SetIsOnFire(true);
    enemy.TakeDamage(20.0f);
    EXPECT_FALSE(enemy.IsOnFire());
    TestEnemy& again = Spawn();
    EXPECT_FALSE(again.IsOnFire());
    again.SetIsOnFire(true);
    EXPECT_TRUE(again.IsOnFire());
}

TEST_F(EnemyBaseTest, TheExplosionAppearsWhereTheEnemyWas) {
    BuildStandardPool();
    TestEnemy& enemy = Spawn();
    // Moves the child that carries the enemy, not its root at (1, 2), so the explosion must follow
    // the child.
    enemy.gameObject().SetPosition({-3.0f, 4.0f, 0.0f});
    enemy.TakeDamage(10.0f);
    for (engine::GameObject* o : pool->m_PooledObjects) {
        if (o->tag == "Explosion" && o->ActiveInHierarchy()) {
            EXPECT_EQ(o->Position(), engine::Vector3(-3.0f, 4.0f, 0.0f));
        }
    }
    // Without this count the loop above would pass with no explosion at all.
    EXPECT_EQ(ActiveWithTag("Explosion"), 1);
}

}  // namespace
}  // namespace dashfall
