#include "run/ThunderBolt.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/math/Vector3.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace dashfall::testing {
namespace {

constexpr engine::Vector2 kFar{40.0f, 40.0f};

class ThunderBoltTest : public AbilityTestScene {
protected:
    void SetUp() override {
        AbilityTestScene::SetUp();
        AddStillPlayer({0.0f, 0.0f});
    }

    /// A spark from the game's template, dropped at the machine.
    ThunderBolt& DropSpark() {
        spark = &Make(MakeSparkPrefab(data.spark, data.thunderBolt));
        spark->SetActive(true);
        bolt = spark->GetComponent<ThunderBolt>();
        return *bolt;
    }

    float Emission() const {
        return bolt->m_Particle->GetComponent<engine::ParticleSystem>()->emission.rateOverTime;
    }

    /// Ticks until the condition holds; false when it did not within the limit.
    bool TickUntil(const std::function<bool()>& condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            Tick();
        }
        return condition();
    }

    engine::GameObject* spark = nullptr;
    ThunderBolt* bolt = nullptr;
};

TEST_F(ThunderBoltTest, KeepsItsTargetUntilItDiesAndIgnoresOthersMeanwhile) {
    CountingEnemy& first = AddEnemy({0.5f, 0.0f}, 3.0f);
    CountingEnemy& second = AddEnemy(kFar, 100.0f);
    DropSpark();
    Tick(2);
    ASSERT_FALSE(bolt->m_CanCollide) << "the first enemy in reach is taken";

    // A second enemy comes within reach while the bolt is busy.
    MoveTo(second, {-0.5f, 0.0f});
    ASSERT_TRUE(TickUntil([&] { return !first.gameObject().ActiveSelf(); }));
    EXPECT_EQ(first.hits, (std::vector<float>{1.0f, 1.0f, 1.0f})) << "three strikes of 1 kill 3";
    EXPECT_TRUE(second.hits.empty());

    // Released at the next check; the second enemy's contact began while the bolt was busy,
    // so it is not taken while it stays.
    ASSERT_TRUE(TickUntil([&] { return bolt->m_CanCollide; }, 30));
    Tick(90);
    EXPECT_TRUE(second.hits.empty());

    // Its contact begins again: now it is taken.
    MoveTo(second, kFar);
    Tick(2);
    MoveTo(second, {-0.5f, 0.0f});
    ASSERT_TRUE(TickUntil([&] { return !second.hits.empty(); }, 60));
    EXPECT_FALSE(bolt->m_CanCollide);
}

TEST_F(ThunderBoltTest, StaysOnItsTargetOutsideTheReachAndStrikesAtTheFireRate) {
    CountingEnemy& enemy = AddEnemy({0.5f, 0.0f}, 100.0f);
    std::vector<std::int64_t> strikeFrames;
    enemy.onHit = [&] {
        strikeFrames.push_back(engine::Time::FrameCount());
        // The visible bolt has come nearly all the way from the spark when the strike lands.
        const engine::Vector2 target = enemy.gameObject().Position().xy();
        const float left = engine::Distance(bolt->m_Particle->Position().xy(), target);
        const float whole = engine::Distance(spark->Position().xy(), target);
        EXPECT_LT(left, 0.05f * whole);
    };
    DropSpark();
    ASSERT_TRUE(TickUntil([&] { return !enemy.hits.empty(); }, 60));
    MoveTo(enemy, {3.0f, 2.0f});  // well out of reach (1 + 0.3)
    Tick(120);

    ASSERT_GE(strikeFrames.size(), 4u);
    // Return flight 0.1 s, the fire rate's pause 0.2 s, outward flight 0.1 s: 24 frames,
    // with a frame's slack where a wait ends.
    for (std::size_t i = 1; i < strikeFrames.size(); ++i) {
        const std::int64_t gap = strikeFrames[i] - strikeFrames[i - 1];
        EXPECT_GE(gap, 24) << "strike " << i;
        EXPECT_LE(gap, 26) << "strike " << i;
    }
}

TEST_F(ThunderBoltTest, ATargetThatLeavesIsReleasedAndNotStruckAgain) {
    enum class When { DuringThePause, DuringTheOutwardFlight };
    enum class How { KilledByAnotherHit, BackInThePool };
    struct Case {
        const char* name;
        When when;
        How how;
        float lifeAfter;  // what the enemy keeps for its next spawn
    };
    const std::vector<Case> cases = {
        {"killed during the pause", When::DuringThePause, How::KilledByAnotherHit, 10.0f},
        {"killed on the bolt's way", When::DuringTheOutwardFlight, How::KilledByAnotherHit, 10.0f},
        {"returned during the pause", When::DuringThePause, How::BackInThePool, 9.0f},
        {"returned on the bolt's way", When::DuringTheOutwardFlight, How::BackInThePool, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingEnemy& target = AddEnemy({0.5f, 0.0f}, 10.0f);
        CountingEnemy& next = AddEnemy(kFar, 10.0f);
        DropSpark();
        ASSERT_TRUE(TickUntil([&] { return !target.hits.empty(); }, 60));
        // The return flight, then the pause (no emission) before the next strike.
        ASSERT_TRUE(TickUntil([&] { return Emission() == 0.0f; }, 30));
        if (c.when == When::DuringTheOutwardFlight) {
            ASSERT_TRUE(TickUntil([&] { return Emission() > 0.0f; }, 30));
        }
        Tick(2);
        if (c.how == How::KilledByAnotherHit) {
            target.EnemyBase::TakeDamage(100.0f);  // the dash, say: not counted as a bolt hit
        } else {
            target.gameObject().SetActive(false);
        }
        ASSERT_FALSE(target.gameObject().ActiveSelf());

        ASSERT_TRUE(TickUntil([&] { return bolt->m_CanCollide; }, 40)) << "released";
        EXPECT_EQ(target.hits.size(), 1u) << "no strike on an enemy that has left";
        EXPECT_FLOAT_EQ(target.Life(), c.lifeAfter);

        MoveTo(next, {0.0f, 0.5f});
        EXPECT_TRUE(TickUntil([&] { return !next.hits.empty(); }, 60)) << "takes the next one";

        spark->SetActive(false);
        next.gameObject().SetActive(false);
    }
}

TEST_F(ThunderBoltTest, DamageAndFireRateComeFromTheSavedValues) {
    struct Case {
        const char* name;
        std::optional<float> damage;    // "SparkDamage"
        std::optional<float> fireRate;  // "SparkFireRate"
        float expectedDamage;
        float expectedFireRate;
    };
    const std::vector<Case> cases = {
        {"nothing saved: the supplied values", std::nullopt, std::nullopt, 1.0f, 0.2f},
        {"both saved", 4.0f, 0.5f, 4.0f, 0.5f},
        {"damage only", 2.5f, std::nullopt, 2.5f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Clear();
        if (c.damage) {
            store.SetFloat("SparkDamage", *c.damage);
        }
        if (c.fireRate) {
            store.SetFloat("SparkFireRate", *c.fireRate);
        }
        CountingEnemy& enemy = AddEnemy({0.5f, 0.0f}, 100.0f);
        DropSpark();
        Tick();
        EXPECT_FLOAT_EQ(bolt->m_Damage, c.expectedDamage);
        EXPECT_FLOAT_EQ(bolt->m_FireRate, c.expectedFireRate);
        ASSERT_TRUE(TickUntil([&] { return !enemy.hits.empty(); }, 90));
        EXPECT_FLOAT_EQ(enemy.hits.front(), c.expectedDamage);
        spark->SetActive(false);
        enemy.gameObject().SetActive(false);
    }
}

TEST_F(ThunderBoltTest, TheReachTravelsWithTheMachine) {
    DropSpark();
    Tick();
    Player::instance->gameObject().SetPosition({2.0f, -3.0f, 0.0f});
    Tick();
    EXPECT_EQ(spark->Position(), (engine::Vector3{2.0f, -3.0f, 0.0f}));

    // An enemy that the machine carries the reach onto is taken.
    CountingEnemy& enemy = AddEnemy({2.5f, -3.0f}, 100.0f);
    EXPECT_TRUE(TickUntil([&] { return !enemy.hits.empty(); }, 60));
}

TEST_F(ThunderBoltTest, TheSparksEndFreesTheBoltForItsNextUse) {
    data.spark.lifeTime = 0.5f;
    CountingEnemy& enemy = AddEnemy({0.5f, 0.0f}, 100.0f);
    DropSpark();
    ASSERT_TRUE(TickUntil([&] { return !spark->ActiveSelf(); }, 60));
    EXPECT_FALSE(bolt->m_CanCollide) << "the routine ended mid-strike with the spark";
    const std::size_t hits = enemy.hits.size();
    Tick(60);
    EXPECT_EQ(enemy.hits.size(), hits) << "no strikes while the spark is in the pool";

    spark->SetActive(true);
    EXPECT_TRUE(bolt->m_CanCollide);
    EXPECT_TRUE(TickUntil([&] { return enemy.hits.size() > hits; }, 60))
        << "the contact begins anew, the same enemy is taken again";
}

}  // namespace
}  // namespace dashfall::testing
